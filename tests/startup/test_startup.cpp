// The start-up: the save files before the splash, the splash's timeline, the key handler and the
// exit dialog, the smoothing helper, and the globals at start on screens of three shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config.h"
#include "engine/audio.h"
#include "engine/dialogs.h"
#include "engine/log.h"
#include "engine/scenes.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/transitions.h"
#include "engine/widgets.h"
#include "launch.h"
#include "libraries/ease.h"
#include "scenes/languagez.h"

namespace {

namespace fs = std::filesystem;
using game::G;
namespace splash = game::splash;

// Maps each file name in the folder to its whole text, so two maps are equal only if names and
// contents both match. A file that cannot be read stays in the map with a marker text, so its name
// still counts.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(dir))
        all[e.path().filename().string()] = engine::files::readText(e.path()).value_or("<unreadable>");
    return all;
}

const std::set<std::string> kNineFiles = {"gamedata1.json",  "checksdata1.json",  "bossesdata01.json",
                                          "accedata1.json",  "legsdata1.json",    "companionsalldata1.json",
                                          "extradata1.json", "achievedata1.json", "leveldata1.json"};

// An object that was never made and one that has been removed both count as absent.
bool present(engine::Harness& h, const char* name) {
    auto obj = h.find(name);
    return obj && !obj->removed();
}

TEST(StartUp, AFirstLaunchMakesTheNineFilesBeforeTheSplashAndASecondChangesNoByte) {
    // The folder is made here and handed to both launches. With the default empty path each launch
    // would get a fresh one and the second could not find the first one's files.
    const fs::path docs = launch::freshFolder("zinnoa-startup");
    ASSERT_FALSE(docs.empty());
    std::map<std::string, std::string> first;
    {
        // The block ends this launch before the second one begins, since the harness is destroyed
        // with its pointer.
        auto h = launch::startGame(docs);
        EXPECT_EQ((*h)->frame(), 0) << "the start-up runs before the first frame";
        ASSERT_TRUE(present(*h, splash::kBackground2));
        // Read before any step, so the files must come from the start-up itself and not from a
        // frame.
        first = filesIn(docs);
        std::set<std::string> names;
        for (const auto& [name, text] : first) names.insert(name);
        EXPECT_EQ(names, kNineFiles);
        for (const auto& [name, text] : first)
            EXPECT_TRUE(game::data::decode(text)) << name << " does not hold a record";
    }
    {
        auto h = launch::startGame(docs);
        EXPECT_EQ(filesIn(docs), first) << "a second launch must change no file";
    }
    // The error_code form does not throw on a file system error, so a failed clean-up does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(docs, ec);
}

// The first frame waits for no picture of a later screen: the language screen's and the
// intro's are asked for from the second frame on, and are still decoded long before they show.
TEST(StartUp, TheNextScreensPicturesAreAskedForAfterTheFirstFrame) {
    auto h = launch::startGame();
    EXPECT_EQ((*h)->scenes().preloadedCount(), 0u) << "asked for before the first frame";
    h->step();
    EXPECT_EQ((*h)->scenes().preloadedCount(), 0u) << "asked for in the first frame";
    h->step();
    EXPECT_GT((*h)->scenes().preloadedCount(), 0u) << "not asked for after the first frame";
    // 62 frames in all, about one second at 60 frames per second, which is well before the splash
    // ends at frame 240.
    h->step(60);
    EXPECT_GT((*h)->scenes().preloadedCount(), 0u);
    EXPECT_TRUE(present(*h, splash::kStudioLogo));
}

