// The hero selection screen, headless: entry, choices and the avatar swap, scrolling, Home, and
// screenshots in both languages. Touches go through the engine's input phase and hit testing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/savecodec.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "picture.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "registry.h"
#include "scenes/heroes.h"

namespace {

namespace data = game::data;
using data::RecordId;

class HeroScreen : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::Options o;
        o.passPhrase = "test-only:heroes/phrase#27c";
        o.introOver = true;
        o.bootstrap = false;
        o.registrations = [](engine::ModuleCache& cache) { game::registerHeroAvatar(cache); };
        o.standIns = {"scenes.menu"};  // the main menu
        game_.start(o);
    }
    void TearDown() override { game_.stop(); }

    void store(RecordId id, const std::string& key, data::Record value) {
        game_.store(id, key, std::move(value));
    }
    int saved() { return data::read(RecordId::game).at("playerschosen").get<int>(); }

    void enter(int hero) {
        store(RecordId::game, "playerschosen", hero);
        h_->engine().scenes().gotoScene(game::HeroesScene::kName);
        h_->step(2);
        ASSERT_NE(scene(), nullptr);
    }
    std::shared_ptr<game::HeroesScene> scene() {
        return game_.loaded<game::HeroesScene>(game::HeroesScene::kName);
    }
    // Runs until the avatar stands (or the budget ends).
    bool untilStanding(int maxFrames = 600) {
        return h_->runUntil([&] { return scene()->avatar().top->sequence() == "stand"; }, maxFrames);
    }
    void tapChoose(int hero) { game_.tapOn(*scene()->chooseButtons()[hero - 1]); }
    // The names spoken on the voice channel, in order.
    std::vector<std::string> spoken() const { return game_.played(game::AudioModule::kVoice); }
    int clicks() const { return static_cast<int>(game_.played(game::AudioModule::kClick).size()); }
    std::string label(int hero) { return scene()->chooseButtons()[hero - 1]->label(); }
    std::string topSheet() { return scene()->avatar().top->sheet()->path(); }

    gametest::GameFixture game_;
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    std::unique_ptr<engine::Audio>& audio_ = game_.audio;
};

std::string nameClip(int hero) {
    return std::filesystem::path(game::AudioModule::clipFile(hero, game::AudioModule::Role::name))
        .filename()
        .string();
}

TEST_F(HeroScreen, EnteringWithHeroFiveShowsItChosenAndItsAvatarRunningIn) {
    store(RecordId::topItems, data::chosenKey(RecordId::topItems, 5), 3);
    enter(5);
    auto s = scene();
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(label(i), i == 5 ? "CHOSEN" : "CHOOSE") << i;
        EXPECT_EQ(s->frames()[i - 1]->alpha, i == 5 ? 1.0f : 0.0f) << i;
    }
    EXPECT_EQ(topSheet(), "graphics/spritesheets/heroes/lumika/blousegreener.png");
    EXPECT_EQ(s->avatar().top->sequence(), "run");
    EXPECT_LT(s->avatar().top->x(), 0);  // still off the left edge
    EXPECT_EQ(s->avatar().top->y(), 640 - 100);
    ASSERT_TRUE(untilStanding());
    h_->step(3);
    const game::Avatar& a = s->avatar();
    EXPECT_EQ(a.top->x(), 484);
    EXPECT_EQ(a.legs->y(), a.top->y() + 1);
    EXPECT_EQ(a.head->x(), a.top->x());
    EXPECT_EQ(a.head->y(), a.top->y());
    // Its name was said on arrival.
    EXPECT_EQ(spoken(), std::vector<std::string>{nameClip(5)});
}

