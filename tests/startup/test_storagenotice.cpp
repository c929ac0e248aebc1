// The storage notice: a start on a full disk tells the player, in the chosen language and on
// every screen shape, that progress cannot be saved, once, and play goes on: level select still
// starts the picked level.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/files.h"
#include "engine/scenes.h"
#include "engine/text.h"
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
        EXPECT_FALSE(h->find(game::storagenotice::kName));
        engine::files::setFaultInjector(nullptr);
        h.reset();
        G().audiomodule.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

}  // namespace

int main(int argc, char** argv) {
    launch::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
