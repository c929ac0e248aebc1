// Screenshots of the run's screens in Greek and English: the HUD, the pause overlay, the lose
// overlay, the level-1 hint, the won and the lost screen. Written under the build folder to be
// looked at; each picture must show its key pieces: the colour under each one's centre (or a
// point beside its text) is the colour of its art, within a tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "run_fixture.h"

namespace {

using namespace runfixture;

// The colours of the art at the centres of its pieces.
constexpr engine::Color kHeartRed{0.95f, 0.25f, 0.31f, 1}, kCoinGold{0.97f, 0.76f, 0.18f, 1};
constexpr engine::Color kButtonBlue{0.2f, 0.5f, 0.9f, 1}, kButtonGreen{0.27f, 0.77f, 0.29f, 1};
constexpr engine::Color kGlove{1, 1, 1, 1}, kWindowBlue{0.18f, 0.28f, 0.59f, 1};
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
    // The last picture shows `want` at a point beside an object's centre.
    void expectShows(const char* what, const engine::ObjectRef& obj, engine::Color want, double dx = 0,
                     double dy = 0) {
        ASSERT_TRUE(obj) << what;
        const engine::Vec2 c = engine::Harness::centreOf(*obj), at{c.x + dx, c.y + dy};
        EXPECT_TRUE(h->shows(at, want)) << what << ": want " << engine::Harness::describe(want)
                                        << ", the picture has " << engine::Harness::describe(h->pixelAt(at));
    }
};

TEST_P(Screens, RunHudPauseAndLoseOverlays) {
    levels[5] = level({}, {coin(-150, 470), coin(-80, 470)}, {spike(600)}, {enemy("mouse", 300)});
    enterRun(5);
    h->step(150);
    shot("hud");
    expectShows("a heart", h->find("heart1"), kHeartRed);
    expectShows("the coin", h->find("coinicon"), kCoinGold);
    expectShows("the pause button", run()->pauseButton(), kButtonBlue);
    tap(run()->pauseButton());
    h->step(2);
    shot("pause");
    expectShows("Play", run()->playButton(), kButtonGreen);
    expectShows("Home", run()->homeButton(), kButtonBlue);
    tap(run()->playButton());
    ASSERT_GT(
        framesUntil(
            [] { return showingRun().continuegameBtn && showingRun().continuegameBtn->alpha == 1.0f; }, 900),
        0);
    h->step(20);
    shot("lose");
    expectShows("the continue heart", showingRun().continuegameBtn, kHeartRed);
    expectShows("home", showingRun().losemenuBtn, kButtonBlue);
}

TEST_P(Screens, LevelOneHint) {
    levels[1] = level({}, {}, {}, {}, {flag(3000)});
    enterRun(1);
    h->step(80);
    shot("hint1");
    expectShows("the hint hand", h->find("tutorialGesture"), kGlove);
}

TEST_P(Screens, WonAndLostScreens) {
    store(RecordId::level, "currentlevel", 7);
    h->engine().scenes().gotoScene(game::GameWonScene::kName);
    h->step(40);
    shot("won");
    expectShows("the window beside the title", h->find("window"), kWindowBlue, -200, 0);
    expectShows("next level", h->find("nextlevel"), kButtonGreen);
    store(RecordId::level, "currentlevel", 18);
    store(RecordId::level, "completedlevel", 17);
    h->engine().scenes().gotoScene(game::GameOverScene::kName);
    h->step(40);
    shot("lost");
    expectShows("the window beside the title", h->find("window"), kWindowBlue, -200, 0);
    expectShows("try again", h->find("repeatlevel"), kButtonGreen);
    h->engine().scenes().gotoScene(game::GameWonScene::kName);
    h->step(40);
    shot("won-last");
    expectShows("the window beside the text", h->find("window"), kWindowBlue, -200, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, Screens, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param == 1 ? "Greek" : "English";
                         });

}  // namespace