// The two logos and the two texts, at the end of a frame: in at 0-1500 ms, out at 2000-3500 ms.
TEST(StartUp, TheSplashFadesOnTimeAndOpensTheLanguageScreenAtFrame240WithoutAnEffect) {
    // At 60 frames per second the fade in covers frames 0 to 90 and the fade out frames 120 to
    // 210. Frames 45 and 165 are the midpoints, hence alpha 0.5 there, and 105 lies in the hold
    // between the fades.
    auto h = launch::startGame();
    const char* faders[] = {splash::kStudioLogo, splash::kPartnerLogo, splash::kPoweredBy,
                            splash::kStudioName};
    struct Case {
        int frame;
        float alpha;
    };
    const Case cases[] = {{0, 0}, {45, 0.5f}, {90, 1}, {105, 1}, {120, 1}, {165, 0.5f}, {210, 0}, {239, 0}};
    for (const Case& c : cases) {
        // The rows name absolute frames and step() takes a count, so only the difference is run: 0
        // for the first row, then 45, 45, 15 and so on. The rows must stay in ascending order.
        h->step(c.frame - static_cast<int>((*h)->frame()));
        for (const char* name : faders) {
            auto obj = h->find(name);
            ASSERT_TRUE(obj && !obj->removed()) << name << " gone at frame " << c.frame;
            EXPECT_NEAR(obj->alpha, c.alpha, 1e-4) << name << " at frame " << c.frame;
            EXPECT_EQ(obj->parent(), &(*h)->belowLayer()) << name;
        }
        // No scene is current for as long as the splash runs.
        EXPECT_EQ((*h)->scenes().currentName(), "") << "frame " << c.frame;
    }
    EXPECT_TRUE(present(*h, splash::kBackground));

    h->step();  // frame 240: the timer fires and asks for the language screen
    for (const char* name : faders) EXPECT_FALSE(present(*h, name)) << name;
    EXPECT_FALSE(present(*h, splash::kBackground));
    EXPECT_EQ((*h)->transitions().size(), 0u);
    // The language screen has been requested but is not yet current; the change is applied in the
    // next step.
    EXPECT_TRUE((*h)->scenes().busy());

    h->step();  // applied before frame 241, at once
    EXPECT_EQ((*h)->scenes().currentName(), game::LanguageScene::kName);
    EXPECT_FALSE((*h)->scenes().effectRunning());
    // The second white rectangle stays beneath the scenes.
    ASSERT_TRUE(G().splashMainPic2 && !G().splashMainPic2->removed());
    EXPECT_EQ(G().splashMainPic2->parent(), &(*h)->belowLayer());
    EXPECT_EQ(G().splashMainPic2->alpha, 1.0f);
}

TEST(StartUp, TheSplashAtOneAndAHalfSecondsLooksRight) {
    auto h = launch::startGame();
    // 90 frames are 1500 ms, the moment the fade in is complete, so the picture shows logos and
    // texts at full strength.
    h->step(90);
    const fs::path out = fs::path(ZINNOA_TEST_OUTPUT_DIR) / "startup-splash-1500ms.png";
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(h->screenshot(out)) << out;
    // Logos and texts on a white rectangle as large as the screen.
    auto white = std::dynamic_pointer_cast<engine::Rect>(h->find(splash::kBackground2));
    // The cast gives null both when the object is missing and when it is not a rectangle, so this
    // one check covers both.
    ASSERT_TRUE(white);
    EXPECT_EQ(white->width(), G().acw);
    EXPECT_EQ(white->height(), G().ach);
    auto powered = std::dynamic_pointer_cast<engine::Text>(h->find(splash::kPoweredBy));
    auto name = std::dynamic_pointer_cast<engine::Text>(h->find(splash::kStudioName));
    ASSERT_TRUE(powered && name);
    EXPECT_EQ(powered->text(), "powered by");
    EXPECT_EQ(powered->fontSize(), 30);
    EXPECT_EQ(name->text(), "Brindlemoor Studio");
    EXPECT_EQ(name->fontSize(), 20);
    auto studio = h->find(splash::kStudioLogo), partner = h->find(splash::kPartnerLogo);
    EXPECT_LT(studio->x(), G().cx);
    EXPECT_GT(partner->x(), G().cx);
    // Smaller y is higher on the screen. The text's position is compared with the studio logo's y
    // less half its height.
    EXPECT_LT(powered->y(), studio->y() - splash::kStudioLogoH / 2) << "above the logos";
}

// Presses the alert's button with this label.
void answer(engine::Harness& h, const std::string& label) {
    // The buttons are looked up by name, alert.button1 and alert.button2, and chosen by label, so
    // callers need not know their order. A failed ASSERT or FAIL returns only from this helper;
    // the calling test carries on and has to check the outcome itself.
    for (int i = 1; i <= 2; ++i) {
        auto b = std::dynamic_pointer_cast<engine::Button>(h.find("alert.button" + std::to_string(i)));
        ASSERT_TRUE(b);
        if (b->label() != label) continue;
        engine::Vec2 c = engine::Harness::centreOf(*b);
        h.tap(c.x, c.y);
        return;
    }
    FAIL() << "no button " << label;
}

