// The storage notice: a start on a full disk tells the player, in the chosen language and on
// every screen shape, that progress cannot be saved, once, and play goes on: level select still
// starts the picked level.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "engine/timers.h"
#include "globals.h"
#include "launch.h"
#include "modules/audiomodule.h"
#include "modules/storagenotice.h"
#include "scenes/game.h"
#include "scenes/levelselect.h"
#include "../runscene/showing_run.h"

namespace {

namespace fs = std::filesystem;
namespace data = game::data;
using game::G;

// Each case is a whole start of its own in a new folder, so the once-per-start rule is tried four
// times. The order matters: the language is stored, writes begin to fail, the notice is checked
// after one frame, then again on level select, and last when its time is up.
TEST(StorageNotice, AFullDiskIsToldOnceInTheChosenLanguageAndALevelStillPlays) {
    struct Case {
        int language;
        const char* title;
        int width, height;
        const char* shot;
    } cases[] = {
        {1, "Η πρόοδός σου δεν μπορεί να αποθηκευτεί", 960, 640, "storage-notice-greek-960x640.png"},
        {2, "Your progress cannot be saved", 960, 640, "storage-notice-english-960x640.png"},
        {1, "Η πρόοδός σου δεν μπορεί να αποθηκευτεί", 1024, 768, "storage-notice-greek-1024x768.png"},
        {2, "Your progress cannot be saved", 2400, 1080, "storage-notice-english-2400x1080.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        const fs::path folder = launch::freshFolder("zinnoa-notice");
        auto h = launch::startGame(folder, c.width, c.height, [&](engine::Harness&) {
            // A player who has chosen a language, on a disk that is full from now on.
            data::Record checks = data::defaultRecord(data::RecordId::checks);
            checks["languagechosen"] = c.language;
            // The language has to be stored before the injector goes in: after that each write
            // operation reports ENOSPC, and the choice would not reach the disk.
            ASSERT_TRUE(data::write(data::RecordId::checks, checks));
            engine::files::setFaultInjector([](engine::files::FileOp op, const fs::path&) {
                return op == engine::files::FileOp::write ? ENOSPC : 0;
            });
        });
        h->step(1);
        auto notice = h->find(game::storagenotice::kName);
        ASSERT_TRUE(notice) << "told at the start";
        auto title = std::dynamic_pointer_cast<engine::Text>(h->find("storageNoticeTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title);

        // Level select, as after the intro; the splash would otherwise open the language screen.
        (*h)->timers().cancelAll();
        G().introison = false;
        G().audiomodule = std::make_shared<game::AudioModule>();
        (*h)->scenes().gotoScene(game::LevelSelectScene::kName);
        h->step(30);
        ASSERT_TRUE(h->find(game::storagenotice::kName)) << "it stays over the next screen";
        const fs::path shot = fs::path(ZINNOA_TEST_OUTPUT_DIR) / c.shot;
        fs::create_directories(shot.parent_path());
        EXPECT_TRUE(h->screenshot(shot));

        // The picked level is stored nowhere, yet it plays.
        auto level1 = h->find("level1");
        ASSERT_TRUE(level1);
        const engine::Vec2 at = engine::Harness::centreOf(*level1);
        h->tap(at.x, at.y);
        ASSERT_TRUE(h->runUntil([&] { return (*h)->scenes().currentName() == "scenes.game"; }, 60));
        auto run = std::dynamic_pointer_cast<game::GameScene>((*h)->scenes().loaded("scenes.game"));
        ASSERT_TRUE(run);
        EXPECT_EQ(run->currentlevel(), 1);
        EXPECT_TRUE(h->runUntil([] { return runfixture::showingRun().moving; }, 400)) << "the run scrolls";

        // Once per start: gone after its time, and not shown again though stores still fail.
        h->step(game::storagenotice::kShownFrames + game::storagenotice::kFadeFrames);
        // The notice was already up after the first frame and at least 30 more went by before this
        // wait, so its shown and fade frames are well over. One found here either stayed too long
        // or was shown again.
        EXPECT_FALSE(h->find(game::storagenotice::kName));
        // The injector is not tied to this harness and would carry over, and the next case could
        // then not store its language.
        engine::files::setFaultInjector(nullptr);
        h.reset();
        G().audiomodule.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

// What the notice must leave clear on a screen: the HUD and the controls of a run and of a boss
// fight by name, and on the menus every button that is shown.
const std::vector<std::string> kRunHud = {"heart1", "heart2", "heart3", "coinicon", "coincount",
                                          "pause",  "starButton", "starnmbr"};
const std::vector<std::string> kBossHud = {"heart1",     "heart2",       "heart3",      "coinicon",
                                           "coincount",  "througherz",   "througherznmbr", "tomenu",
                                           "starButton", "starnmbr",     "jumpButton",  "actionButton",
                                           "leftButton", "rightButton"};

// The comparisons are strict, so boxes that only share an edge count as apart: 0 to 10 beside 10
// to 20 gives min right 10 > max left 10, which is false, while 9 to 20 gives 10 > 9 and overlaps
// if the vertical test holds too. A box without width or height overlaps nothing. Top is the
// smaller y.
bool overlaps(const engine::Bounds& a, const engine::Bounds& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}

// Every shown button of the current screen.
void collectButtons(const engine::ObjectRef& obj, std::vector<engine::ObjectRef>& out) {
    // A hidden, removed or fully transparent group ends the walk here, so buttons inside it are
    // left out even if they are themselves visible. An alpha just above 0 already counts as shown,
    // so a button still fading in is collected.
    if (!obj || obj->removed() || !obj->isVisible || obj->alpha <= 0) return;
    if (std::dynamic_pointer_cast<engine::Button>(obj)) {
        out.push_back(obj);
        return;
    }
    if (auto g = std::dynamic_pointer_cast<engine::Group>(obj))
        for (const auto& k : g->children()) collectButtons(k, out);
}

// Fails for each of them that the notice covers.
void expectClearOf(engine::Harness& h, const std::vector<engine::ObjectRef>& keep, const std::string& where) {
    auto notice = h.find(game::storagenotice::kName);
    // Without a notice there is no box to compare, so the check fails instead of passing for
    // nothing. Callers must therefore ask while the notice is still up.
    ASSERT_TRUE(notice) << where;
    const engine::Bounds n = engine::contentBox(*notice);
    const engine::ScreenMetrics& s = h->screen();
    EXPECT_TRUE(n.left >= s.left && n.right <= s.right && n.top >= s.top && n.bottom <= s.bottom)
        << where << ": on the screen";
    // Each entry is dereferenced, so keep must hold no null: collectButtons returns early on one
    // and expectClearOfNames adds only what it found.
    for (const engine::ObjectRef& o : keep)
        EXPECT_FALSE(overlaps(n, engine::contentBox(*o))) << where << ": covers " << o->name << " " << o->id;
}

void expectClearOfNames(engine::Harness& h, const std::vector<std::string>& names, const std::string& where) {
    std::vector<engine::ObjectRef> keep;
    for (const std::string& name : names) {
        auto o = h.find(name);
        // A missing name is a failure of its own, so a renamed control cannot drop out of the
        // check unnoticed; the names that were found are still compared.
        EXPECT_TRUE(o) << where << ": " << name;
        if (o) keep.push_back(o);
    }
    expectClearOf(h, keep, where);
}

// On the three screen shapes and in both languages, from the start of a level (while the HUD
// fades in and after) and of a boss fight, and over the menus, the notice covers no HUD and no
// control.
TEST(StorageNotice, CoversNoHudAndNoControlOnAnyScreenShapeInEitherLanguage) {
    struct Shape {
        int width, height;
    };
    // Three shapes, two languages and two roads make twelve starts, each with its own folder and
    // harness, because the notice is shown once per start and has to last through the whole road.
    for (const Shape shape : {Shape{960, 640}, Shape{1024, 768}, Shape{2400, 1080}}) {
        for (int language : {1, 2}) {
            const std::string trace = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                      (language == 1 ? " Greek" : " English");
            SCOPED_TRACE(trace);
            for (const char* road : {"menus and a run", "boss"}) {
                SCOPED_TRACE(road);
                const fs::path folder = launch::freshFolder("zinnoa-notice");
                auto h = launch::startGame(folder, shape.width, shape.height, [&](engine::Harness&) {
                    data::Record checks = data::defaultRecord(data::RecordId::checks);
                    checks["languagechosen"] = language;
                    ASSERT_TRUE(data::write(data::RecordId::checks, checks));
                    engine::files::setFaultInjector([](engine::files::FileOp op, const fs::path&) {
                        return op == engine::files::FileOp::write ? ENOSPC : 0;
                    });
                });
                h->step(1);
                ASSERT_TRUE(h->find(game::storagenotice::kName));
                (*h)->timers().cancelAll();
                G().introison = false;
                G().audiomodule = std::make_shared<game::AudioModule>();
                // Refers into the engine that h owns, so it must not be used after h.reset().
                engine::Scenes& scenes = (*h)->scenes();
                if (std::string(road) == "boss") {
                    G().developerboss = 1;
                    scenes.gotoScene("scenes.boss1");
                    // The step comes first here, so the label runs one step behind: "frame 0" is
                    // checked 30 frames after the scene change and "frame 270" after 300. The
                    // notice must still be up then, 301 frames into the start.
                    for (int frame = 0; frame < 300; frame += 30) {
                        h->step(30);
                        expectClearOfNames(*h, kBossHud, "boss, frame " + std::to_string(frame));
                    }
                } else {
                    // Level select has to stay last, since level1 is looked up and tapped on it
                    // right after the loop.
                    for (const char* menu : {"scenes.menu", "scenes.heroes", "scenes.itemsbrek", "scenes.settings",
                                             "scenes.levelselect"}) {
                        scenes.gotoScene(menu);
                        h->step(12);
                        std::vector<engine::ObjectRef> buttons;
                        if (auto current = scenes.current())
                            for (const auto& k : current->view().children()) collectButtons(k, buttons);
                        // With no current scene or no button found the list is empty, and the
                        // check below would compare nothing and pass.
                        EXPECT_FALSE(buttons.empty()) << menu;
                        expectClearOf(*h, buttons, menu);
                    }
                    auto level1 = h->find("level1");
                    ASSERT_TRUE(level1);
                    const engine::Vec2 at = engine::Harness::centreOf(*level1);
                    h->tap(at.x, at.y);
                    ASSERT_TRUE(h->runUntil([&] { return scenes.currentName() == "scenes.game"; }, 60));
                    // Here the check comes before the step, so "frame 0" is the moment the run
                    // becomes the current scene, with its HUD still fading in, and the last check
                    // is at 210.
                    for (int frame = 0; frame < 240; frame += 30) {
                        expectClearOfNames(*h, kRunHud, "run, frame " + std::to_string(frame));
                        h->step(30);
                    }
                }
                // Boss pictures are taken on every shape, run pictures only on the 2400 wide one:
                // four per language, eight in all, named like
                // storage-notice-greek-boss-960x640.png. The road in the name keeps them apart
                // from the first test's pictures.
                if (road == std::string("boss") || shape.width == 2400) {
                    const fs::path shot = fs::path(ZINNOA_TEST_OUTPUT_DIR) /
                                          ("storage-notice-" + std::string(language == 1 ? "greek-" : "english-") +
                                           (road == std::string("boss") ? "boss-" : "run-") +
                                           std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png");
                    EXPECT_TRUE(h->screenshot(shot));
                }
                engine::files::setFaultInjector(nullptr);
                h.reset();
                G().audiomodule.reset();
                std::error_code ec;
                fs::remove_all(folder, ec);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    launch::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit status, nonzero when a test failed, so it has to be returned.
    return RUN_ALL_TESTS();
}
