// Resting bodies (far static bodies and far settled walkers set aside from Box2D) and enemies taken
// out of the run once far behind must not change a run. A level is played twice, by its proving
// route with seeded random taps among its own taps, with more and with less allowed to rest (or
// with and without taking passed enemies out), and every frame the hero's and every enemy's
// position and velocity, the coins, the hearts and what happened (pickups, stomps, losses, the
// win) are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/text.h"
#include "globals.h"
#include "levelfiles.h"
#include "levelformat/levelfile.h"
#include "levelsource.h"
#include "runsession.h"

namespace {

using engine::Physics;
using game::levelmake::RouteAction;
using game::levelmake::RouteTap;

constexpr int kStartFrame = 125;  // route actions at distance 0 or less: once the hint shows
// How far a walker that rested may be from where stepping would have brought it, in points: one
// single-precision step of a position at the far end of a level (20,000 points is 667 m, where a
// float's step is 6.1e-5 m).
constexpr double kWalkerSlack = 2e-3;

// One frame as seen: the numbers of the hero and every enemy as built, and the rest as text.
struct Frame {
    std::vector<double> numbers;  // x, y, vx, vy of the hero, then of each enemy
    std::string state;            // the coin counter, the hearts, the events of the frame
    // Per enemy: taken out of the run as passed (removed a screen width beyond the screen's left
    // edge), and wholly left of the screen.
    std::vector<bool> takenOut, outOfSight;
};

void addNumbers(std::vector<double>& out, const engine::DisplayObject& o) {
    const engine::Vec2 v = o.body() ? o.body()->linearVelocity() : engine::Vec2{};
    out.insert(out.end(), {o.x(), o.y(), v.x, v.y});
}

// Plays the level for one and a half times the frames the world needs to reach its flag (or
// until won), with the route's taps and a random tap every 90 to 300 frames (seed 0: the route's
// taps alone).
struct Screen {
    int width = 960, height = 640;
};

std::vector<Frame> play(const game::levels::Level& level, int number, const std::vector<RouteTap>& route,
                        uint32_t seed, Physics::Resting resting, Screen screen = {}, bool retirePassed = true) {
    player::RunOptions o;
    o.level = number;
    o.runScene = true;
    o.resting = resting;
    o.retirePassedEnemies = retirePassed;
    o.levelContent = player::levelOf(level);
    o.windowWidth = screen.width;
    o.windowHeight = screen.height;
    player::RunSession s(o);
    const double flagX = level.flags.empty() ? 20000 : level.flags[0].position.x;
    const int64_t budget = static_cast<int64_t>(1.5 * (flagX + 480) / game::G().runSpeed);

    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> gap(90, 300);
    int64_t randomTapAt = kStartFrame + gap(rng);
    std::size_t next = 0, seenEvents = 0;
    std::vector<int64_t> taps;
    std::vector<Frame> frames;
    std::vector<engine::ObjectRef> enemies;  // a removed one keeps its last numbers
    if (s.state().enemyGroup) enemies = s.state().enemyGroup->children();
    const int64_t start = s.frame();
    while (s.frame() - start < budget && !s.trace().has("win")) {
        const int64_t now = s.frame() - start;
        for (; next < route.size(); ++next) {
            const RouteTap& t = route[next];
            if (!(t.distance <= 0 ? now >= kStartFrame : s.state().distChange >= t.distance)) break;
            if (t.action == RouteAction::star) {
                s.pressStar();
                continue;
            }
            taps.push_back(now);
            if (t.action == RouteAction::doubleJump) taps.push_back(now + 12);
        }
        if (seed != 0 && now == randomTapAt) {
            taps.push_back(now);
            randomTapAt += gap(rng);
        }
        std::sort(taps.begin(), taps.end());
        if (!taps.empty() && taps.front() <= now) {
            taps.erase(taps.begin());
            s.tap();
        } else {
            s.step(1);
        }
        Frame f;
        if (s.state().hero) addNumbers(f.numbers, *s.state().hero);
        const game::Globals& g = game::G();
        for (const auto& e : enemies) {
            addNumbers(f.numbers, *e);
            const double right = e->x() + e->width();
            f.takenOut.push_back(e->removed() && right < g.left - g.acw);
            f.outOfSight.push_back(right < g.left);
        }
        if (s.state().herolives.size() > 1)
            if (auto* t = dynamic_cast<const engine::Text*>(s.state().herolives[1].get()))
                f.state = t->text();
        for (const auto& h : s.state().hartslives) f.state += " " + std::to_string(h ? h->alpha : -1.0f);
        const auto& ev = s.trace().events;
        for (; seenEvents < ev.size(); ++seenEvents)
            f.state += " | " + ev[seenEvents].what + " " + ev[seenEvents].detail;
        frames.push_back(std::move(f));
    }
    s.finish();
    return frames;
}

// The two plays frame by frame: the text equal, the hero's numbers within `hero` and the
// enemies' within `enemies`.
void expectSamePlay(const std::vector<Frame>& a, const std::vector<Frame>& b, double hero, double enemies) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].state, b[i].state) << "frame " << i;
        ASSERT_EQ(a[i].numbers.size(), b[i].numbers.size()) << "frame " << i;
        for (std::size_t k = 0; k < a[i].numbers.size(); ++k)
            ASSERT_LE(std::abs(a[i].numbers[k] - b[i].numbers[k]), k < 4 ? hero : enemies)
                << "frame " << i << ", " << (k < 4 ? "the hero" : "enemy " + std::to_string(k / 4 - 1))
                << ", number " << k % 4 << " (x, y, vx, vy)";
    }
}

