// The story intro, the main menu, level select and the achievements screen, headless: what each
// builds, its timing, its buttons (touches through the engine's input and hit testing), what it
// stores and where it leads; one road from a fresh start into level 1; screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/dialogs.h"
#include "engine/log.h"
#include "engine/savecodec.h"
#include "engine/scenes.h"
#include "engine/shapes.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "engine/sprite.h"
#include "modules/herobuilder.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "modules/storagenotice.h"
#include "registry.h"
#include "scenes/achievements.h"
#include "scenes/game.h"
#include "scenes/intro.h"
#include "scenes/levelselect.h"
#include "scenes/menu.h"
#include "scenes/scenepictures.h"
#include "startup.h"
#include "../runscene/showing_run.h"

namespace {

namespace data = game::data;
using data::RecordId;
using game::G;

std::shared_ptr<const engine::SaveCodec> testCodec() {
    // One codec is made at the first call and shared by later ones.
    static auto c = std::make_shared<const engine::SaveCodec>("test-only:menus/phrase+27chr");
    return c;
}

// Stands in for a screen that is not under test: counts its entries, notes the level record as
// it stood when it loaded, and removes itself when left.
struct Visits {
    // Counts calls of create, so a screen that was left and removed counts again when it is next
    // entered.
    std::map<std::string, int> entries;
    std::vector<int> currentlevelAtLoad;
};
class StandIn : public engine::Scene {
public:
    StandIn(Visits* v, std::string name) : visits_(v), name_(std::move(name)) {
        // Read in the constructor, which runs when the module is loaded and so before create. This
        // is what lets a test prove that the level was stored before the run's screen was loaded.
        visits_->currentlevelAtLoad.push_back(data::read(RecordId::level).value("currentlevel", -1));
    }
    void create(const engine::SceneEvent&) override { ++visits_->entries[name_]; }
    void hide(const engine::SceneEvent& e) override {
        // Waits for the did phase, when the screen is fully gone. Once removed, it has to be built
        // anew at the next visit, which gives a new count and a new reading of the record.
        if (e.phase == engine::ScenePhase::did) engine::Engine::get().scenes().removeScene(name_);
    }

private:
    Visits* visits_;
    std::string name_;
};

std::string folderOf(const engine::SpriteRef& s) {
    // graphics/spritesheets/heroes/<hero>/<item>.png
    return std::filesystem::path(s->sheet()->path()).parent_path().filename().string();
}
// The empty first entry lets hero numbers 1 to 6 be used as indexes directly.
const char* kFolders[] = {"", "brek", "talvo", "pindle", "hurlan", "lumika", "ferolin"};

class Menus : public ::testing::Test {
protected:
    void SetUp() override { start(960, 640); }
    // A fresh game on a screen of this size (in window pixels).
    void start(int windowW, int windowH) {
        gametest::Options o;
        o.passPhrase = "test-only:menus/phrase+27chr";
        o.windowWidth = windowW;
        o.windowHeight = windowH;
        o.screenGlobals = true;
        // Left out so that the intro test can see the intro load the module itself; tests of later
        // screens get one from afterIntro().
        o.audioModule = false;
        o.leaveTo = "scenes.achievements";
        o.leaveFrames = 3;
        o.prepare = [this](gametest::GameFixture&) {
            // Language 2 is English and 1 is Greek, as in the Screenshots test.
            store(RecordId::checks, "languagechosen", 2);
            for (const char* s :
                 {"scenes.fortunewheelintro", "scenes.heroes", "scenes.game", "scenes.settings",
                  "scenes.fortunewheelmenu", "scenes.itemshurlan", "scenes.levelmaker"})
                standIn(s);
        };
        game_.start(o);
    }
    void TearDown() override {
        game_.stop();
        // A test may have set a launcher that refers to its own local variables, so it must not
        // outlive the test.
        engine::dialogs::setLauncher(nullptr);
    }

    void standIn(const std::string& name) {
        // The factory runs at each load, so a screen removed after a visit is made afresh. The
        // name is captured by copy because the argument is gone by then.
        h_->engine().modules().define(name,
                                      [this, name] { return std::make_shared<StandIn>(&visits_, name); });
    }
    void store(RecordId id, const std::string& key, data::Record value) {
        game_.store(id, key, std::move(value));
    }
    // As after the intro: the audio module is loaded and intro mode is over.
    void afterIntro() {
        G().introison = false;
        G().introheronumber = 0;
        G().audiomodule = std::make_shared<game::AudioModule>();
    }
    template <class T>
    std::shared_ptr<T> enter(const std::string& name, int frames = 2) {
        // The screen has already run for the given number of frames when it is returned. Tests
        // that time something from its creation pass 1 to begin as close to it as they can.
        game_.enter(name, frames);
        return game_.loaded<T>(name);
    }
    std::string current() const { return game_.current(); }
    // Asking for a screen that was never entered gives 0 but also adds its key to the map. A test
    // that wants to know whether a key exists has to use count() on the map instead.
    int entries(const std::string& name) { return visits_.entries[name]; }
    void tapOn(const engine::DisplayObject& o) {
        game_.tapOn(o);
        // This extra frame is part of the cost of a tap: during a scene effect each tapOn uses up
        // two of the effect's frames, which the tests of effectFrames() allow for.
        h_->step();  // a change asked for is applied between frames
    }
    // The count runs on through the whole game, so a test that loops compares it with the count
    // taken before its tap.
    int clicks() const { return static_cast<int>(game_.played(game::AudioModule::kClick).size()); }
    // Frames until a scene change has run its effect to the end.
    int effectFrames() {
        int n = 0;
        // The limit of 200 makes an effect that never ends show up as a wrong count instead of a
        // hang. Only the frames still left when this is called are counted.
        while (h_->engine().scenes().effectRunning() && n < 200) {
            h_->step();
            ++n;
        }
        return n;
    }
    static std::filesystem::path shot(const std::string& name) {
        std::filesystem::create_directories(MENUS_SCREENSHOTS);
        return std::filesystem::path(MENUS_SCREENSHOTS) / (name + ".png");
    }

    // The textures of what the menu shows of the heroes (the six stills, the running hero) and its
    // backdrop, asked for ahead as a preload asks for them.
    std::vector<engine::TextureRef> menuPicturesAhead() {
        engine::Renderer& r = h_->engine().renderer();
        // The list is joined from the same functions that the screens' preloads are checked
        // against, so the tests below need not name files for the heroes. Asking for a picture
        // that is already cached adds nothing to the cache.
        auto pictures = game::previewSheets();
        for (const engine::ScenePicture& p : game::playingHeroSheets()) pictures.push_back(p);
        std::vector<engine::TextureRef> out;
        for (const engine::ScenePicture& p : pictures) out.push_back(engine::scenePictureAhead(r, p));
        out.push_back(r.textureAhead("graphics/menugfx/menuimage.png"));
        return out;
    }