// A stored choice that is no hero: the builders show hero 1, and hero 1's column is the one
// marked, as the screen shows it.
TEST_F(HeroScreen, AStoredChoiceOutsideTheHeroesMarksHeroOneThatIsShown) {
    const data::Record stored[] = {0, 7, -3, 600, "2", 2.5};
    for (const data::Record& value : stored) {
        SCOPED_TRACE(value.dump());
        store(RecordId::game, "playerschosen", value);
        h_->engine().scenes().gotoScene(game::HeroesScene::kName);
        h_->step(2);
        auto s = scene();
        ASSERT_NE(s, nullptr);
        EXPECT_NE(topSheet().find("/heroes/brek/"), std::string::npos) << topSheet();
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(label(i), i == 1 ? "CHOSEN" : "CHOOSE") << i;
            EXPECT_EQ(s->frames()[i - 1]->alpha, i == 1 ? 1.0f : 0.0f) << i;
        }
        h_->engine().scenes().gotoScene("scenes.menu");
        h_->step(2);
    }
}

TEST_F(HeroScreen, ChoosingAHeroStoresSpeaksAndSwapsTheAvatar) {
    enter(5);
    ASSERT_TRUE(untilStanding());
    auto s = scene();
    engine::SpriteRef old = s->avatar().top;
    tapChoose(2);
    EXPECT_EQ(saved(), 2);  // stored at once
    EXPECT_EQ(label(2), "CHOSEN");
    EXPECT_EQ(label(5), "CHOOSE");
    EXPECT_EQ(s->frames()[1]->alpha, 1.0f);
    EXPECT_EQ(s->frames()[4]->alpha, 0.0f);
    EXPECT_TRUE(s->swapping());
    EXPECT_EQ(old->sequence(), "run");
    h_->step(2);
    EXPECT_EQ(spoken().back(), nameClip(2));
    EXPECT_EQ(clicks(), 1);
    // The old hero runs off past the right edge and is removed; hero 2 runs in.
    ASSERT_TRUE(h_->runUntil([&] { return s->avatar().top != old; }, 400));
    EXPECT_TRUE(old->removed());
    EXPECT_GE(old->x(), 960 + 284);
    EXPECT_LT(old->x(), 960 + 284 + 4);
    EXPECT_FALSE(s->swapping());
    EXPECT_EQ(topSheet(), "graphics/spritesheets/heroes/talvo/tshirtgreen.png");
    EXPECT_EQ(s->legsOffset(), 5);
    ASSERT_TRUE(untilStanding());
    h_->step(1);
    EXPECT_EQ(s->avatar().top->x(), 484);
    EXPECT_EQ(s->avatar().legs->y(), s->avatar().top->y() + 5);
    EXPECT_EQ(s->avatar().top->sequence(), "stand");
    // One avatar on screen: the replaced layers are gone.
    EXPECT_EQ(h_->engine().physics().bodyCount(), 1u);
}

TEST_F(HeroScreen, TappingTheChosenHeroRunsTheSameHeroOffAndInAgain) {
    enter(2);
    ASSERT_TRUE(untilStanding());
    engine::SpriteRef old = scene()->avatar().top;
    tapChoose(2);
    h_->step(2);
    EXPECT_EQ(saved(), 2);
    EXPECT_EQ(spoken(), (std::vector<std::string>{nameClip(2), nameClip(2)}));
    ASSERT_TRUE(untilStanding());
    EXPECT_NE(scene()->avatar().top, old);
    EXPECT_EQ(topSheet(), "graphics/spritesheets/heroes/talvo/tshirtgreen.png");
}

TEST_F(HeroScreen, SoundSwitchesApplyWhenTheScreenHasAppeared) {
    for (int ch = 1; ch <= 12; ++ch) audio_->setVolume(ch, 0.5);
    store(RecordId::checks, "soundsonoff", 1);
    game::G().audiomodule = std::make_shared<game::AudioModule>();  // its copy of the switches
    enter(4);
    for (int ch = 2; ch <= 8; ++ch) EXPECT_EQ(audio_->volume(ch), 0) << ch;
    EXPECT_EQ(audio_->volume(12), 0.5);  // the voices' channel is left alone
    EXPECT_EQ(audio_->volume(1), 0.5);
    EXPECT_TRUE(spoken().empty());
    tapChoose(1);
    h_->step(2);
    EXPECT_EQ(saved(), 1);
    EXPECT_TRUE(spoken().empty());
}

