// The language and difficulty screens, entered the way every start enters them: through the
// start-up's splash. The story intro and the settings screen are stand-ins here.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "../startup/launch.h"
#include "engine/dialogs.h"
#include "engine/files.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "data/recordfields.h"
#include "scenes/howhard.h"
#include "scenes/languagez.h"
#include "texts/texts.h"

namespace {

namespace fs = std::filesystem;
namespace data = game::data;
using game::G;

constexpr const char* kIntro = "scenes.intro";
constexpr const char* kSettings = "scenes.settings";

struct Case {
    const char* what;
    int stored;              // languagechosen before the start
    bool fromSettings;       // sendfromsettings as the screen opens
    const char* tap;         // the flag tapped, or nullptr
    int expectStored;        // languagechosen afterwards
    const char* expectNext;  // the scene the road ends in
};

class LanguageScreen : public ::testing::TestWithParam<Case> {};

std::string checksFileText(engine::Harness& h) {
    return engine::files::readText(h.documents() / data::fileName(data::RecordId::checks))
        .value_or("<missing>");
}

bool splashRectangleStillBelow(engine::Harness& h) {
    return G().splashMainPic2 && !G().splashMainPic2->removed() &&
           G().splashMainPic2->parent() == &h->belowLayer();
}

TEST_P(LanguageScreen, TakesTheRoadItsStateAsksFor) {
    const Case& c = GetParam();
    auto h = launch::startGame({}, 960, 640, [&](engine::Harness& harness) {
        harness->scenes().define<launch::StandInScene>(kIntro);
        harness->scenes().define<launch::StandInScene>(kSettings);
        if (c.stored != 0) {
            data::Record checks = data::defaultRecord(data::RecordId::checks);
            checks["languagechosen"] = c.stored;
            ASSERT_TRUE(data::write(data::RecordId::checks, checks));
        }
    });
    engine::Scenes& scenes = (*h)->scenes();
    // The splash has asked for the language screen; the settings screen would have set the flag
    // before asking.
    ASSERT_TRUE(h->runUntil([&] { return scenes.busy(); }, 300));
    G().sendfromsettings = c.fromSettings;
    ASSERT_TRUE(h->runUntil([&] { return scenes.currentName() == game::LanguageScene::kName; }, 5));
    const std::string before = checksFileText(*h);

    if (c.tap) {
        h->step(30);
        EXPECT_EQ(scenes.currentName(), game::LanguageScene::kName) << "it waits for a flag";
        EXPECT_TRUE(splashRectangleStillBelow(*h));
        if (c.stored == 0) {
            const fs::path out = fs::path(ZINNOA_TEST_OUTPUT_DIR) / "language-screen.png";
            fs::create_directories(out.parent_path());
            EXPECT_TRUE(h->screenshot(out));
        }
        auto flag = h->find(c.tap);
        ASSERT_TRUE(flag);
        engine::Vec2 at = engine::Harness::centreOf(*flag);
        h->tap(at.x, at.y);
        data::flushStores();
        EXPECT_NE(checksFileText(*h), before) << "a choice is stored, also the one already stored";
    }

    // The next screen: the difficulty screen fades to the intro in 200 ms; settings at once.
    bool sawDifficulty = false, fadedToIntro = false;
    ASSERT_TRUE(h->runUntil(
        [&] {
            if (scenes.currentName() == game::HowHardScene::kName) {
                sawDifficulty = true;
                EXPECT_TRUE(splashRectangleStillBelow(*h));
            }
            if (scenes.currentName() == kIntro && scenes.effectRunning()) fadedToIntro = true;
            return scenes.currentName() == c.expectNext && !scenes.busy();
        },
        60))
        << "ended in " << scenes.currentName();
    const bool viaIntro = std::string(c.expectNext) == kIntro;
    EXPECT_EQ(sawDifficulty, viaIntro);
    EXPECT_EQ(fadedToIntro, viaIntro);
    EXPECT_EQ(scenes.loaded(c.expectNext)->sceneName(), c.expectNext);
    EXPECT_FALSE((*h)->modules().isLoaded(game::LanguageScene::kName)) << "it removes itself";
    EXPECT_FALSE((*h)->modules().isLoaded(game::HowHardScene::kName));
    EXPECT_FALSE(G().sendfromsettings);

    data::Record checks = data::read(data::RecordId::checks);
    EXPECT_EQ(checks["languagechosen"], c.expectStored);
    EXPECT_EQ(checks["howhard"], 0) << "the difficulty screen writes nothing";
    if (!c.tap) {
        EXPECT_EQ(checksFileText(*h), before) << "passing through writes nothing";
    }
    // Whoever loads now picks the table of the stored language.
    EXPECT_EQ(game::texts::pickTable((*h)->modules())->moduleName(),
              c.expectStored == 1 ? game::texts::kGreekModule : game::texts::kEnglishModule);
}

INSTANTIATE_TEST_SUITE_P(Roads, LanguageScreen,
                         ::testing::Values(Case{"FirstStartGreek", 0, false, "greek", 1, kIntro},
                                           Case{"FirstStartEnglish", 0, false, "english", 2, kIntro},
                                           Case{"LaterStartPassesAtOnce", 2, false, nullptr, 2, kIntro},
                                           Case{"FromSettingsEnglish", 1, true, "english", 2, kSettings},
                                           Case{"FromSettingsSameLanguage", 1, true, "greek", 1, kSettings}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.what); });