TEST(StartUp, BackDuringTheSplashAsksAndNoKeepsTheSplashOnTime) {
    auto h = launch::startGame();
    h->step(60);
    h->keyPress("back");
    ASSERT_EQ(engine::dialogs::openAlerts(), 1u);
    auto alert = std::dynamic_pointer_cast<engine::Group>(h->find("alert"));
    ASSERT_TRUE(alert);
    std::vector<std::string> texts;
    // Only the direct children that are texts are collected, in child order, so the title comes
    // first and the message second.
    for (const auto& c : alert->children())
        if (auto t = std::dynamic_pointer_cast<engine::Text>(c)) texts.push_back(t->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Exit", "Really?"}));
    auto yes = std::dynamic_pointer_cast<engine::Button>(h->find("alert.button1"));
    auto no = std::dynamic_pointer_cast<engine::Button>(h->find("alert.button2"));
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->label(), "Yes");
    EXPECT_EQ(no->label(), "No");

    answer(*h, "No");
    EXPECT_EQ(engine::dialogs::openAlerts(), 0u);
    EXPECT_FALSE((*h)->quitRequested());
    EXPECT_TRUE(G().gameActive);
    // The second argument limits the wait, so a splash that never ended would fail here instead of
    // hanging the test.
    ASSERT_TRUE(h->runUntil([&] { return (*h)->scenes().currentName() == game::LanguageScene::kName; }, 400));
    // 241 is the same frame at which the language screen appears in the undisturbed run above, so
    // opening and answering the dialog cost no time.
    EXPECT_EQ((*h)->frame(), 241) << "the dialog must not hold the splash up";
}

TEST(StartUp, YesEndsTheGame) {
    auto h = launch::startGame();
    h->step(30);
    h->keyPress("back");
    answer(*h, "Yes");
    // The answer sets the engine's request to quit, which the test reads without stepping another
    // frame.
    EXPECT_TRUE((*h)->quitRequested());
}

// Through the engine's key input, as a device delivers them: only the volume keys' "down" goes
// on to the system; a release of back opens the dialog.
TEST(StartUp, TheKeyHandlerConsumesAllButVolumeDownEvents) {
    using engine::KeyPhase;
    // passedOn says whether the event is left to the system; opensDialog says whether it adds an
    // open alert.
    struct Case {
        KeyPhase phase;
        const char* key;
        bool passedOn;
        bool opensDialog;
    };
    const Case cases[] = {
        {KeyPhase::Up, "back", false, true},       {KeyPhase::Down, "back", false, false},
        {KeyPhase::Up, "menu", false, false},      {KeyPhase::Down, "menu", false, false},
        {KeyPhase::Down, "volumeUp", true, false}, {KeyPhase::Down, "volumeDown", true, false},
        {KeyPhase::Up, "volumeUp", false, false},  {KeyPhase::Up, "volumeDown", false, false},
        {KeyPhase::Down, "a", false, false},       {KeyPhase::Up, "space", false, false},
    };
    auto h = launch::startGame();
    for (const Case& c : cases) {
        (*h)->input().clearPassedOnKeys();
        // Counted afresh for each row, because the dialog opened by the first row is never
        // answered and is still open during the others. The rows therefore also show that these
        // later events neither close it nor add another.
        const std::size_t alertsBefore = engine::dialogs::openAlerts();
        (*h)->input().injectKey(c.phase, c.key);
        h->step();
        // The event is only queued by injectKey and handled during the step, so the result can be
        // read only now.
        EXPECT_EQ((*h)->input().passedOnKeys().size(), c.passedOn ? 1u : 0u)
            << c.key << " " << toString(c.phase);
        EXPECT_EQ(engine::dialogs::openAlerts(), alertsBefore + (c.opensDialog ? 1 : 0))
            << c.key << " " << toString(c.phase);
        // The handler's own answer must agree with what the engine passed on: consumed means not
        // passed on.
        EXPECT_EQ(game::keyConsumed({c.phase, c.key}), !c.passedOn);
    }
}