// The run with passed enemies taken out (b) against the one that walks them to the end (a): the
// same text, the hero to the bit, every enemy to the bit until it is taken out, and from then on
// out of sight in a for good. The enemies that are still walked may differ by Box2D's single
// precision (a body leaving Box2D changes the ids its tree gives bodies that come back, and so
// which of two shapes a contact takes first): 1e-3 points, as for resting static bodies.
// Returns how many enemies were taken out.
std::size_t expectSameSightedPlay(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    std::size_t takenOut = 0;
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].state, b[i].state) << "frame " << i;
        EXPECT_EQ(a[i].numbers.size(), b[i].numbers.size()) << "frame " << i;
        if (a[i].state != b[i].state || a[i].numbers.size() != b[i].numbers.size()) return 0;
        for (std::size_t k = 0; k < a[i].numbers.size(); ++k) {
            const std::size_t enemy = k / 4 - 1;
            if (k >= 4 && b[i].takenOut[enemy]) {
                EXPECT_TRUE(a[i].outOfSight[enemy]) << "frame " << i << ", enemy " << enemy << " came back";
                if (!a[i].outOfSight[enemy]) return 0;
                continue;
            }
            const double slack = k < 4 ? 0 : 1e-3;
            EXPECT_LE(std::abs(a[i].numbers[k] - b[i].numbers[k]), slack)
                << "frame " << i << ", " << (k < 4 ? "the hero" : "enemy " + std::to_string(enemy))
                << ", number " << k % 4 << " (x, y, vx, vy)";
            if (std::abs(a[i].numbers[k] - b[i].numbers[k]) > slack) return 0;
        }
    }
    for (bool out : b.back().takenOut) takenOut += out;
    return takenOut;
}

struct Played {
    game::levels::Level level;
    std::vector<RouteTap> route;
    std::vector<RouteTap> wideRoute;  // the route on a 20:9 screen (the same where the level has one)
};

Played shipped(int n) {
    auto read = game::levels::readLevelText(levelcontent::readText(levelcontent::levelPath(n)));
    auto src = game::levelmake::parseSource(levelcontent::readText(levelcontent::sourcePath(n)));
    EXPECT_TRUE(read.ok() && src.ok());
    return {read.ok() ? *read.level : game::levels::Level{},
            src.ok() ? src.source->route : std::vector<RouteTap>{},
            src.ok() ? src.source->wide() : std::vector<RouteTap>{}};
}

class RestingTrace : public ::testing::TestWithParam<int> {};

// Far static bodies rest exactly as they would stand: the runs agree to Box2D's single precision
// (a few ten-thousandths of a point).
TEST_P(RestingTrace, FarStaticBodiesRestingChangesNoFrame) {
    const Played p = shipped(GetParam());
    const auto seed = static_cast<uint32_t>(GetParam());
    expectSamePlay(play(p.level, GetParam(), p.route, seed, Physics::Resting::staticsOnly),
                   play(p.level, GetParam(), p.route, seed, Physics::Resting::nothing), 1e-3, 1e-3);
}

// Far settled walkers resting, alone and together, against a world where nothing rests: the same
// events and outcome, the hero within a thousandth of a point, the enemies within kWalkerSlack.
// The run walks every enemy behind the hero: those keep stepping, so a block still stops them.
TEST_P(RestingTrace, FarWalkersRestingChangesNoFrame) {
    const Played p = shipped(GetParam());
    const auto seed = static_cast<uint32_t>(GetParam());
    expectSamePlay(play(p.level, GetParam(), p.route, seed, Physics::Resting::everything),
                   play(p.level, GetParam(), p.route, seed, Physics::Resting::nothing), 1e-3, kWalkerSlack);
}