    gametest::GameFixture game_;
    // These are references to members of game_, so they follow when a second start() puts new
    // objects there. game_ has to stay declared before them, since members are initialised in
    // order.
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    std::shared_ptr<engine::RecordingAudioBackend>& backend_ = game_.backend;
    std::unique_ptr<engine::Audio>& audio_ = game_.audio;
    // Not cleared by start(), so a test that loops over visits clears what it wants to count
    // again.
    Visits visits_;
    std::vector<engine::TextureRef> keep_;  // pictures asked ahead by a test, held as a preload holds them
};

// ---- story intro ------------------------------------------------------------------------------

TEST_F(Menus, IntroBuildsHeroesOneToSixInTurnRunningInPlaceAtTheirSpots) {
    auto intro = enter<game::IntroScene>(game::IntroScene::kName);
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->builtHeroes(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(intro->avatars().size(), 6u);
    EXPECT_EQ(intro->machineSheetsBuilt(), 7);
    // The fixture was started without the audio module, so the intro must have loaded it.
    EXPECT_TRUE(G().audiomodule);
    const double w = intro->avatars()[0].top->width();
    EXPECT_EQ(w, 284);
    // The ground line is 128 above the bottom of the 640 high view, at y = 512. Each base below
    // adds the hero's own offset, 25 or 30, to it.
    const double ground = 640 - 128;
    struct Spot {
        double x, base, legs;
    };
    // With w = 284, heroes 1 to 6 stand at x = 480, 338, 622, 764, 196 and 54. Heroes 5 and 6 use
    // the other pair of offsets: 30 for the base and 1 for the legs, against 25 and 5.
    const Spot spots[] = {{480, ground + 25, 5},         {480 - w / 2, ground + 25, 5},
                          {480 + w / 2, ground + 25, 5}, {480 + w, ground + 25, 5},
                          {480 - w, ground + 30, 1},     {480 - 1.5 * w, ground + 30, 1}};
    // Half a second passes first, so a hero that moved forward while running would no longer be at
    // its spot.
    h_->step(30);
    for (int k = 1; k <= 6; ++k) {
        const game::Avatar& a = intro->avatars()[k - 1];
        SCOPED_TRACE(k);
        for (const auto& s : {a.top, a.head, a.legs}) {
            EXPECT_EQ(folderOf(s), kFolders[k]);
            EXPECT_EQ(s->sequence(), "run");
            EXPECT_TRUE(s->isPlaying());
        }
        EXPECT_EQ(a.top->x(), spots[k - 1].x) << "the heroes run in place";
        EXPECT_EQ(a.top->y(), spots[k - 1].base);
        EXPECT_EQ(a.head->x(), a.top->x());
        EXPECT_EQ(a.head->y(), a.top->y());
        EXPECT_EQ(a.legs->y(), a.top->y() + spots[k - 1].legs);
    }
    // Drawn hero 1 at the back to hero 6 in front; legs, top, head within each.
    const engine::Group* scenery = intro->avatars()[0].top->parent();
    auto indexOf = [&](const engine::SpriteRef& s) {
        const auto& c = scenery->children();
        return std::find(c.begin(), c.end(), s) - c.begin();
    };
    for (int k = 1; k <= 6; ++k) {
        const game::Avatar& a = intro->avatars()[k - 1];
        EXPECT_LT(indexOf(a.legs), indexOf(a.top));
        EXPECT_LT(indexOf(a.top), indexOf(a.head));
        // Comparing each hero's lowest layer with the top layer of the hero before it is enough to
        // order all eighteen sprites.
        if (k > 1) {
            EXPECT_GT(indexOf(a.legs), indexOf(intro->avatars()[k - 2].head));
        }
    }
}

TEST_F(Menus, IntroShowRemovesTheSplashRectangleStartsTheMusicAndPausesItWhenSwitchedOff) {
    struct Case {
        bool splashThere;
        int music;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.music);
        // Both rounds use one game, so the globals left by the first are reset before the second
        // intro is built.
        game::resetGlobals();
        store(RecordId::checks, "musiconoff", c.music);
        engine::ObjectRef rect;
        if (c.splashThere) {
            // The local reference keeps the rectangle alive after the global lets go of it, so
            // that removed() can still be asked.
            rect = engine::newRect(&h_->engine().belowLayer(), 960, 640);
            G().splashMainPic2 = rect;
        }
        auto intro = enter<game::IntroScene>(game::IntroScene::kName);
        ASSERT_TRUE(intro);
        h_->step(2);  // show "did" after the change
        EXPECT_FALSE(G().splashMainPic2);
        if (rect) {
            EXPECT_TRUE(rect->removed());
        }
        EXPECT_EQ(backend_->fileOn(1), "Bouncing-Around-in-Pixel-Town_Looping.mp3");
        // A stored 1 means switched off. The music is loaded on channel 1 in either case and
        // merely paused, so it is there to be resumed.
        EXPECT_EQ(audio_->isPaused(1), c.music == 1);
        EXPECT_TRUE(intro->scrollTimer().active());
        // Leaving lets the next round build a new intro instead of finding this one.
        h_->engine().scenes().gotoScene("scenes.heroes");
        h_->step(3);
    }
}

TEST_F(Menus, IntroScrollsEachStripAtItsSpeedAndWrapsIt) {
    auto intro = enter<game::IntroScene>(game::IntroScene::kName);
    h_->step(2);
    const double ground0 = intro->strip(game::IntroScene::kGround)[0]->x(),
                 far0 = intro->strip(game::IntroScene::kFarBackdrop)[0]->x(),
                 near0 = intro->strip(game::IntroScene::kNearBackdrop)[0]->x();
    h_->step(10);
    // Ten frames move the ground 40, the far backdrop 16 and the near one 24, that is 4, 1.6 and
    // 2.4 points a frame.
    EXPECT_NEAR(intro->strip(game::IntroScene::kGround)[0]->x(), ground0 - 40, 1e-3);
    EXPECT_NEAR(intro->strip(game::IntroScene::kFarBackdrop)[0]->x(), far0 - 16, 1e-3);
    EXPECT_NEAR(intro->strip(game::IntroScene::kNearBackdrop)[0]->x(), near0 - 24, 1e-3);
    // The ground's first tile (centre 0) wraps once its centre is a width left of the edge.
    ASSERT_TRUE(h_->runUntil([&] { return intro->strip(game::IntroScene::kGround)[0]->x() > 1500; }, 400));
    // The wrap adds three tile widths of 1024, putting the tile at 2048. The tolerance is one
    // frame's step of 4 and a little for rounding, as the wrap may fall just after the mark.
    EXPECT_NEAR(intro->strip(game::IntroScene::kGround)[0]->x(), -1024 + 3072, 4.01);
    // The wrapped tile has to follow the third one at exactly one width.
    EXPECT_NEAR(intro->strip(game::IntroScene::kGround)[2]->x() + 1024,
                intro->strip(game::IntroScene::kGround)[0]->x(), 1e-3)
        << "no gap after the wrap";
}

TEST_F(Menus, IntroDialogueRunsFromHeroToHeroThenTheLogoAndLeavesAtThirtyFourSeconds) {
    auto intro = enter<game::IntroScene>(game::IntroScene::kName, 1);
    ASSERT_TRUE(intro);
    const int64_t t0 = h_->engine().timeMs();
    // Runs on to a moment counted from t0, not for a duration, so the calls below must go forward
    // in time. At sixty frames a second the limit is fifty seconds, more than the whole intro.
    auto at = [&](double s) { h_->runUntil([&] { return h_->engine().timeMs() - t0 >= s * 1000; }, 3000); };
    // Line k is fully in from 5k - 2 to 5k s, on speaker k's bubble.
    for (int k = 1; k <= 6; ++k) {
        at(5 * k - 1);
        SCOPED_TRACE(k);
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(intro->lines()[j - 1]->alpha, j == k ? 1.0f : 0.0f) << j;
        EXPECT_EQ(intro->bubble()->alpha, 1.0f);
        // Lines are numbered by their turn and not by hero, so the speaker has to be looked up
        // before its spot and avatar are used.
        const int speaker = game::IntroScene::kSpeakers[k - 1];
        const engine::Vec2 spot = intro->bubbleSpot(speaker);
        EXPECT_EQ(intro->bubble()->x(), spot.x);
        // The bubble is mirrored for the first two lines.
        EXPECT_EQ(intro->bubble()->xScale, k <= 2 ? -1 : 1);
        EXPECT_NEAR(intro->lines()[k - 1]->x(), spot.x, 1e-3);
        const double headX = intro->avatars()[speaker - 1].head->x();
        // Half a hero's width and 10 more, so the bubble is 152 to one side of the speaker's head.
        EXPECT_NEAR(std::abs(spot.x - headX), 284.0 / 2 + 10, 1e-3);
        // For heroes 3 and 4 it is on the left, for the others on the right.
        EXPECT_EQ(spot.x < headX, speaker == 4 || speaker == 3);
    }
    at(30.5);
    EXPECT_EQ(intro->logo()->alpha, 0.0f);
    at(32.5);
    EXPECT_EQ(intro->logo()->alpha, 1.0f);
    EXPECT_EQ(intro->bubble()->alpha, 0.0f);
    EXPECT_EQ(entries("scenes.fortunewheelintro"), 0);
    // The two checks stand a tenth of a second either side of 34 s, six frames each, which pins
    // the moment without depending on the exact frame.
    at(33.9);
    EXPECT_EQ(current(), game::IntroScene::kName);
    at(34.1);
    EXPECT_EQ(current(), "scenes.fortunewheelintro");
    h_->step(20);
    EXPECT_EQ(entries("scenes.fortunewheelintro"), 1);
}

TEST_F(Menus, IntroSkipLeadsToTheDailyWheelOnceAndEndsIntroMode) {
    struct Case {
        double skipAt;  // seconds after create
    };
    // At 9 s the second line is showing; at 33 s the logo is in and the automatic leave is one
    // second away. The skip has to stop both the dialogue and that timer.
    for (const Case c : {Case{9.0}, Case{33.0}}) {
        SCOPED_TRACE(c.skipAt);
        game::resetGlobals();
        // visits_ outlives the round, and the check for exactly one entry below needs a count from
        // zero.
        visits_.entries.clear();
        auto intro = enter<game::IntroScene>(game::IntroScene::kName, 1);
        ASSERT_TRUE(intro);
        const int64_t t0 = h_->engine().timeMs();
        h_->runUntil([&] { return h_->engine().timeMs() - t0 >= c.skipAt * 1000; }, 3000);
        const int clicksBefore = clicks();
        const float logoBefore = intro->logo()->alpha;
        tapOn(*intro->skipButton());
        tapOn(*intro->skipButton());  // a second tap does nothing
        // The first tap clicks and leaves; the second reaches the button while the effect still
        // runs, and must neither click nor ask for another change.
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_EQ(current(), "scenes.fortunewheelintro");
        EXPECT_FALSE(G().introison);
        EXPECT_EQ(G().introheronumber, 0);
        EXPECT_FALSE(intro->scrollTimer().active());
        EXPECT_FALSE(intro->leaveTimer().active());
        // The builders are unloaded on leaving, so the next screen that needs one loads it afresh,
        // without anything it kept from the intro.
        for (const char* b : {game::HeroBuilder::kName, game::HeroBuilderH::kName, game::HeroBuilderL::kName})
            EXPECT_FALSE(h_->engine().modules().isLoaded(b)) << b;
        EXPECT_EQ(effectFrames(), 8);  // 200 ms: 12 frames, 4 of them gone with the two taps
        h_->step(240);                 // well past where the leave timer would have fired
        EXPECT_EQ(entries("scenes.fortunewheelintro"), 1);
        // The local pointer keeps the intro's objects readable even though the scene has been
        // removed from the engine.
        EXPECT_EQ(intro->logo()->alpha, logoBefore) << "the dialogue stopped where it was";
        EXPECT_FALSE(h_->engine().scenes().loaded(game::IntroScene::kName)) << "the intro removed itself";
    }
}

TEST_F(Menus, IntroSkipWaitsForGameActive) {
    auto intro = enter<game::IntroScene>(game::IntroScene::kName);
    // The tap is dropped without a sound while this is false, and it is not remembered: the button
    // has to be tapped again afterwards.
    G().gameActive = false;
    tapOn(*intro->skipButton());
    h_->step(2);
    EXPECT_EQ(current(), game::IntroScene::kName);
    EXPECT_EQ(clicks(), 0);
    G().gameActive = true;
    tapOn(*intro->skipButton());
    EXPECT_EQ(current(), "scenes.fortunewheelintro");
}

// ---- main menu --------------------------------------------------------------------------------

TEST_F(Menus, MenuShowsTheStoredHeroInItsOutfitRunningInAndTheSixPreviews) {
    struct Case {
        int hero;
        const char* topSheet;
        double foot, legs;
    };
    // Hero 2 stands on the 25 and 5 offsets and hero 5 on 30 and 1, the same split as in the
    // intro.
    const Case cases[] = {{2, "graphics/spritesheets/heroes/talvo/tshirtgreen.png", 25, 5},
                          {5, "graphics/spritesheets/heroes/lumika/blousegreener.png", 30, 1}};
    afterIntro();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        store(RecordId::game, "playerschosen", c.hero);
        // The outfit is stored for hero 5 in both rounds. In the first it shows only on that
        // hero's preview, in the second on the runner too.
        store(RecordId::topItems, data::chosenKey(RecordId::topItems, 5), 3);
        auto menu = enter<game::MenuScene>(game::MenuScene::kName);
        ASSERT_TRUE(menu);
        const game::Avatar& r = menu->runner();
        ASSERT_TRUE(r.complete());
        EXPECT_EQ(r.top->sheet()->path(), c.topSheet);
        EXPECT_EQ(folderOf(r.head), kFolders[c.hero]);
        EXPECT_EQ(folderOf(r.legs), kFolders[c.hero]);
        EXPECT_EQ(r.top->sequence(), "run");
        EXPECT_LT(r.top->x(), 0);
        EXPECT_EQ(r.top->y(), 512 + c.foot);
        // Runs in 4 points a tick and stands 4 points past the first x at or beyond 295.
        ASSERT_TRUE(h_->runUntil([&] { return r.top->sequence() == "stand"; }, 400));
        h_->step(5);
        EXPECT_EQ(r.top->x(), 300);
        EXPECT_TRUE(r.top->isPlaying());
        EXPECT_EQ(r.head->x(), r.top->x());
        EXPECT_EQ(r.legs->y(), r.top->y() + c.legs);
        ASSERT_EQ(menu->previews().size(), 6u);
        // The previews are stills held on frame 3, in hero order from left to right. Their legs
        // hang 5 lower for every hero, unlike those of the runner, where hero 5 has an offset of
        // 1.
        for (int i = 1; i <= 6; ++i) {
            const game::Avatar& p = menu->previews()[i - 1];
            EXPECT_EQ(folderOf(p.top), kFolders[i]);
            EXPECT_EQ(p.top->frame(), 3);
            EXPECT_FALSE(p.top->isPlaying());
            EXPECT_EQ(p.legs->y(), p.top->y() + 5) << "every preview's legs 5 lower";
            if (i > 1) {
                EXPECT_GT(p.top->x(), menu->previews()[i - 2].top->x());
            }
        }
        EXPECT_EQ(menu->previews()[4].top->sheet()->path(),
                  "graphics/spritesheets/heroes/lumika/blousegreener.png")
            << "each preview in the outfit stored for its hero";
        EXPECT_EQ(menu->streak()->alpha, 0.1f);
        h_->engine().scenes().gotoScene("scenes.heroes");
        h_->step(3);
    }
}

