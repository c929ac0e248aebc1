// Every level from 1 to 18 is finished by a player that follows the level's proving route (the
// taps and star press written in its source, each at a distance the world has scrolled), with
// no heart lost and no continue, within one and a half times the frames the world needs to
// scroll to the flag; and again with every tap moved by up to three frames either way, over
// several seeds. A level that only a frame-perfect player could finish fails here.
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
    int64_t frames = 0;
    int hearts = 0, deaths = 0, continues = 0;
    std::string last;  // the last events, for the failure message
};

constexpr double kRunSpeed = 3.84;
constexpr int kStartFrame = 125;  // actions at distance 0 or less: once the hint shows

struct Planned {
    int64_t frame;
    RouteAction action;
};

Outcome playRoute(int level, const std::vector<RouteTap>& route, int jitter, uint32_t seed, int64_t budget,
                  int windowWidth = 960, int windowHeight = 640) {
    auto read = game::levels::readLevelText(levelcontent::readText(levelcontent::levelPath(level)));
    EXPECT_TRUE(read.ok());
    player::RunOptions o;
    o.windowWidth = windowWidth;
    o.windowHeight = windowHeight;
    o.level = level;
    o.runScene = true;
    o.levelContent = player::levelOf(*read.level);
    player::RunSession s(o);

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
                                 : s.state().distChange >= t.distance + std::min(0, j0) * kRunSpeed;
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

class LevelRoute : public ::testing::TestWithParam<int> {};

TEST_P(LevelRoute, IsFinishedWithoutLosingAHeartAlsoWithJitteredTaps) {
    const int level = GetParam();
    auto src = game::levelmake::parseSource(levelcontent::readText(levelcontent::sourcePath(level)));
    ASSERT_TRUE(src.ok()) << src.describe();
    ASSERT_FALSE(src.source->route.empty());
    ASSERT_EQ(src.source->level.flags.size(), 1u);
    // The frames the world needs to scroll until the hero, in the middle of the screen, reaches
    // the flag; the run may take half as long again.
    const double flagX = src.source->level.flags[0].position.x;
    const int64_t budget = static_cast<int64_t>(1.5 * (flagX + 480) / kRunSpeed);
    struct Try {
        int jitter;
        uint32_t seed;
    };
    for (const Try t : {Try{0, 0}, Try{3, 1}, Try{3, 2}, Try{3, 3}, Try{3, 4}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", jitter " + std::to_string(t.jitter) + ", seed " +
                     std::to_string(t.seed));
        Outcome o = playRoute(level, src.source->route, t.jitter, t.seed, budget);
        EXPECT_TRUE(o.won) << "not won within " << budget << " frames\n" << o.last;
        EXPECT_EQ(o.hearts, 0) << o.last;
        EXPECT_EQ(o.deaths, 0) << o.last;
        EXPECT_EQ(o.continues, 0) << o.last;
    }
}

// On a 4:3 screen the floor stands lower and the level with it: the same route, unjittered, wins.
TEST_P(LevelRoute, IsAlsoFinishedOnA4To3Screen) {
    const int level = GetParam();
    auto src = game::levelmake::parseSource(levelcontent::readText(levelcontent::sourcePath(level)));
    ASSERT_TRUE(src.ok()) << src.describe();
    const double flagX = src.source->level.flags[0].position.x;
    const int64_t budget = static_cast<int64_t>(1.5 * (flagX + 480) / kRunSpeed);
    Outcome o = playRoute(level, src.source->route, 0, 0, budget, 1024, 768);
    EXPECT_TRUE(o.won) << "not won within " << budget << " frames at 1024x768\n" << o.last;
    EXPECT_EQ(o.hearts, 0) << o.last;
    EXPECT_EQ(o.deaths, 0) << o.last;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoute, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

}  // namespace