// However often back is pressed, one exit dialog at most: a press while it shows closes it as
// "No" would, and the next one opens it again.
TEST(StartUp, BackWhileTheExitDialogShowsClosesItAsNoWould) {
    auto h = launch::startGame();
    h->step(30);
    // Odd presses open the dialog and even ones close it. Five presses end on an odd one, so a
    // dialog is open for the answer after the loop.
    for (int press = 1; press <= 5; ++press) {
        h->keyPress("back");
        const std::size_t open = press % 2 == 1 ? 1u : 0u;
        EXPECT_EQ(engine::dialogs::openAlerts(), open) << "after press " << press;
        // The open count alone could be right while a closed dialog's group was still in the
        // overlay layer, so the groups named "alert" are counted as well.
        std::size_t alertGroups = 0;
        for (const auto& c : (*h)->overlayLayer().children()) alertGroups += c->name == "alert";
        EXPECT_EQ(alertGroups, open) << "nothing left behind to draw, press " << press;
    }
    EXPECT_FALSE((*h)->quitRequested());
    // The one dialog still answers: "No" closes it, and back opens a fresh one whose "Yes" ends.
    answer(*h, "No");
    EXPECT_EQ(engine::dialogs::openAlerts(), 0u);
    h->keyPress("back");
    EXPECT_EQ(engine::dialogs::openAlerts(), 1u);
    // With the dialog already open, openExitDialog must return that one, the last child of the
    // overlay layer, and the count below must stay at 1.
    EXPECT_EQ(game::openExitDialog(), (*h)->overlayLayer().children().back()) << "the one open";
    EXPECT_EQ(engine::dialogs::openAlerts(), 1u);
    answer(*h, "Yes");
    EXPECT_TRUE((*h)->quitRequested());
}

// Each call closes the fraction k of the remaining gap. With k 0.9 and a target of 100, the value
// goes from 0 to 90, then covers 9 of the last 10 to reach 99, then 0.9 of the last 1 to reach
// 99.9. With k 1 it arrives at once and stays; with k 0 it never moves.
TEST(StartUp, SmoothingFollowsItsTargetByTheFactor) {
    struct Case {
        double k;
        std::vector<double> eased;  // after each call
    };
    const Case cases[] = {{0.9, {90, 99, 99.9}}, {1, {100, 100}}, {0, {0, 0, 0}}};
    game::EaseHelper helper;
    for (const Case& c : cases) {
        game::SmoothedValue v = helper.create(0);
        EXPECT_EQ(v.actual, 0);
        EXPECT_EQ(v.eased, 0);
        v.actual = 100;
        for (double expected : c.eased) {
            v.ease(c.k);
            EXPECT_NEAR(v.eased, expected, 1e-9) << "k " << c.k;
        }
    }
}

TEST(StartUp, ScreenGlobalsFollowTheRealScreen) {
    struct Case {
        int w, h;
        double acw, ach, left, top, right, bottom;
    };
    // The 960x640 design area is scaled by the smaller of the two ratios. For 1920x960 these are 2
    // and 1.5, so the screen is 1920 / 1.5 = 1280 units wide, and the 320 spare units split into
    // 160 on each side: left is -160 and right 1120. For 1024x768 the height becomes 720 and the
    // 80 spare units put top at -40.
    const Case cases[] = {
        {960, 640, 960, 640, 0, 0, 960, 640},        // 3:2, the design area itself
        {1920, 960, 1280, 640, -160, 0, 1120, 640},  // 2:1: bands left and right
        {1024, 768, 960, 720, 0, -40, 960, 680},     // 4:3: bands above and below
    };
    for (const Case& c : cases) {
        auto h = launch::startGame({}, c.w, c.h);
        const game::Globals& g = G();
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        // The design size and its centre stay the same on each of the three screens; only the
        // edges and the visible size move.
        EXPECT_EQ(g._W, 960) << at;
        EXPECT_EQ(g._H, 640) << at;
        EXPECT_EQ(g.cx, 480) << at;
        EXPECT_EQ(g.cy, 320) << at;
        EXPECT_NEAR(g.acw, c.acw, 1e-9) << at;
        EXPECT_NEAR(g.ach, c.ach, 1e-9) << at;
        EXPECT_NEAR(g.left, c.left, 1e-9) << at;
        EXPECT_NEAR(g.top, c.top, 1e-9) << at;
        EXPECT_NEAR(g.right, c.right, 1e-9) << at;
        EXPECT_NEAR(g.bottom, c.bottom, 1e-9) << at;
        EXPECT_NEAR(g.acw, g.right - g.left, 1e-9) << at;
        EXPECT_NEAR(g.ach, g.bottom - g.top, 1e-9) << at;
        // The speed follows the visible width, not the design width: 960 / 250 is 3.84, while 1280
        // / 250 is 5.12.
        EXPECT_NEAR(g.runSpeed, c.acw / 250, 1e-9) << at;
    }
}