TEST_F(Menus, MenuButtonsActOnlyWhileGameActiveAndLeaveOnce) {
    afterIntro();
    auto menu = enter<game::MenuScene>(game::MenuScene::kName);
    ASSERT_TRUE(menu);
    G().gameActive = false;
    tapOn(*menu->button("heroesscene"));
    h_->step(2);
    EXPECT_EQ(current(), game::MenuScene::kName);
    EXPECT_EQ(clicks(), 0);
    G().gameActive = true;
    tapOn(*menu->button("heroesscene"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(current(), "scenes.heroes");
    // The menu is still on the screen while the fade runs, so its buttons can be touched again;
    // the next tap depends on this.
    EXPECT_TRUE(h_->engine().scenes().effectRunning());
    // A second accepted-looking tap on start only clicks.
    tapOn(*menu->button("startgame"));
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(effectFrames(), 8);  // fade 200 ms = 12 frames, 4 gone with the taps
    EXPECT_EQ(entries("scenes.heroes"), 1);
    // Further frames after the effect would bring out a change to level select that had merely
    // been delayed.
    h_->step(30);
    EXPECT_EQ(current(), "scenes.heroes");
    // As with the intro, leaving the menu unloads the builders, so a hero chosen on another screen
    // is built from new at the next visit.
    for (const char* b : {game::HeroBuilder::kName, game::HeroBuilderH::kName, game::HeroBuilderL::kName})
        EXPECT_FALSE(h_->engine().modules().isLoaded(b)) << b;
}

TEST_F(Menus, MenuButtonsLeadWhereTheyShould) {
    struct Case {
        const char* button;
        int hero;
        const char* to;
    };
    // The looks button depends on the stored hero, here number 4, whose shop is
    // scenes.itemshurlan. The settings button's name is the empty string.
    const Case cases[] = {{"startgame", 1, "scenes.levelselect"},
                          {"achiescene", 1, "scenes.achievements"},
                          {"looksscene", 4, "scenes.itemshurlan"},
                          {"wheelmenu", 1, "scenes.fortunewheelmenu"},
                          {"", 1, "scenes.settings"}};
    afterIntro();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        store(RecordId::game, "playerschosen", c.hero);
        auto menu = enter<game::MenuScene>(game::MenuScene::kName);
        ASSERT_TRUE(menu);
        tapOn(*menu->button(c.button));
        EXPECT_EQ(current(), c.to);
        // Lets the effect finish before the next change is asked for, since a request made while
        // one runs is held until after it.
        h_->step(40);
        h_->engine().scenes().gotoScene("scenes.heroes");
        h_->step(3);
    }
}

TEST_F(Menus, MenuSettingsAndSiblingIgnoreTheLeaveFlagAndTheHiddenEditorTakesNothing) {
    afterIntro();
    std::vector<std::string> opened;
    // Takes the place of opening a page outside the game: it notes the last argument, the link,
    // and reports success.
    engine::dialogs::setLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    setenv("ZINNOA_SIBLING_GAME_LINK", "https://store.example/zinnoa-skyward", 1);
    auto menu = enter<game::MenuScene>(game::MenuScene::kName);
    ASSERT_TRUE(menu);
    // The button exists and can be found, but a tap on it gives no click, no change of scene and
    // no entry.
    tapOn(*menu->button("levelmaker"));
    h_->step(2);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(current(), game::MenuScene::kName);
    EXPECT_EQ(entries("scenes.levelmaker"), 0);
    tapOn(*menu->button("zinnoaskyward"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(current(), game::MenuScene::kName);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/zinnoa-skyward"});
    // Achievements leaves (the screen coming in leaves these two buttons uncovered) ...
    tapOn(*menu->button("achiescene"));
    tapOn(*menu->button("zinnoaskyward"));  // still opens the page
    tapOn(*menu->button(""));               // settings still asks for its change
    // The four clicks are the sibling link twice, achievements once and settings once.
    // Achievements marks the menu as leaving, which holds back some of its buttons but not these
    // two.
    EXPECT_EQ(clicks(), 4);
    h_->step(60);
    EXPECT_EQ(current(), "scenes.settings") << "the latest request runs after the first";
    // Uses count() on the map because entries() would add the key it asks about.
    EXPECT_EQ(visits_.entries.count("scenes.achievements"), 0u) << "the real screen, not a stand-in";
    EXPECT_EQ(entries("scenes.settings"), 1);
    EXPECT_EQ(opened.size(), 2u);
    // The variable belongs to the whole process, so later tests would see it too.
    unsetenv("ZINNOA_SIBLING_GAME_LINK");
}

TEST_F(Menus, MenuAppliesTheSoundSwitchesOnShow) {
    store(RecordId::checks, "soundsonoff", 1);
    store(RecordId::checks, "musiconoff", 1);
    afterIntro();
    // All channels start at an audible volume, so a 0 afterwards must come from the menu.
    for (int ch = 1; ch <= 12; ++ch) audio_->setVolume(ch, 0.5);
    auto menu = enter<game::MenuScene>(game::MenuScene::kName);
    for (int ch = 2; ch <= 12; ++ch) EXPECT_EQ(audio_->volume(ch), 0) << ch;
    // The sound switch covers channels 2 to 12. Channel 1 carries the music and keeps its volume
    // even with the music switched off.
    EXPECT_EQ(audio_->volume(1), 0.5);
}

TEST_F(Menus, AHeroChosenElsewhereRunsInAtTheNextVisit) {
    afterIntro();
    store(RecordId::game, "playerschosen", 1);
    auto menu = enter<game::MenuScene>(game::MenuScene::kName);
    EXPECT_EQ(folderOf(menu->runner().top), "brek");
    tapOn(*menu->button("heroesscene"));
    // Twenty frames outlast the 200 ms fade of twelve, so the first menu is gone before the hero
    // is changed. The second visit then builds a new menu, which reads the record again.
    h_->step(20);
    store(RecordId::game, "playerschosen", 6);
    menu = enter<game::MenuScene>(game::MenuScene::kName);
    ASSERT_TRUE(menu);
    EXPECT_EQ(folderOf(menu->runner().top), "ferolin");
    EXPECT_EQ(menu->runner().top->y(), 512 + 30);
}

TEST_F(Menus, OnWideAndTallScreensTheHeroStartsBeyondTheEdgeAndStopsBesideStart) {
    struct Case {
        int w, h;
        const char* name;
    };
    for (const Case c : {Case{1136, 640, "wide"}, Case{1024, 768, "tall"}}) {
        SCOPED_TRACE(c.name);
        start(c.w, c.h);
        afterIntro();
        store(RecordId::level, "completedlevel", 5);
        auto menu = enter<game::MenuScene>(game::MenuScene::kName);
        ASSERT_TRUE(menu);
        const game::Avatar& r = menu->runner();
        // The start is two hero widths of 284 left of the view's edge, wherever that edge is, and
        // the two frames run by enter() have moved it 8.
        EXPECT_EQ(r.top->x(), G().left - 2 * 284 + 2 * 4) << "two ticks in";
        EXPECT_EQ(r.top->y(), G().bottom - 128 + 25);
        ASSERT_TRUE(h_->runUntil([&] { return r.top->sequence() == "stand"; }, 600));
        h_->step(30);
        // The stopping point is measured from the start button. Steps of 4 overshoot it by less
        // than 4, and one more step follows, so the hero rests from 4 to just under 8 past it.
        const double threshold = menu->button("startgame")->x() - 125 - 60;
        EXPECT_GE(r.top->x(), threshold + 4);
        EXPECT_LT(r.top->x(), threshold + 8);
        EXPECT_TRUE(h_->screenshot(shot(std::string("menu-") + c.name)));
        enter<game::LevelSelectScene>(game::LevelSelectScene::kName, 30);
        EXPECT_TRUE(h_->screenshot(shot(std::string("levelselect-") + c.name)));
        // Intro mode is switched on again by hand because afterIntro() ended it and the menu was
        // shown in between.
        G().introison = true;  // as at a start
        G().introheronumber = 1;
        enter<game::IntroScene>(game::IntroScene::kName, 300);
        EXPECT_TRUE(h_->screenshot(shot(std::string("intro-") + c.name)));
        enter<game::AchievementsScene>(game::AchievementsScene::kName, 30);
        EXPECT_TRUE(h_->screenshot(shot(std::string("achievements-") + c.name)));
    }
}

TEST(MenuPieces, AScreenThatIsNotInTheGameIsNotLeftFor) {
    // A bare harness has no scenes defined, so a request to leave has to be refused and the
    // current scene stays empty.
    engine::Harness h;
    EXPECT_FALSE(game::menus::leaveFor("scenes.nosuchscreen", 200));
    EXPECT_EQ(h->scenes().currentName(), "");
    EXPECT_EQ(game::menus::shopFor(6), "scenes.itemsferolin");
    // A number that belongs to no hero gives an empty name, not some default shop.
    EXPECT_EQ(game::menus::shopFor(0), "");
}

// ---- level select -----------------------------------------------------------------------------

TEST_F(Menus, LevelSelectOpensLevelsOneAfterAnotherAndPointsAtTheNext) {
    afterIntro();
    // Covers nothing won, the middle, the last level still open, and everything won.
    for (int completed : {0, 5, 17, 18}) {
        SCOPED_TRACE(completed);
        store(RecordId::level, "completedlevel", completed);
        auto ls = enter<game::LevelSelectScene>(game::LevelSelectScene::kName);
        ASSERT_TRUE(ls);
        ASSERT_EQ(ls->levelButtons().size(), 18u);
        for (int n = 1; n <= 18; ++n) {
            const auto& b = ls->levelButtons()[n - 1];
            EXPECT_EQ(b->label(), std::to_string(n));
            // One level past the last won is open: with 5 won, tiles 1 to 6 are opaque and the
            // rest are at half strength. With 17 or 18 won all are opaque.
            EXPECT_EQ(b->alpha, n <= completed + 1 ? 1.0f : 0.5f) << n;
        }
        // Six a row, three rows.
        const auto& b1 = ls->levelButtons()[0];
        // Index 6 is tile 7, the first of the second row: below tile 1, by a tile's height of 96
        // and a gap of 10.
        const auto& b7 = ls->levelButtons()[6];
        EXPECT_EQ(b7->x(), b1->x());
        EXPECT_NEAR(b7->y() - b1->y(), 96 + 10, 1e-3);
        const engine::ObjectRef hand = ls->hand();
        ASSERT_TRUE(hand);
        // With all eighteen won there is no next tile, and index 18 would lie past the end of the
        // list. The hand still exists then but is fully transparent.
        if (completed < 18) {
            // The list counts from zero, so index completed is the level after the last one won:
            // with 5 won, tile 6.
            const auto& next = ls->levelButtons()[completed];
            EXPECT_EQ(hand->alpha, 1.0f);
            // At the tile's lower-right corner, but never past the view's right edge.
            const double viewW = ls->scrollView()->width();
            EXPECT_NEAR(hand->x(), std::min(next->x() + next->width() / 2, viewW - 50), 1e-3);
            EXPECT_NEAR(hand->y(), next->y() + next->height() / 2, 1e-3);
        } else {
            EXPECT_EQ(hand->alpha, 0.0f);
        }
        h_->engine().scenes().gotoScene("scenes.heroes");
        h_->step(3);
    }
}

TEST_F(Menus, LevelSelectStoresTheLevelBeforeTheRunLoadsAndLeavesOnce) {
    afterIntro();
    store(RecordId::level, "completedlevel", 5);
    auto ls = enter<game::LevelSelectScene>(game::LevelSelectScene::kName);
    ASSERT_TRUE(ls);
    // A locked tile: no sound, no change.
    tapOn(*ls->levelButtons()[8]);
    h_->step(2);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(current(), game::LevelSelectScene::kName);
    // An already won level, tapped twice.
    visits_.currentlevelAtLoad.clear();
    // The first pick, level 3, is the one that counts. The tap on level 4 still clicks, but it
    // changes neither the record nor the destination.
    tapOn(*ls->levelButtons()[2]);
    tapOn(*ls->levelButtons()[3]);
    EXPECT_EQ(clicks(), 2);
    tapOn(*ls->homeButton());
    EXPECT_EQ(clicks(), 2) << "home does nothing once a level is picked";
    h_->step(40);
    EXPECT_EQ(current(), "scenes.game");
    EXPECT_EQ(entries("scenes.game"), 1);
    // The single element also shows that the run's screen was constructed just once.
    EXPECT_EQ(visits_.currentlevelAtLoad, std::vector<int>{3}) << "stored before the run loaded";
    const data::Record lv = data::read(RecordId::level);
    EXPECT_EQ(lv.value("currentlevel", 0), 3);
    // Playing a level already won must not take back progress.
    EXPECT_EQ(lv.value("completedlevel", 0), 5);
}

TEST_F(Menus, LevelSelectPicksNothingOnADragAndPlaysThePickedLevelWhenItCannotBeStored) {
    afterIntro();
    store(RecordId::level, "completedlevel", 5);
    auto ls = enter<game::LevelSelectScene>(game::LevelSelectScene::kName);
    ASSERT_TRUE(ls);
    engine::Vec2 p = engine::Harness::centreOf(*ls->levelButtons()[0]);
    // A move of 30 is taken as scrolling, while the move of 8 further down still counts as a tap.
    h_->drag(p.x, p.y, p.x, p.y + 30);
    h_->step(2);
    EXPECT_EQ(current(), game::LevelSelectScene::kName);
    EXPECT_EQ(clicks(), 0);
    // The level record's file becomes unwritable: the player is told, and the picked level is
    // played from the record in memory; the folder in the file's place is left as it is.
    const auto file = h_->documents() / "leveldata1.json";
    std::filesystem::remove(file);
    // A folder under the file's name makes the write fail, and having something inside keeps it
    // from being replaced like an empty one. The check at the end finds that content still there.
    std::filesystem::create_directory(file);
    std::filesystem::create_directory(file / "keep");
    game::storagenotice::watch();  // as the start-up does
    p = engine::Harness::centreOf(*ls->levelButtons()[2]);
    h_->drag(p.x, p.y, p.x, p.y + 8);  // a short drag still picks
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(ls->leaving());
    // Forces the waiting write to happen now, so that its failure is reported before the notice is
    // looked for.
    data::flushStores();
    h_->step(2);
    EXPECT_TRUE(h_->find("storageNotice")) << "the player is told the level could not be stored";
    h_->step(40);
    EXPECT_EQ(current(), "scenes.game");
    EXPECT_EQ(visits_.currentlevelAtLoad, std::vector<int>{3});
    EXPECT_TRUE(std::filesystem::is_directory(file / "keep"));
}

TEST_F(Menus, LevelSelectHomeGoesToTheMenu) {
    afterIntro();
    auto ls = enter<game::LevelSelectScene>(game::LevelSelectScene::kName);
    tapOn(*ls->homeButton());
    EXPECT_EQ(current(), "scenes.menu");
    EXPECT_EQ(clicks(), 1);
}

// ---- achievements -----------------------------------------------------------------------------

TEST_F(Menus, AchievementsShowTheGoalReachedOnceEveryLevelIsWon) {
    afterIntro();
    // 17 and 18 lie on either side of the condition; 19 makes sure it asks for at least 18 and not
    // for exactly 18.
    for (int completed : {0, 17, 18, 19}) {
        SCOPED_TRACE(completed);
        store(RecordId::level, "completedlevel", completed);
        auto a = enter<game::AchievementsScene>(game::AchievementsScene::kName);
        ASSERT_TRUE(a);
        const bool reached = completed >= 18;
        EXPECT_EQ(a->goalReached(), reached);
        // The goal and its completed text take turns, so exactly one of them is visible.
        EXPECT_EQ(a->goalText()->isVisible, !reached);
        EXPECT_EQ(a->completedText()->isVisible, reached);
        EXPECT_TRUE(a->newGoalsText()->isVisible);
        const double panelY = a->panel()->y();
        // The positions follow from the text's own height, so they are computed here from the
        // objects and hold for whatever height the text has.
        EXPECT_NEAR(a->goalText()->y(), panelY - a->goalText()->height(), 1e-3);
        EXPECT_NEAR(a->newGoalsText()->y(), a->goalText()->y() + a->goalText()->height() / 0.7, 1e-3);
        // The text must stay within the panel's width divided by 1.1, which leaves a margin.
        EXPECT_LE(a->goalText()->width(), a->panel()->width() / 1.1 + 1e-6);
        h_->engine().scenes().gotoScene("scenes.heroes");
        h_->step(3);
    }
}

TEST_F(Menus, AchievementsHomeLeavesOnceWithoutLookingAtGameActive) {
    afterIntro();
    auto a = enter<game::AchievementsScene>(game::AchievementsScene::kName);
    // Unlike the intro and the main menu, this screen does not ask for gameActive; its own leaving
    // state is what silences the second tap.
    G().gameActive = false;
    tapOn(*a->homeButton());
    EXPECT_EQ(current(), "scenes.menu");
    tapOn(*a->homeButton());
    EXPECT_EQ(clicks(), 1);
    G().gameActive = true;
}

// ---- screenshots in both languages ------------------------------------------------------------

// The colours of the art at the places the screenshots look at.
constexpr engine::Color kBubbleWhite{1, 1, 1, 1}, kButtonGreen{0.27f, 0.77f, 0.29f, 1};
constexpr engine::Color kTileBlue{0.2f, 0.4f, 0.8f, 1}, kRibbonRed{0.9f, 0.3f, 0.3f, 1};
constexpr engine::Color kLogoBrown{0.5f, 0.39f, 0.26f, 1}, kPanelBlue{0.18f, 0.29f, 0.58f, 1};

// The last picture drawn shows `want` at a point beside an object's centre, within a tolerance.
void expectShows(engine::Harness& h, const char* what, const engine::ObjectRef& obj, engine::Color want,
                 double dx = 0, double dy = 0) {
    // A failed assertion returns from this helper only, so the calling test goes on with its other
    // pictures.
    ASSERT_TRUE(obj) << what;
    // The offset moves the point off lettering at the centre and onto the plain colour around it.
    const engine::Vec2 c = engine::Harness::centreOf(*obj), at{c.x + dx, c.y + dy};
    EXPECT_TRUE(h.shows(at, want)) << what << ": want " << engine::Harness::describe(want)
                                   << ", the picture has " << engine::Harness::describe(h.pixelAt(at));
}

TEST_F(Menus, Screenshots) {
    for (int language : {1, 2}) {
        const std::string lang = language == 1 ? "greek" : "english";
        // The second language starts from fresh globals, with the intro as the first screen again.
        game::resetGlobals();
        store(RecordId::checks, "languagechosen", language);
        store(RecordId::level, "completedlevel", 5);
        auto intro = enter<game::IntroScene>(game::IntroScene::kName, 1);
        const int64_t t0 = h_->engine().timeMs();
        // At 9 s the second line is fully in; at 33 s, further down, the logo is, with a second
        // left before the intro leaves by itself.
        h_->runUntil([&] { return h_->engine().timeMs() - t0 >= 9000; }, 1000);
        EXPECT_TRUE(h_->screenshot(shot("intro-line2-" + lang)));
        expectShows(*h_, "the bubble under the line", h_->find("introBubble"), kBubbleWhite, 0, 60);
        h_->runUntil([&] { return h_->engine().timeMs() - t0 >= 33000; }, 2000);
        EXPECT_TRUE(h_->screenshot(shot("intro-logo-" + lang)));
        expectShows(*h_, "the logo", h_->find("introLogo"), kLogoBrown);
        h_->engine().scenes().gotoScene("scenes.menu");
        h_->step(2);
        auto menu = std::dynamic_pointer_cast<game::MenuScene>(h_->engine().scenes().loaded("scenes.menu"));
        ASSERT_TRUE(menu);
        // Waits for the runner to stop so that the picture shows the menu at rest.
        h_->runUntil([&] { return menu->runner().top->sequence() == "stand"; }, 400);
        h_->step(30);
        EXPECT_TRUE(h_->screenshot(shot("menu-" + lang)));
        expectShows(*h_, "the start button", menu->button("startgame"), kButtonGreen, -95, 0);
        enter<game::LevelSelectScene>(game::LevelSelectScene::kName, 30);
        EXPECT_TRUE(h_->screenshot(shot("levelselect-" + lang)));
        expectShows(*h_, "tile 1 beside its number", h_->find("level1"), kTileBlue, -30, 0);
        enter<game::AchievementsScene>(game::AchievementsScene::kName, 30);
        EXPECT_TRUE(h_->screenshot(shot("achievements-" + lang)));
        expectShows(*h_, "the ribbon beside the title", h_->find("titleribbon"), kRibbonRed, -120, 0);
        store(RecordId::level, "completedlevel", 18);
        // Only a detour through another screen, so that achievements is built again with the new
        // record; the returned pointer is not used.
        enter<game::AchievementsScene>("scenes.heroes", 3);
        enter<game::AchievementsScene>(game::AchievementsScene::kName, 30);
        EXPECT_TRUE(h_->screenshot(shot("achievements-won-" + lang)));
        expectShows(*h_, "the panel beside the text", h_->find("bgtable"), kPanelBlue, -350, 150);
    }
}

// ---- the road from a fresh start into level 1 -------------------------------------------------

TEST(MenusRoad, FromAFreshStartThroughTheMenusIntoLevelOne) {
    game::resetGlobals();
    data::setSaveCodec(testCodec());
    engine::setLogSink([](const std::string&) {});
    {
        // The harness lives in a scope of its own, so the engine and its scenes are gone before
        // the globals, the log sink and the codec are reset below.
        engine::Harness h;
        auto& cache = h->modules();
        game::registerModules(cache);
        game::startUp();
        auto& scenes = h->scenes();
        // Looks the object up by name at the moment of the tap. A missing one fails the test but
        // returns only from this lambda.
        auto tapName = [&](const std::string& name) {
            engine::ObjectRef o = h.find(name);
            ASSERT_TRUE(o) << name;
            engine::Vec2 p = engine::Harness::centreOf(*o);
            h.tap(p.x, p.y);
        };
        auto until = [&](const std::string& name, int frames) {
            // Reaching the name is not enough: the scene system must also have finished its
            // change, or the next tap might fall into the effect.
            return h.runUntil([&] { return scenes.currentName() == name && !scenes.busy(); }, frames);
        };
        ASSERT_TRUE(until("scenes.languagez", 400));
        tapName("english");
        ASSERT_TRUE(until(game::IntroScene::kName, 120));
        EXPECT_FALSE(G().splashMainPic2);
        h.step(60);
        tapName("heroestomenu");  // skip
        // Accepts any screen after the intro, because the wheel may not be registered. The two
        // branches below then check it and pass through it if it is there.
        ASSERT_TRUE(h.runUntil(
            [&] { return !scenes.busy() && scenes.currentName() != game::IntroScene::kName; }, 120));
        if (cache.defined("scenes.fortunewheelintro")) {
            EXPECT_EQ(scenes.currentName(), "scenes.fortunewheelintro")
                << "a first start: the daily wheel is due";
        }
        if (scenes.currentName() == "scenes.fortunewheelintro") {
            // A first start: the daily wheel is due; home leads on to the menu.
            h.step(30);
            tapName("backtomenu");
        }
        ASSERT_TRUE(until(game::MenuScene::kName, 200));
        EXPECT_FALSE(G().introison);
        auto menu = std::dynamic_pointer_cast<game::MenuScene>(scenes.loaded(game::MenuScene::kName));
        ASSERT_TRUE(menu);
        EXPECT_EQ(folderOf(menu->runner().top), "brek") << "the chosen hero, not the intro's";
        tapName("startgame");
        ASSERT_TRUE(until(game::LevelSelectScene::kName, 60));
        // The hand lies over this tile on a first start, so this also shows that it lets touches
        // through to the button.
        tapName("level1");  // under the pulsing hand
        ASSERT_TRUE(until(game::GameScene::kName, 60));
        auto run = std::dynamic_pointer_cast<game::GameScene>(scenes.loaded(game::GameScene::kName));
        ASSERT_TRUE(run);
        EXPECT_EQ(run->currentlevel(), 1);
        EXPECT_TRUE(run->levelReadable());
        EXPECT_EQ(data::read(RecordId::level).value("currentlevel", 0), 1);
        EXPECT_FALSE(runfixture::showingRun().ground1.empty()) << "level 1's world is built";
        h.step(200);
        EXPECT_TRUE(runfixture::showingRun().moving) << "the run has started";
        // Leaves the run through a normal scene change before the engine is taken down.
        scenes.gotoScene(game::MenuScene::kName);
        h.step(30);
    }
    game::resetGlobals();
    engine::setLogSink(nullptr);
    data::setSaveCodec(nullptr);
}


// ---- pictures decoded ahead -------------------------------------------------------------------

// The hero sheets the intro's and the menu's picture lists name are the very textures those
// screens' layers are drawn with: the same files (the intro's slot rule, the stored outfits) at
// the same sizes, so that what is decoded ahead is what shows, and nothing more: with the sheets'
// frames packed into their textures too, as a window packs them.
TEST_F(Menus, TheHeroSheetsListedAheadAreTheTexturesTheIntroAndTheMenuDraw) {
    // The second round repeats everything with packed frames in a new game, since textures made in
    // one mode would hide the other.
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "frames packed" : "frames kept in their boxes");
        if (packed) {
            // The held textures come from the old renderer, so they are let go before that game is
            // stopped.
            keep_.clear();
            game_.stop();
            start(960, 640);
        }
        // Set before anything below asks for a hero texture, because the mode has to be known when
        // a texture is made.
        h_->engine().renderer().setPackedFramesEverywhere(packed);
        // A chosen hero and outfits for several heroes are stored so that lists built from fixed
        // defaults would not match what is drawn.
        store(RecordId::game, "playerschosen", 4);
        store(RecordId::topItems, data::chosenKey(RecordId::topItems, 2), 3);
        store(RecordId::headItems, data::chosenKey(RecordId::headItems, 4), 2);
        store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, 6), 4);
        engine::Renderer& r = h_->engine().renderer();
        auto listed = [&](const std::vector<engine::ScenePicture>& pictures) {
            std::set<const engine::Texture*> out;
            for (const engine::ScenePicture& p : pictures) {
                // Keeping the reference keeps the texture alive. The sets hold bare pointers, and
                // a freed texture's address could be used again by another.
                keep_.push_back(engine::scenePictureAhead(r, p));
                out.insert(keep_.back().get());
            }
            return out;
        };
        auto drawn = [&] {
            // A still preview picks its frame's texture when it is first drawn.
            r.render(h_->engine().stage());
            std::set<const engine::Texture*> out;
            std::vector<engine::ObjectRef> todo(h_->engine().stage().children());
            // Walks the whole display tree with a list of objects still to visit. Only sprites
            // whose sheet lies in the heroes' folder count, so backdrops and buttons stay out of
            // the comparison.
            while (!todo.empty()) {
                engine::ObjectRef o = todo.back();
                todo.pop_back();
                if (o->isGroup())
                    for (const auto& c : static_cast<engine::Group&>(*o).children()) todo.push_back(c);
                auto* s = dynamic_cast<engine::Sprite*>(o.get());
                if (s && s->sheet() && s->sheet()->path().find("spritesheets/heroes/") != std::string::npos)
                    out.insert(s->sheet()->texture(r).get());
            }
            return out;
        };
        const auto introListed = listed(game::introHeroSheets());
        // Six heroes with three layers each: top, head and legs.
        EXPECT_EQ(introListed.size(), 18u);
        ASSERT_TRUE(enter<game::IntroScene>(game::IntroScene::kName));
        // Equal sets test both directions: nothing drawn was missing from the list, and nothing
        // listed goes undrawn.
        EXPECT_EQ(drawn(), introListed);

        afterIntro();
        const auto menuListed = listed(game::previewSheets());
        auto runner = listed(game::playingHeroSheets());
        EXPECT_EQ(runner.size(), 3u);
        ASSERT_TRUE(enter<game::MenuScene>(game::MenuScene::kName, 60));
        // A set, so that a texture shared by the runner and its hero's preview counts once.
        std::set<const engine::Texture*> menuWants = menuListed;
        menuWants.insert(runner.begin(), runner.end());
        EXPECT_EQ(drawn(), menuWants);
        for (const engine::Texture* t : menuWants)
            EXPECT_EQ(!t->packedFrames().empty(), packed) << t->cacheKey();
    }
}

