// Every level from 1 to 18 is finished by a player that follows the level's proving route (the
// taps and star press written in its source, each at a distance the world has scrolled), with
// no heart lost and no continue, within one and a half times the frames the world needs to
// scroll to the flag; and again with every tap moved by up to three frames either way, over
// several seeds. A level that only a frame-perfect player could finish fails here. So it is on a
// 3:2 screen (960 × 640), a 4:3 one (1024 × 768, the floor lower) and a 20:9 one (2400 × 1080),
// where the screen is 1422 points across and the world scrolls by 5.69 points a frame against
// 3.84: a jump carries the hero half as far again, and the level's wide route is followed there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "globals.h"
#include "levelfiles.h"
#include "levelformat/levelfile.h"
#include "levelsource.h"
#include "runsession.h"

namespace {

using game::G;
using game::levelmake::RouteAction;
using game::levelmake::RouteTap;

struct Outcome {
    bool won = false;
    int64_t frames = 0, budget = 0;
    int hearts = 0, deaths = 0, continues = 0;
    std::string last;  // the last events, for the failure message
};

constexpr int kStartFrame = 125;  // actions at distance 0 or less: once the hint shows

struct Planned {
    int64_t frame;
    RouteAction action;
};

struct Screen {
    int width, height;
    double runSpeed;  // acw / 250: 960 or 1422 points across
};

// Plays the route on a screen of that shape, for one and a half times the frames the world needs
// to scroll until the hero, in the middle of the screen, reaches the flag.
Outcome playRoute(int level, const std::vector<RouteTap>& route, int jitter, uint32_t seed, Screen screen) {
    auto read = game::levels::readLevelText(levelcontent::readText(levelcontent::levelPath(level)));
    EXPECT_TRUE(read.ok());
    player::RunOptions o;
    o.windowWidth = screen.width;
    o.windowHeight = screen.height;
    o.level = level;
    o.runScene = true;
    o.levelContent = player::levelOf(*read.level);
    player::RunSession s(o);
    const double runSpeed = G().runSpeed;
    EXPECT_NEAR(runSpeed, screen.runSpeed, 0.005);
    EXPECT_EQ(read.level->flags.size(), 1u);
    const double flagX = read.level->flags.empty() ? 0 : read.level->flags[0].position.x;
    const int64_t budget = static_cast<int64_t>(1.5 * (flagX + 480) / runSpeed);

    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> shift(-jitter, jitter);
    std::size_t next = 0;
    std::vector<Planned> planned;
    const int64_t start = s.frame();
    while (s.frame() - start < budget && !s.trace().has("win")) {
        const int64_t now = s.frame() - start;
        // Each route action is planned when its distance comes near; a negative shift acts that
        // many frames before the distance is reached, a positive one after.
        while (next < route.size()) {
            const RouteTap& t = route[next];
            const int j0 = jitter ? shift(rng) : 0, j1 = jitter ? shift(rng) : 0;
            const bool due = t.distance <= 0
                                 ? now >= kStartFrame
                                 : s.state().distChange >= t.distance + std::min(0, j0) * runSpeed;
            if (!due) break;
            const int64_t at = now + std::max(0, j0);
            if (t.action == RouteAction::star) {
                planned.push_back({at, RouteAction::star});
            } else {
                planned.push_back({at, RouteAction::jump});
                if (t.action == RouteAction::doubleJump) planned.push_back({at + 12 + j1, RouteAction::jump});
            }
            ++next;
        }
        std::sort(planned.begin(), planned.end(),
                  [](const Planned& a, const Planned& b) { return a.frame < b.frame; });
        if (!planned.empty() && planned.front().frame <= now) {
            RouteAction a = planned.front().action;
            planned.erase(planned.begin());
            if (a == RouteAction::star) s.pressStar();
            else s.tap();
        } else {
            s.step(1);
        }
    }
    Outcome out;
    out.won = s.trace().has("win");
    out.budget = budget;
    out.frames = s.frame() - start;
    out.hearts = s.trace().count("heart");
    out.deaths = s.trace().count("death");
    out.continues = s.trace().count("continue");
    const auto& ev = s.trace().events;
    for (std::size_t i = ev.size() > 12 ? ev.size() - 12 : 0; i < ev.size(); ++i)
        out.last += std::to_string(ev[i].frame) + " " + ev[i].what + " " + ev[i].detail + "\n";
    out.last +=
        "scrolled " + std::to_string(s.state().distChange) + " by frame " + std::to_string(out.frames) + "\n";
    s.finish();
    return out;
}

class LevelRoute : public ::testing::TestWithParam<int> {
protected:
    game::levelmake::Source source() const {
        auto src = game::levelmake::parseSource(levelcontent::readText(levelcontent::sourcePath(GetParam())));
        EXPECT_TRUE(src.ok()) << src.describe();
        return src.ok() ? *src.source : game::levelmake::Source{};
    }

    // The route played unjittered and over four jitter seeds.
    void expectFinished(const std::vector<RouteTap>& route, Screen screen) const {
        ASSERT_FALSE(route.empty());
        struct Try {
            int jitter;
            uint32_t seed;
        };
        for (const Try t : {Try{0, 0}, Try{3, 1}, Try{3, 2}, Try{3, 3}, Try{3, 4}}) {
            SCOPED_TRACE("level " + std::to_string(GetParam()) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height) + ", jitter " + std::to_string(t.jitter) + ", seed " +
                         std::to_string(t.seed));
            Outcome o = playRoute(GetParam(), route, t.jitter, t.seed, screen);
            EXPECT_TRUE(o.won) << "not won within " << o.budget << " frames\n" << o.last;
            EXPECT_EQ(o.hearts, 0) << o.last;
            EXPECT_EQ(o.deaths, 0) << o.last;
            EXPECT_EQ(o.continues, 0) << o.last;
        }
    }
};

TEST_P(LevelRoute, IsFinishedWithoutLosingAHeartAlsoWithJitteredTaps) {
    expectFinished(source().route, {960, 640, 3.84});
}

// On a 4:3 screen the floor stands lower and the level with it: the same route wins.
TEST_P(LevelRoute, IsAlsoFinishedOnA4To3Screen) { expectFinished(source().route, {1024, 768, 3.84}); }

// On a 20:9 phone the level's wide route wins (its one route, where it has no other).
TEST_P(LevelRoute, IsAlsoFinishedOnAWideScreen) { expectFinished(source().wide(), {2400, 1080, 5.689}); }

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoute, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

}  // namespace
