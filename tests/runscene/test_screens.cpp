// Screenshots of the run's screens in Greek and English: the HUD, the pause overlay, the lose
// overlay, the level-1 hint, the won and the lost screen. Written under the build folder to be
// looked at; the test checks only that each was written.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_fixture.h"

namespace {

using namespace runfixture;
using data::RecordId;
using game::G;

class Screens : public ::testing::TestWithParam<int>, public RunFixture {
protected:
    void SetUp() override {
        store(RecordId::checks, "languagechosen", GetParam());
        std::filesystem::create_directories(RUNSCENE_SCREENSHOTS);
    }
    void shot(const std::string& what) {
        const std::string lang = GetParam() == 1 ? "el" : "en";
        const auto file = std::filesystem::path(RUNSCENE_SCREENSHOTS) / (what + "-" + lang + ".png");
        EXPECT_TRUE(h->screenshot(file)) << file;
    }
};

TEST_P(Screens, RunHudPauseAndLoseOverlays) {
    levels[5] = level({}, {coin(-150, 470), coin(-80, 470)}, {spike(600)}, {enemy("mouse", 300)});
    enterRun(5);
    h->step(150);
    shot("hud");
    tap(run()->pauseButton());
    h->step(2);
    shot("pause");
    tap(run()->playButton());
    ASSERT_GT(framesUntil([] { return G().continuegameBtn && G().continuegameBtn->alpha == 1.0f; }, 900), 0);
    h->step(20);
    shot("lose");
}

TEST_P(Screens, LevelOneHint) {
    levels[1] = level({}, {}, {}, {}, {flag(3000)});
    enterRun(1);
    h->step(80);
    shot("hint1");
}

TEST_P(Screens, WonAndLostScreens) {
    store(RecordId::level, "currentlevel", 7);
    h->engine().scenes().gotoScene(game::GameWonScene::kName);
    h->step(40);
    shot("won");
    store(RecordId::level, "currentlevel", 18);
    store(RecordId::level, "completedlevel", 17);
    h->engine().scenes().gotoScene(game::GameOverScene::kName);
    h->step(40);
    shot("lost");
    h->engine().scenes().gotoScene(game::GameWonScene::kName);
    h->step(40);
    shot("won-last");
}

INSTANTIATE_TEST_SUITE_P(Languages, Screens, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 1 ? "Greek" : "English"; });

}  // namespace