// On a 20:9 screen the world scrolls half as fast again and enemies start walking from further
// ahead (half of 1422 points): along the level's wide route, far static bodies rest as exactly.
TEST_P(RestingTrace, FarStaticBodiesRestingChangesNoFrameOnAWideScreen) {
    const Played p = shipped(GetParam());
    const auto seed = static_cast<uint32_t>(GetParam());
    const Screen wide{2400, 1080};
    expectSamePlay(play(p.level, GetParam(), p.wideRoute, seed, Physics::Resting::staticsOnly, wide),
                   play(p.level, GetParam(), p.wideRoute, seed, Physics::Resting::nothing, wide), 1e-3, 1e-3);
}

// Walkers that touch one another resting together, where alone they would keep stepping: the same
// run to the last bit.
TEST_P(RestingTrace, WalkersRestingTogetherChangesNoFrame) {
    const Played p = shipped(GetParam());
    const auto seed = static_cast<uint32_t>(GetParam());
    expectSamePlay(play(p.level, GetParam(), p.route, seed, Physics::Resting::everything),
                   play(p.level, GetParam(), p.route, seed, Physics::Resting::walkersAlone), 0, 0);
}

// Enemies a screen width behind the screen leave the run: nothing the player sees or meets
// changes, and the hero not by a bit. Played with random taps and by the route alone.
TEST_P(RestingTrace, PassedEnemiesLeavingChangesNoFrame) {
    const Played p = shipped(GetParam());
    for (const uint32_t seed : {static_cast<uint32_t>(GetParam()), 0u}) {
        SCOPED_TRACE(seed ? "with random taps" : "the route alone");
        expectSameSightedPlay(play(p.level, GetParam(), p.route, seed, Physics::Resting::everything, {}, false),
                              play(p.level, GetParam(), p.route, seed, Physics::Resting::everything, {}, true));
    }
}

// The largest level fixture stands walkers on one another and side by side, which the shipped
// levels do not. Played with random taps, groups rest and wake on the way: what happens and the
// hero are the same to the bit. A stepped stack far away still creeps by Box2D's position
// correction (up to a few thousandths of a point a frame) where a resting one stays put, so its
// walkers arrive up to a tenth of a point from where they would.
TEST(RestingTraceFixture, WalkersRestingTogetherChangesNothingOfTheLargeFixtureButAStackCreeps) {
    auto read =
        game::levels::readLevelText(levelcontent::readText(std::string(LEVEL_FIXTURES) + "/large.level"));
    ASSERT_TRUE(read.ok());
    const std::vector<Frame> together = play(*read.level, 5, {}, 7, Physics::Resting::everything);
    EXPECT_GT(together.size(), 600u);
    expectSamePlay(together, play(*read.level, 5, {}, 7, Physics::Resting::walkersAlone), 0, 0.15);
}

// The large fixture, played without taps until the hero is stopped: an enemy it passed leaves the
// run and nothing else changes.
TEST(RestingTraceFixture, PassedEnemiesLeavingChangesNothingOfTheLargeFixture) {
    auto read =
        game::levels::readLevelText(levelcontent::readText(std::string(LEVEL_FIXTURES) + "/large.level"));
    ASSERT_TRUE(read.ok());
    const std::size_t takenOut =
        expectSameSightedPlay(play(*read.level, 5, {}, 0, Physics::Resting::everything, {}, false),
                              play(*read.level, 5, {}, 0, Physics::Resting::everything, {}, true));
    EXPECT_GT(takenOut, 0u);
}

// An enemy far behind the screen that walks right faster than the scroll catches up: it is not
// taken out, and comes into sight.
TEST(RestingTraceFixture, AnEnemyOutrunningTheScrollFromBehindStaysInTheRun) {
    game::levels::Level level;
    level.screenBounds = {0, 20000};
    game::levels::LevelItem boar;
    boar.filename = "graphics/spritesheets/enemies/boar.png";
    boar.type = "boar";
    boar.position = {-2500, 280};
    boar.speed = 8;
    boar.allowedMovement = 180;
    level.enemies.push_back(boar);
    player::RunOptions o;
    o.level = 5;
    o.runScene = true;
    o.levelContent = player::levelOf(level);
    player::RunSession s(o);
    ASSERT_EQ(s.state().enemyGroup->numChildren(), 1u);
    const engine::ObjectRef enemy = s.state().enemyGroup->child(0);
    const double startX = enemy->x();
    bool seen = false;
    for (int frame = 0; frame < 900 && !seen; ++frame) {
        s.step(1);
        ASSERT_FALSE(enemy->removed()) << "frame " << frame;
        seen = enemy->x() + enemy->width() > game::G().left;
    }
    EXPECT_TRUE(seen) << "from " << startX << " to " << enemy->x();
}

INSTANTIATE_TEST_SUITE_P(Levels, RestingTrace, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

}  // namespace