// A first start on a documents folder that refuses every write (read-only, or full): the choice
// cannot be stored, yet the session plays on in the chosen language from memory, as every other
// value does, and the storage notice, shown in English before any choice, is told again in it.
TEST(LanguageFlags, AChoiceThatCannotBeStoredStillPlaysInItsLanguage) {
    struct Refusal {
        const char* what;
        int error;
        const char* shot;
    };
    for (const Refusal& r : {Refusal{"read-only", EROFS, "language-greek-read-only-folder.png"},
                             Refusal{"full", ENOSPC, "language-greek-full-folder.png"}}) {
        SCOPED_TRACE(r.what);
        auto h = launch::startGame({}, 960, 640, [&](engine::Harness&) {
            engine::files::setFaultInjector([error = r.error](engine::files::FileOp op, const fs::path&) {
                return op == engine::files::FileOp::write ? error : 0;
            });
        });
        engine::Scenes& scenes = (*h)->scenes();
        auto title = [&] {
            auto t = std::dynamic_pointer_cast<engine::Text>(h->find("storageNoticeTitle"));
            return t ? t->text() : std::string("<no notice>");
        };
        ASSERT_TRUE(h->runUntil([&] { return scenes.currentName() == game::LanguageScene::kName; }, 300));
        h->step(10);
        EXPECT_EQ(title(), "Your progress cannot be saved") << "no language is chosen yet";

        auto greek = h->find("greek");
        ASSERT_TRUE(greek);
        const engine::Vec2 at = engine::Harness::centreOf(*greek);
        h->tap(at.x, at.y);
        h->step(2);
        data::flushStores();
        EXPECT_FALSE(fs::exists(h->documents() / data::fileName(data::RecordId::checks))) << "nothing is stored";
        EXPECT_EQ(data::wholeField(data::RecordId::checks, data::read(data::RecordId::checks), "languagechosen"),
                  game::LanguageScene::kGreek);
        EXPECT_EQ(title(), "Η πρόοδός σου δεν μπορεί να αποθηκευτεί");
        // The intro and every screen after it load the Greek table.
        ASSERT_TRUE(h->runUntil([&] { return scenes.currentName() == kIntro && !scenes.busy(); }, 120));
        EXPECT_EQ(game::texts::pickTable((*h)->modules())->moduleName(), game::texts::kGreekModule);
        h->step(60);
        EXPECT_EQ(title(), "Η πρόοδός σου δεν μπορεί να αποθηκευτεί");
        const fs::path out = fs::path(ZINNOA_TEST_OUTPUT_DIR) / r.shot;
        fs::create_directories(out.parent_path());
        EXPECT_TRUE(h->screenshot(out));
        engine::files::setFaultInjector(nullptr);
    }
}

// The flags as drawn: images, labels and their places.
TEST(LanguageFlags, StandWhereTheyShouldWithTheirLabels) {
    auto h = launch::startGame();
    ASSERT_TRUE(h->runUntil([&] { return (*h)->scenes().currentName() == game::LanguageScene::kName; }, 300));
    struct Flag {
        const char* id;
        const char* image;
        const char* label;
        double x;
    };
    const Flag flags[] = {{"greek", "graphics/flags/greeceflag.png", "ΕΛΛΗΝΙΚΑ", 480 - 220},
                          {"english", "graphics/flags/englandflag.png", "ENGLISH", 480 + 220}};
    for (const Flag& f : flags) {
        auto b = std::dynamic_pointer_cast<engine::Button>(h->find(f.id));
        ASSERT_TRUE(b) << f.id;
        EXPECT_EQ(b->options().defaultFile, f.image);
        EXPECT_EQ(b->label(), f.label);
        EXPECT_EQ(b->options().font, "fonts/Roboto-BoldItalic");
        EXPECT_EQ(b->options().fontSize, 38);
        EXPECT_EQ(b->options().labelYOffset, 155);
        EXPECT_EQ(b->width(), 400);
        EXPECT_EQ(b->height(), 267);
        EXPECT_EQ(b->x(), f.x);
        EXPECT_EQ(b->y(), 320);
    }
    // A touch that leaves the flag before it is lifted chooses nothing.
    const std::string before = checksFileText(*h);
    auto greek = h->find("greek");
    engine::Vec2 at = engine::Harness::centreOf(*greek);
    h->touch(engine::TouchPhase::Began, at.x, at.y);
    h->touch(engine::TouchPhase::Ended, at.x, 620);
    h->step(5);
    EXPECT_EQ(checksFileText(*h), before);
    EXPECT_EQ((*h)->scenes().currentName(), game::LanguageScene::kName);
}

// The key handler lives beyond the splash: back on the language screen asks as well, and "No"
// leaves the screen waiting for its flag.
TEST(LanguageFlags, BackAsksToLeaveAndNoKeepsTheScreen) {
    auto h = launch::startGame();
    ASSERT_TRUE(h->runUntil([&] { return (*h)->scenes().currentName() == game::LanguageScene::kName; }, 300));
    h->step(10);
    h->keyPress("back");
    ASSERT_EQ(engine::dialogs::openAlerts(), 1u);
    auto no = std::dynamic_pointer_cast<engine::Button>(h->find("alert.button2"));
    ASSERT_TRUE(no);
    EXPECT_EQ(no->label(), "No");
    engine::Vec2 at = engine::Harness::centreOf(*no);
    h->tap(at.x, at.y);
    h->step(5);
    EXPECT_EQ(engine::dialogs::openAlerts(), 0u);
    EXPECT_FALSE((*h)->quitRequested());
    EXPECT_EQ((*h)->scenes().currentName(), game::LanguageScene::kName);
}

}  // namespace

int main(int argc, char** argv) {
    launch::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