// The menu comes back from every screen it leads to without decoding on its first frame: while
// that screen shows, the menu's hero stills, its running hero and its backdrop are made ahead.
TEST_F(Menus, EveryScreenTheMenuLeadsToHoldsTheMenusPicturesForTheWayBack) {
    // Installs the picture lists that make screens ask ahead; the fixture does not do this by
    // itself.
    game::registerScenePictures(h_->engine().scenes());
    afterIntro();
    engine::Renderer& r = h_->engine().renderer();
    for (const char* to : {"scenes.heroes", "scenes.itemshurlan", "scenes.levelselect", "scenes.settings",
                           "scenes.achievements", "scenes.fortunewheelmenu"}) {
        SCOPED_TRACE(to);
        ASSERT_TRUE(enter<game::MenuScene>(game::MenuScene::kName, 60));
        game_.enter(to, 2);
        // Decoding takes real time, which stepping the test clock does not supply. The wait ends
        // as soon as nothing is pending, or after about two seconds.
        for (int i = 0; i < 400 && r.picturesPending() > 0; ++i) SDL_Delay(5);
        h_->step(30);
        // Asks for the same pictures again after the wait. One that the screen did not hold would
        // be requested anew here and still be loading.
        const auto pictures = menuPicturesAhead();
        const auto notMade = std::count_if(pictures.begin(), pictures.end(),
                                           [](const engine::TextureRef& t) { return t->loading(); });
        EXPECT_EQ(notMade, 0) << "of " << pictures.size();
    }
}

// On the first start the daily wheel leads to the menu, which has not been shown yet: its hero
// pictures, the running hero's among them, are asked for while the wheel shows.
TEST_F(Menus, TheDailyWheelAsksForEveryHeroPictureTheMenuShowsBeforeItsFirstVisit) {
    game::registerScenePictures(h_->engine().scenes());
    afterIntro();
    game_.enter("scenes.fortunewheelintro", 2);
    // Taken before the pictures are asked for: if the wheel had already requested them all, asking
    // again finds them in the cache and the count stays the same.
    const std::size_t before = h_->engine().renderer().cachedTextureCount();
    const auto pictures = menuPicturesAhead();
    EXPECT_EQ(h_->engine().renderer().cachedTextureCount(), before) << "of " << pictures.size() << " asked for anew";
}
}  // namespace

int main(int argc, char** argv) {
    // The environment is set before any test starts the engine. SDL's dummy drivers let the tests
    // run without a display or a sound device, and the other settings keep the caller's
    // environment from changing the results.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZINNOA_ADS", "none", 1);
    setenv("ZINNOA_GAME_SERVICES", "none", 1);
    unsetenv("ZINNOA_LOG");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