TEST_F(HeroScreen, QuickChoicesDuringOneRunOffStoreEachAndTheLastRunsIn) {
    enter(1);
    h_->step(30);  // still running in: a choice does not let it stop in the middle
    auto s = scene();
    s->list()->scrollTo(-300, 0);  // columns 2 to 4 in view
    std::set<engine::Sprite*> tops{s->avatar().top.get()};
    for (int hero : {3, 4, 2}) {
        tapChoose(hero);
        EXPECT_EQ(saved(), hero);
        EXPECT_EQ(label(hero), "CHOSEN");
        h_->step(3);
        tops.insert(s->avatar().top.get());
    }
    EXPECT_EQ(spoken(), (std::vector<std::string>{nameClip(1), nameClip(3), nameClip(4), nameClip(2)}));
    EXPECT_EQ(tops.size(), 1u);  // all three during the same run-off
    EXPECT_TRUE(h_->runUntil(
        [&] {
            tops.insert(s->avatar().top.get());
            return s->avatar().top->sequence() == "stand";
        },
        900));
    EXPECT_EQ(tops.size(), 2u);  // one swap
    EXPECT_EQ(topSheet(), "graphics/spritesheets/heroes/talvo/tshirtgreen.png");
    EXPECT_FALSE(s->swapping());
}

TEST_F(HeroScreen, ADragOnAChooseButtonScrollsAndChoosesNothing) {
    enter(1);
    ASSERT_TRUE(untilStanding());
    auto s = scene();
    engine::Vec2 p = engine::Harness::centreOf(*s->chooseButtons()[2]);
    h_->drag(p.x, p.y, p.x - 200, p.y, 8);
    h_->step(2);
    EXPECT_LT(s->list()->scrollX(), -100);
    EXPECT_EQ(saved(), 1);
    EXPECT_FALSE(s->swapping());
    EXPECT_EQ(label(3), "CHOOSE");
    // A short wobble is still a tap.
    p = engine::Harness::centreOf(*s->chooseButtons()[3]);
    h_->drag(p.x, p.y, p.x + 6, p.y, 2);
    EXPECT_EQ(saved(), 4);
}