TEST(StartUp, SetsTheGameStateTheChannelsAndTheLogBeforeTheSplash) {
    // This reference is taken before the launch and read after it, so it relies on G() returning
    // the same object throughout: resetting the globals must refill that object, not replace it.
    game::Globals& g = G();
    // Switched on first, so that the check at the end proves the start-up turns logging off and
    // does not merely find it off.
    engine::setLogEnabled(true);
    // startGame runs this callback after it has reset the globals and before startUp, so the
    // values set here can be replaced only by the start-up itself.
    auto h = launch::startGame({}, 960, 640, [](engine::Harness&) {
        // Whatever they held, the start-up sets them afresh.
        G().gameActive = false;
        G().sendfromsettings = true;
        G().introison = false;
        G().introheronumber = 4;
        G().maxavailablelevels = 3;
        G().gpgsone = 7;
    });
    EXPECT_TRUE(g.gameActive);
    EXPECT_DOUBLE_EQ(g.runSpeed, 3.84);
    EXPECT_FALSE(g.memhide);
    EXPECT_FALSE(g.bossstage);
    EXPECT_FALSE(g.bossdefeated);
    EXPECT_FALSE(g.sendfromsettings);
    EXPECT_TRUE(g.introison);
    EXPECT_EQ(g.introheronumber, 1);
    EXPECT_EQ(g.maxavailablelevels, 18);
    // The game-services start ran (its guard reset to 0, then set to 1 by the start itself).
    EXPECT_EQ(g.gpgsone, 1);
    EXPECT_TRUE((*h)->modules().isLoaded("modules.moduleads"));
    EXPECT_TRUE((*h)->modules().isLoaded("modules.modulegpgs"));
    ASSERT_TRUE(g.ease);
    // The global and the module registry must share one helper instance; the comparison is of
    // pointers, not contents.
    EXPECT_EQ(g.ease, (*h)->modules().require<game::EaseHelper>("libraries.ease"));
    EXPECT_GE((*h)->audio().reservedChannels(), 1);
    EXPECT_EQ((*h)->audio().volume(engine::kMusicChannel), 1);
    EXPECT_FALSE(engine::logEnabled()) << "diagnostic output is off unless ZINNOA_LOG asks";
}

// The switch lies between levels 18 and 19: below 19 the mode is "lowProfile", from 19 on it is
// "immersiveSticky". A missing level is treated like a recent one.
TEST(StartUp, TheSystemBarModeFollowsTheApiLevel) {
    EXPECT_EQ(game::systemUiModeFor(std::nullopt), "immersiveSticky");
    EXPECT_EQ(game::systemUiModeFor(18), "lowProfile");
    EXPECT_EQ(game::systemUiModeFor(19), "immersiveSticky");
    EXPECT_EQ(game::systemUiModeFor(1), "lowProfile");
    EXPECT_EQ(game::systemUiModeFor(game::reportedAndroidApiLevel()), "immersiveSticky");
}

TEST(StartUp, TheConfigurationIsTheEnginesLandscapeLetterbox) {
    const game::config::EngineConfig& c = game::config::engineConfig();
    // The content size is written in portrait, 640 by 960, and the design size swaps the two for
    // landscape.
    EXPECT_EQ(c.contentWidth, 640);
    EXPECT_EQ(c.contentHeight, 960);
    EXPECT_EQ(c.designWidth(), 960);
    EXPECT_EQ(c.designHeight(), 640);
    EXPECT_EQ(c.scale, "letterbox");
    EXPECT_EQ(c.fps, 60);
    EXPECT_EQ(c.metadata.productName, "Zinnoa Run");
    EXPECT_EQ(c.metadata.version, "1.04");
    EXPECT_EQ(c.metadata.mode, "release");
    EXPECT_FALSE(c.metadata.packageId.empty());
    // The window size given in the run options must carry over into the engine options, next to
    // the title from the configuration.
    engine::cli::RunOptions run;
    run.windowWidth = 1280;
    run.windowHeight = 720;
    run.headless = true;
    engine::Engine::Options o = game::config::engineOptions(run);
    EXPECT_EQ(o.title, "Zinnoa Run");
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_FALSE(o.resourceDir.empty());
    auto h = launch::startGame();
    // Compares the configuration with a running engine, so a launch is needed first; the checks
    // above read only the configuration and the options made from it.
    EXPECT_TRUE(game::config::engineMatches(h->engine()));
}

}  // namespace

// A main of its own, because the drivers and service switches must be in the environment before
// any test starts an engine. It also unsets ZINNOA_LOG, on which the check that logging is off
// depends.
int main(int argc, char** argv) {
    launch::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