TEST_F(HeroScreen, HomeLeavesOnceAndAChoiceAfterItDoesNothing) {
    enter(3);
    auto& cache = h_->engine().modules();
    // Home waits while the game is paused.
    game::G().gameActive = false;
    engine::Vec2 home = engine::Harness::centreOf(*scene()->homeButton());
    h_->tap(home.x, home.y);
    EXPECT_FALSE(scene()->leaving());
    game::G().gameActive = true;
    h_->tap(home.x, home.y);
    EXPECT_TRUE(scene()->leaving());
    h_->tap(home.x, home.y);
    // During the fade a choice is ignored: nothing stored, no swap started.
    tapChoose(5);
    EXPECT_EQ(saved(), 3);
    EXPECT_FALSE(scene() && scene()->swapping());
    h_->step(30);
    EXPECT_EQ(game_.entries("scenes.menu"), 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(h_->engine().scenes().currentName(), "scenes.menu");
    // The screen removed itself and dropped the builders.
    EXPECT_EQ(scene(), nullptr);
    EXPECT_FALSE(cache.isLoaded(game::HeroBuilder::kName));
    EXPECT_FALSE(cache.isLoaded(game::HeroBuilderH::kName));
    EXPECT_FALSE(cache.isLoaded(game::HeroBuilderL::kName));
}

TEST_F(HeroScreen, HomeDuringASwapStopsItAndKeepsTheChoice) {
    enter(2);
    ASSERT_TRUE(untilStanding());
    tapChoose(3);
    h_->step(20);
    engine::Vec2 home = engine::Harness::centreOf(*scene()->homeButton());
    h_->tap(home.x, home.y);
    h_->step(1);
    EXPECT_FALSE(scene()->runningOff());
    EXPECT_FALSE(scene()->runningIn());
    h_->step(30);
    EXPECT_EQ(saved(), 3);
    EXPECT_EQ(h_->engine().scenes().currentName(), "scenes.menu");
}

TEST_F(HeroScreen, ARequestForASceneThatDoesNotExistLeavesTheScreenWorking) {
    enter(1);
    // No scene of that name is defined anywhere: the manager stays on the hero screen, which
    // goes on answering taps.
    ASSERT_FALSE(h_->engine().modules().defined("scenes.nosuchscreen"));
    h_->engine().scenes().gotoScene("scenes.nosuchscreen", engine::SceneEffect::fade, 200);
    h_->step(30);
    EXPECT_EQ(h_->engine().scenes().currentName(), game::HeroesScene::kName);
    tapChoose(3);
    h_->step(2);
    EXPECT_EQ(saved(), 3);
}

TEST_F(HeroScreen, ScreenshotsInGreekAndEnglish) {
    const std::filesystem::path dir = HEROSCREEN_SCREENSHOTS;
    std::filesystem::create_directories(dir);
    struct Case {
        int language;
        const char* file;
        int hero;
    };
    // What the picture shows: the frame round the chosen hero and round no other in view, its
    // button saying so, and the live avatar.
    auto expectPicture = [&](int chosen, const std::string& chosenLabel) {
        SCOPED_TRACE("chosen hero " + std::to_string(chosen));
        for (int hero = 1; hero <= 6; ++hero) {
            engine::DisplayObject& frame = *scene()->frames()[hero - 1];
            const engine::Bounds b = engine::contentBox(frame);
            if (b.right < game::G().left || b.left > game::G().right) continue;  // scrolled away
            if (hero == chosen) EXPECT_GT(gametest::shownShare(*h_, frame, 60), 0.02) << "frame " << hero;
            else EXPECT_EQ(gametest::shownShare(*h_, frame, 60), 0) << "frame " << hero;
        }
        EXPECT_GT(gametest::shownShare(*h_, *scene()->chooseButtons()[chosen - 1]), 0.6);
        EXPECT_EQ(label(chosen), chosenLabel);
        EXPECT_GT(gametest::shownShare(*h_, *scene()->avatar().top), 0.03) << "the live avatar's top";
    };
    for (const Case& c : {Case{1, "heroes-greek.png", 5}, Case{2, "heroes-english.png", 2}}) {
        store(RecordId::checks, "languagechosen", c.language);
        for (int hero = 1; hero <= 6; ++hero) {
            store(RecordId::topItems, data::chosenKey(RecordId::topItems, hero), 3);
            store(RecordId::headItems, data::chosenKey(RecordId::headItems, hero), 2);
            store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, hero), 4);
        }
        enter(c.hero);
        ASSERT_TRUE(untilStanding());
        if (c.hero > 3) scene()->list()->scrollTo(-900, 0);  // the chosen hero's column in view
        h_->step(5);
        EXPECT_TRUE(h_->screenshot(dir / c.file));
        expectPicture(c.hero, c.language == 1 ? "ΕΠΙΛΕΧΘΗΚΕ" : "CHOSEN");
        const engine::ObjectRef standing = scene()->avatar().top;
        EXPECT_NEAR(engine::Harness::centreOf(*standing).x, game::G().cx, 40) << "in the middle";
        if (c.language == 2) {
            tapChoose(1);
            h_->step(60);
            EXPECT_TRUE(h_->screenshot(dir / "heroes-english-swapping.png"));
            // The mark on the new choice at once; the hero shown before runs off to the right.
            expectPicture(1, "CHOSEN");
            EXPECT_GT(engine::Harness::centreOf(*scene()->avatar().top).x, game::G().cx + 100);
            EXPECT_TRUE(scene()->swapping());
        }
        engine::Vec2 home = engine::Harness::centreOf(*scene()->homeButton());
        h_->tap(home.x, home.y);
        h_->step(30);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
