// The level editor headless: the column and its two modes, placing from each catalogue, dragging,
// scrolling, the level text, SAVE (and a failed one), LOAD of the stored level, and REMOVE.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "engine/widgets.h"
#include "data/records.h"
#include "gamefixture.h"
#include "globals.h"
#include "levelformat/levelcache.h"
#include "levelformat/levelcheck.h"
#include "levelformat/levelfile.h"
#include "levelmakerscripts/catalogue.h"
#include "levelmakerscripts/editorkinds.h"
#include "levelmakerscripts/loadlevel.h"
#include "registry.h"
#include "scenes/levelmaker.h"
#include "startup.h"
#include "libraries/props.h"

namespace {

namespace fs = std::filesystem;
namespace levels = game::levels;
using game::G;
using game::editor::Kind;

constexpr const char* kFlag = "graphics/levelsgfx/flags/flag.png";
constexpr const char* kCrate = "graphics/levelsgfx/forest/crate.png";
constexpr const char* kCoin = "graphics/levelsgfx/collectables/coin.png";
constexpr const char* kStar = "graphics/levelsgfx/collectables/star.png";

// The stored level LOAD takes: one of nearly everything, some stored otherwise than the editor
// writes (a "pushable" block, a star typed "coin", a bird at -0.7), one left of the origin.
const char* kStoredLevel =
    "--[[begin always]]local M = {} M = { {blocks = {"
    "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'pushable',position ={ 300 , 512 },},"
    "{filename = 'graphics/levelsgfx/forest/5x2blocks.png',type = 'plain',position ={ -57.173309326171875 , "
    "520 },},"
    "},coins = {"
    "{filename = 'graphics/levelsgfx/collectables/coin.png',type = 'coin',position ={ 600 , 300 },},"
    "{filename = 'graphics/levelsgfx/collectables/star.png',type = 'coin',position ={ 700 , 300 },},"
    "{filename = 'graphics/levelsgfx/collectables/heart.png',type = 'heart',position ={ 800 , 300 },},"
    "{filename = 'graphics/levelsgfx/collectables/throwed.png',type = 'thrower',position ={ 900 , 300 },},"
    "}, spikes = {"
    "{filename = 'graphics/levelsgfx/traps/roundtrap.png',type = 'roundtrap',position ={ 1100 , 512 },},"
    "},enviroment = {"
    "{filename = 'graphics/levelsgfx/enviroment/junglegrass.png',type = 'enviroment',position ={ 1200 , 515 "
    "},},"
    "}, enemies = {"
    "{filename = 'graphics/spritesheets/enemies/bird.png',type = 'enemybee',position ={ 1300 , 320 "
    "},allowedMovement = 90,speed = -0.7},"
    "{filename = 'graphics/spritesheets/enemies/boar.png',type = 'boar',position ={ 1500 , 512 "
    "},allowedMovement = 180,speed = -2.4},"
    "}, flags = {"
    "{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ 2000 , 516.26666259766 },},"
    "{filename = 'graphics/levelsgfx/flags/collisionsensor.png',type = 'collsensor',position ={ 2100 , 512 "
    "},},"
    "}, }} --[[end always]]M.screenBounds = {0,20000} return M";

// An item to put somewhere in the world: placed from its catalogue, then dragged there.
struct Spot {
    Kind kind;
    const char* path;
    double x, y;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class Editor : public ::testing::Test {
protected:
    void SetUp() override { freshStart(); }
    void TearDown() override {
        game::LevelMakerScene::setFileWriter(nullptr);
        game_.stop();
    }
    // A new start of the game, with a new documents folder, on a screen of this size.
    void freshStart(int width = 960, int height = 640) {
        gametest::Options o = gametest::Options::bare();
        o.windowWidth = width;
        o.windowHeight = height;
        o.screenGlobals = true;
        o.captureLog = true;
        o.registrations = gametest::Options::defaultRegistrations();
        o.standIns = {"scenes.menu"};
        o.standInsLeave = true;
        game_.start(o);
    }
    // The language the editor's notices speak: 1 Greek, 2 English.
    void setLanguage(int languagechosen) {
        game::data::Record checks = game::data::read(game::data::RecordId::checks);
        checks["languagechosen"] = languagechosen;
        ASSERT_TRUE(game::data::write(game::data::RecordId::checks, checks));
    }

    // The stored level, for a test that loads it, goes in before the editor's first visit.
    void storeLevel(const std::string& text) {
        writeFile(h->documents() / "createdlevels" / "levelcreated", text);
    }
    void enter() {
        h->engine().scenes().gotoScene(game::LevelMakerScene::kName);
        h->step(2);
        ASSERT_TRUE(editor());
    }
    void leave() {
        tapObject(*editor()->menuButton());
        h->step(30);
        ASSERT_EQ(h->engine().scenes().currentName(), "scenes.menu");
    }
    std::string notice() {
        auto n = editor()->notice();
        return n ? n->text() : "(no notice)";
    }
    std::shared_ptr<game::LevelMakerScene> editor() {
        return std::dynamic_pointer_cast<game::LevelMakerScene>(
            h->engine().scenes().loaded(game::LevelMakerScene::kName));
    }
    void tapObject(const engine::DisplayObject& obj) {
        const engine::Vec2 p = engine::Harness::centreOf(obj);
        h->tap(p.x, p.y);
    }
    void press(const std::string& id) {
        auto b = editor()->columnButton(id);
        ASSERT_TRUE(b) << id;
        tapObject(*b);
    }
    // Opens the kind's catalogue and taps the thumbnail of `path`.
    void place(Kind kind, const std::string& path) {
        press(game::editor::info(kind).buttonId);
        for (const auto& t : editor()->editorState()->catalogueThumbnails) {
            if (t->id == path) {
                tapObject(*t);
                return;
            }
        }
        FAIL() << "no thumbnail for " << path;
    }
    // Places the item and drags it to its spot.
    void placeAt(const Spot& s) {
        place(s.kind, s.path);
        auto item = last(s.kind);
        ASSERT_TRUE(item) << s.path;
        dragItem(*item, s.x - item->x(), s.y - item->y());
        EXPECT_EQ(item->x(), s.x) << s.path;
        EXPECT_EQ(item->y(), s.y) << s.path;
    }
    engine::ObjectRef last(Kind kind) {
        auto& placed = editor()->editorState()->of(kind).placed;
        return placed.empty() ? nullptr : placed.back();
    }
    // Drags an item by (dx, dy) from a point inside it.
    void dragItem(const engine::DisplayObject& item, double dx, double dy) {
        const engine::Vec2 p = engine::Harness::centreOf(item);
        h->drag(p.x, p.y, p.x + dx, p.y + dy, 4);
    }
    // Scrolls the world with a finger on an empty part of it.
    void scrollBy(double dx) { h->drag(700, 150, 700 + dx, 150, 8); }
    // The kind's placed items still in the world, each in the slot of its entry number.
    std::vector<engine::ObjectRef> onScreen(Kind kind) {
        std::vector<engine::ObjectRef> out;
        const auto& placed = editor()->editorState()->of(kind).placed;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i]) continue;
            EXPECT_FALSE(placed[i]->removed());
            EXPECT_EQ(placed[i]->getNum(game::prop::numberI), static_cast<double>(i + 1));
            out.push_back(placed[i]);
        }
        return out;
    }
    levels::Level readBack() {
        const std::string& text = editor()->editorState()->levelData();
        levels::ReadResult r = levels::readLevelText(text);
        EXPECT_TRUE(r.ok()) << r.error.describe() << "\n" << text;
        return r.ok() ? *r.level : levels::Level{};
    }

    gametest::GameFixture game_;
    std::unique_ptr<engine::Harness>& h = game_.h;
    std::vector<std::string>& logLines = game_.log;
};

TEST_F(Editor, TheColumnStandsAtTheLeftWithRemoveOverItsCaption) {
    enter();
    struct Row {
        const char* id;
        const char* label;
        double y, height;
    };
    const Row rows[] = {{"createlevel", "SAVE", 40, 50},
                        {"loadlevel", "LOAD", 100, 45},
                        {"positionscenegroup", "REPOSITION", 155, 45},
                        {"showblocks", "BLOCKS", 210, 45},
                        {"showenviroment", "ENVIROMENT", 265, 45},
                        {"showcoins", "COLLECTABLES", 320, 45},
                        {"showspikes", "TRAPS", 375, 45},
                        {"showenemies", "ENEMIES", 430, 45},
                        {"showflags", "FLAGS", 485, 45},
                        {"saveloadremove", "SAVE / LOAD TO\n ENABLE REMOVE", 540, 45},
                        {"removeanitem", "REMOVE", 540, 45}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto b = editor()->columnButton(r.id);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->label(), r.label);
        EXPECT_DOUBLE_EQ(b->x(), 100);
        EXPECT_DOUBLE_EQ(b->y(), r.y);
        EXPECT_DOUBLE_EQ(b->width(), 150);
        EXPECT_DOUBLE_EQ(b->height(), r.height);
    }
    auto remove = editor()->columnButton("removeanitem");
    auto hits = h->engine().input().hitTest(100, 540);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().get(), remove.get()) << "REMOVE covers the caption";
    EXPECT_EQ(editor()->menuButton()->x(), 900);
    EXPECT_EQ(editor()->menuButton()->y(), 610);
    EXPECT_EQ(editor()->menuButton()->label(), "Menu");
    // Back to front: the background and grid, the items, the floor (which covers low items).
    const auto& layers = editor()->view().children();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0], editor()->backLayer());
    EXPECT_EQ(layers[1], editor()->itemsGroup());
    EXPECT_EQ(layers[2], editor()->frontLayer());
    EXPECT_EQ(editor()->frontLayer()->numChildren(), 24u);

    // A catalogue hides REMOVE for the rest of the visit, LOAD and SAVE included.
    place(Kind::flags, kFlag);
    press("loadlevel");
    press("createlevel");
    EXPECT_FALSE(editor()->columnButton("removeanitem")->isVisible);
    EXPECT_EQ(h->engine().input().hitTest(100, 540).front().get(),
              editor()->columnButton("saveloadremove").get());
    // The next visit starts with it shown, and with empty lists.
    const auto visit = editor()->editorState();
    tapObject(*editor()->menuButton());
    h->step(30);
    EXPECT_EQ(h->engine().scenes().currentName(), "scenes.menu");
    EXPECT_FALSE(visit->createLevelButton) << "the column went with the editor";
    enter();
    EXPECT_TRUE(editor()->columnButton("removeanitem")->isVisible);
    const game::editor::KindState& flags = editor()->editorState()->of(Kind::flags);
    EXPECT_TRUE(flags.placed.empty());
    EXPECT_EQ(flags.listCounter, 1);
    EXPECT_EQ(flags.joined, "");
}

// The level text outlives the visit that built it, while the rest of the editor starts afresh:
// SAVE in the next visit still waits for a change of that visit and leaves the stored level alone.
TEST_F(Editor, TheLevelTextIsKeptBetweenVisitsAndSaveWaitsForTheVisitsOwnChange) {
    enter();
    place(Kind::flags, kFlag);
    const std::string text = editor()->editorState()->levelData();
    ASSERT_NE(text.find("flag.png"), std::string::npos);
    leave();
    enter();
    const game::editor::EditorState& state = *editor()->editorState();
    EXPECT_EQ(state.levelData(), text);
    EXPECT_FALSE(state.levelDataThisVisit);
    EXPECT_TRUE(state.of(Kind::flags).placed.empty());
    press("createlevel");
    EXPECT_FALSE(fs::exists(game::LevelMakerScene::saveFile()));
    EXPECT_EQ(notice(), "Not saved: nothing has been placed, moved or loaded yet.");
    // A new start of the game begins without one.
    freshStart();
    enter();
    EXPECT_EQ(editor()->editorState()->levelData(), "");
}

TEST_F(Editor, ATappedThumbnailPlacesItsItemInTheMiddleOfTheView) {
    struct Case {
        Kind kind;
        const char* path;
        double anchorY, scale, rotation;
        const char* entry;  // at (480, 320)
        const char* textBegins;
    };
    const Case cases[] = {
        {Kind::blocks, kCrate, 1, 1, 0,
         "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'plain',position ={ 480 , 320 },},",
         "--[[begin always]]M = {} M = { {blocks = {{"},
        {Kind::collectables, "graphics/levelsgfx/collectables/throwed.png", 0.5, 0.5, 0,
         "{filename = 'graphics/levelsgfx/collectables/throwed.png',type = 'thrower',position ={ 480 , 320 "
         "},},",
         "--[[begin always]]M = {}"},
        {Kind::traps, "graphics/levelsgfx/traps/spikegear.png", 1, 1, 0,
         "{filename = 'graphics/levelsgfx/traps/spikegear.png',type = 'spikegear',position ={ 480 , 320 },},",
         "--[[begin always]]M = {}"},
        {Kind::scenery, "graphics/levelsgfx/enviroment/junglegrass.png", 1, 1, 0,
         "{filename = 'graphics/levelsgfx/enviroment/junglegrass.png',type = 'enviroment',position ={ 480 , "
         "320 },},",
         "--[[begin always]]M = {}"},
        {Kind::flags, "graphics/levelsgfx/flags/collisionsensor.png", 1, 1, 0,
         "{filename = 'graphics/levelsgfx/flags/collisionsensor.png',type = 'collsensor',position ={ 480 , "
         "320 },},",
         "local M = {}"},
        {Kind::enemies, "graphics/spritesheets/enemies/bird.png", 1, 0.2, 90,
         "{filename = 'graphics/spritesheets/enemies/bird.png',type = 'enemybee',position ={ 480 , 320 "
         "},allowedMovement = 180,speed = -2.2},",
         "local M = {}"},
        {Kind::enemies, "graphics/spritesheets/enemies/turtle.png", 1, 0.2, 0,
         "{filename = 'graphics/spritesheets/enemies/turtle.png',type = 'mouse',position ={ 480 , 320 "
         "},allowedMovement = 180,speed = -0.7},",
         "local M = {}"},
        {Kind::enemies, "graphics/spritesheets/enemies/boar.png", 1, 0.1, 0,
         "{filename = 'graphics/spritesheets/enemies/boar.png',type = 'boar',position ={ 480 , 320 "
         "},allowedMovement = 180,speed = -2.4},",
         "local M = {}"},
    };
    enter();
    const game::editor::EditorState& state = *editor()->editorState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const game::editor::KindState& st = state.of(c.kind);
        const int number = st.entryCounter;
        place(c.kind, c.path);
        EXPECT_TRUE(state.slideactive);
        EXPECT_EQ(state.createLevelButton->alpha, 1.0f);
        EXPECT_TRUE(state.catalogueThumbnails.empty());
        auto item = last(c.kind);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->parent(), editor()->itemsGroup().get());
        EXPECT_EQ(item->id, c.path);
        EXPECT_EQ(item->getNum(game::prop::numberI), number);
        EXPECT_EQ(item->x(), 480);
        EXPECT_EQ(item->y(), 320);
        EXPECT_EQ(item->anchorY, c.anchorY);
        EXPECT_EQ(item->xScale, c.scale);
        EXPECT_EQ(item->rotation, c.rotation);
        EXPECT_EQ(st.entries.at(number - 1), c.entry);
        EXPECT_EQ(st.entryCounter, number + 1);
        EXPECT_EQ(st.listCounter, number + 1);
        EXPECT_EQ(state.levelData().rfind(c.textBegins, 0), 0u) << state.levelData();
        // Out of the way of the next one.
        dragItem(*item, 0, -120);
        EXPECT_EQ(item->y(), 200);
    }
    // Scenery writes its blank before "enviroment"; a later drag writes the form without it.
    enter();
    place(Kind::scenery, "graphics/levelsgfx/enviroment/treeone.png");
    EXPECT_NE(state.levelData().find("}, enviroment = {"), std::string::npos);
    dragItem(*last(Kind::scenery), 10, 0);
    EXPECT_NE(state.levelData().find("},enviroment = {"), std::string::npos);
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]local M = {}", 0), 0u);
}

TEST_F(Editor, AScrolledViewPlacesTheNextItemWhereTheScreenShowsItsMiddle) {
    enter();
    const game::editor::EditorState& state = *editor()->editorState();
    scrollBy(-1000);
    EXPECT_EQ(editor()->view().x(), -1000);
    EXPECT_EQ(state.spawnitemposition, -1000);
    place(Kind::collectables, kCoin);
    auto coin = last(Kind::collectables);
    EXPECT_EQ(coin->x(), 480 + 1000);
    EXPECT_EQ(coin->y(), 320);
    EXPECT_EQ(coin->xScale, 0.5);
    EXPECT_EQ(
        state.of(Kind::collectables).entries.at(0),
        "{filename = 'graphics/levelsgfx/collectables/coin.png',type = 'coin',position ={ 1480 , 320 },},");
    EXPECT_NEAR(engine::Harness::centreOf(*coin).x, 480, 1e-9) << "on screen: the middle";

    // A finger that moves only up and down leaves the view where it was.
    h->drag(700, 150, 700, 400, 4);
    EXPECT_EQ(editor()->view().x(), -1000);
    EXPECT_EQ(editor()->view().y(), 0);
    // A scroll that comes back to where it began leaves it there too, and places items there.
    h->touch(engine::TouchPhase::Began, 700, 150);
    h->touch(engine::TouchPhase::Moved, 600, 150);
    h->touch(engine::TouchPhase::Moved, 700, 150);
    h->touch(engine::TouchPhase::Ended, 700, 150);
    EXPECT_EQ(editor()->view().x(), -1000);
    EXPECT_EQ(state.spawnitemposition, -1000);

    // REPOSITION shows the start of the world again but leaves spawnitemposition: until the next
    // scroll an item lands at the same world x as just before, now off the screen.
    press("positionscenegroup");
    EXPECT_EQ(editor()->view().x(), 0);
    EXPECT_EQ(editor()->view().y(), 0);
    EXPECT_EQ(state.spawnitemposition, -1000);
    place(Kind::collectables, kCoin);
    EXPECT_EQ(last(Kind::collectables)->x(), 480 + 1000);
    EXPECT_EQ(engine::Harness::centreOf(*last(Kind::collectables)).x, 1480);
    // The next scroll sets it afresh.
    scrollBy(-200);
    EXPECT_EQ(state.spawnitemposition, -200);
    place(Kind::collectables, kCoin);
    EXPECT_EQ(last(Kind::collectables)->x(), 680);
}

TEST_F(Editor, OneFingerScrollsTheWorldWhileAnotherDragsAnItem) {
    enter();
    place(Kind::blocks, kCrate);  // 448..512 by 256..320 on the screen
    auto crate = last(Kind::blocks);
    h->touch(engine::TouchPhase::Began, 480, 300, 1);
    h->touch(engine::TouchPhase::Began, 700, 150, 2);
    h->touch(engine::TouchPhase::Moved, 500, 280, 1);
    h->touch(engine::TouchPhase::Moved, 600, 150, 2);
    h->touch(engine::TouchPhase::Ended, 500, 280, 1);
    h->touch(engine::TouchPhase::Ended, 600, 150, 2);
    EXPECT_EQ(editor()->view().x(), -100);
    EXPECT_EQ(editor()->editorState()->spawnitemposition, -100);
    EXPECT_EQ(crate->x(), 500);
    EXPECT_EQ(crate->y(), 300);
    EXPECT_EQ(editor()->editorState()->of(Kind::blocks).entries[0],
              "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'plain',position ={ 500 , 300 },},");
}

TEST_F(Editor, DraggingRewritesOnlyTheDraggedEntryAndKeepsEntryOrder) {
    enter();
    place(Kind::blocks, kCrate);
    dragItem(*last(Kind::blocks), -300, 0);
    place(Kind::blocks, kCrate);
    place(Kind::blocks, kCrate);
    dragItem(*last(Kind::blocks), 300, 0);
    const game::editor::EditorState& state = *editor()->editorState();
    const game::editor::KindState& blocks = state.of(Kind::blocks);
    ASSERT_EQ(blocks.placed.size(), 3u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(blocks.placed[i - 1]->getNum(game::prop::numberI), i);
    const std::string first = blocks.entries[0], third = blocks.entries[2];
    dragItem(*blocks.placed[1], 0, -100);
    EXPECT_EQ(blocks.entries[0], first);
    EXPECT_EQ(blocks.entries[2], third);
    EXPECT_EQ(blocks.entries[1],
              "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'plain',position ={ 480 , 220 },},");
    // The first dragged last is still written first.
    dragItem(*blocks.placed[0], 0, 10);
    const levels::Level lv = readBack();
    ASSERT_EQ(lv.blocks.size(), 3u);
    EXPECT_EQ(lv.blocks[0].position, (levels::Position{180, 330}));
    EXPECT_EQ(lv.blocks[1].position, (levels::Position{480, 220}));
    EXPECT_EQ(lv.blocks[2].position, (levels::Position{780, 320}));
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]M = {} M = { {blocks = {", 0), 0u);
    // Let go where it began: rewritten, same place.
    h->tap(engine::Harness::centreOf(*blocks.placed[2]).x, engine::Harness::centreOf(*blocks.placed[2]).y);
    EXPECT_EQ(blocks.entries[2], third);
    EXPECT_EQ(state.anyitemNumber, 3);
    EXPECT_EQ(state.anyitemId, kCrate);
    // A fractional drag is written as the display keeps it, in single precision.
    h->drag(780, 300, 780.3, 300, 1);
    EXPECT_EQ(blocks.entries[2],
              "{filename = 'graphics/levelsgfx/forest/crate.png',type = "
              "'plain',position ={ 780.29998779297 , 320 },},");
}

TEST_F(Editor, OneFlagDraggedTo500And320GivesExactlyThisLevelText) {
    enter();
    place(Kind::flags, kFlag);
    dragItem(*last(Kind::flags), 20, 0);
    EXPECT_EQ(editor()->editorState()->levelData(),
              "--[[begin always]]local M = {} M = { {blocks = {},coins = {}, spikes = {},enviroment = {}, "
              "enemies = {}, flags = {{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',"
              "position ={ 500 , 320 },},}, }} --[[end always]]M.screenBounds = {0,20000} return M");
    const levels::Level lv = readBack();
    ASSERT_EQ(lv.flags.size(), 1u);
    EXPECT_EQ(lv.flags[0].filename, kFlag);
    EXPECT_EQ(lv.flags[0].type, "flag");
    EXPECT_EQ(lv.flags[0].position, (levels::Position{500, 320}));
    EXPECT_TRUE(lv.blocks.empty() && lv.coins.empty() && lv.spikes.empty() && lv.enviroment.empty() &&
                lv.enemies.empty());
    EXPECT_EQ(lv.screenBounds[1], 20000);
}

TEST_F(Editor, SaveWritesTheLevelTextWholeAndAFailedSaveLeavesTheFileWhole) {
    enter();
    const game::editor::EditorState& state = *editor()->editorState();
    const fs::path file = game::LevelMakerScene::saveFile();
    // Before the first change of a visit there is nothing to save: the stored level stays.
    press("createlevel");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(notice(), "Not saved: nothing has been placed, moved or loaded yet.");

    place(Kind::blocks, kCrate);
    place(Kind::enemies, "graphics/spritesheets/enemies/snail.png");
    dragItem(*last(Kind::enemies), 150, 0);
    place(Kind::collectables, kStar);
    press("createlevel");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(notice(), "Level saved.");
    EXPECT_EQ(readFile(file), state.levelData()) << "nothing before or after the level text";
    const levels::ReadResult r = levels::readLevelText(readFile(file));
    ASSERT_TRUE(r.ok()) << r.error.describe();
    ASSERT_EQ(r.level->blocks.size(), 1u);
    ASSERT_EQ(r.level->enemies.size(), 1u);
    ASSERT_EQ(r.level->coins.size(), 1u);
    EXPECT_EQ(r.level->enemies[0].type, "shadow");
    EXPECT_EQ(r.level->enemies[0].speed, -2);
    EXPECT_EQ(r.level->enemies[0].allowedMovement, 180);
    EXPECT_EQ(r.level->enemies[0].position, (levels::Position{630, 320}));
    EXPECT_EQ(r.level->coins[0].type, "star");
    // The notice goes after its three seconds: 180 frames of the game's clock from the tap.
    int shownFrames = 0;
    for (; editor()->notice() && shownFrames < 400; ++shownFrames) h->step(1);
    EXPECT_EQ(shownFrames, 180);

    // Saves that cannot write (a read-only or full folder; the tests run as root, whom a
    // read-only folder does not stop, so the writer fails in their place): the earlier file stays
    // whole, the notice says why, one "File error: " line, the editor as it was.
    const std::string saved = readFile(file);
    place(Kind::flags, kFlag);
    const std::string text = state.levelData();
    struct Failure {
        int error;
        const char* notice;
    };
    const Failure failures[] = {
        {EROFS, "Not saved: the documents folder is read-only."},
        {EACCES, "Not saved: the documents folder is read-only."},
        {ENOSPC, "Not saved: the disk is full."},
        {EIO, "Not saved: the level file cannot be written there."},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(std::strerror(f.error));
        game::LevelMakerScene::setFileWriter([&f](const fs::path&, const std::string&, std::string& error) {
            error = std::strerror(f.error);
            return false;
        });
        logLines.clear();
        press("createlevel");
        EXPECT_EQ(readFile(file), saved) << "the earlier level, whole";
        EXPECT_EQ(notice(), f.notice);
        ASSERT_FALSE(logLines.empty());
        EXPECT_EQ(logLines.back(), std::string("File error: ") + std::strerror(f.error));
        EXPECT_EQ(state.levelData(), text);
        EXPECT_EQ(editor()->itemsGroup()->numChildren(), 4u);
        EXPECT_TRUE(state.slideactive);
    }
    game::LevelMakerScene::setFileWriter(nullptr);

    // The real write failing: a folder stands where the file goes. Nothing is left beside it.
    fs::remove(file);
    fs::create_directories(file / "blocked");
    press("createlevel");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(notice(), "Not saved: the level file cannot be written there.");
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no leftovers";
    // Once the way is clear, the same level is saved.
    fs::remove_all(file);
    press("createlevel");
    EXPECT_EQ(readFile(file), text);
    EXPECT_EQ(notice(), "Level saved.");
}

TEST_F(Editor, LoadPlacesTheStoredLevelInTheEditorsTerms) {
    storeLevel(kStoredLevel);
    enter();
    scrollBy(-500);  // the view's scroll does not shift loaded items
    press("loadlevel");
    const game::editor::EditorState& state = *editor()->editorState();
    const game::editor::KindState& blocks = state.of(Kind::blocks);
    const game::editor::KindState& coins = state.of(Kind::collectables);
    const game::editor::KindState& enemies = state.of(Kind::enemies);
    const game::editor::KindState& flags = state.of(Kind::flags);
    ASSERT_EQ(blocks.placed.size(), 2u);
    ASSERT_EQ(coins.placed.size(), 4u);
    ASSERT_EQ(enemies.placed.size(), 2u);
    ASSERT_EQ(flags.placed.size(), 2u);
    EXPECT_EQ(blocks.placed[1]->x(), static_cast<double>(-57.173309326171875f));
    EXPECT_EQ(blocks.placed[0]->x(), 300);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(coins.placed[i - 1]->getNum(game::prop::numberI), i);
    EXPECT_EQ(coins.listCounter, 5);
    EXPECT_EQ(coins.entryCounter, 5);
    EXPECT_EQ(coins.placed[1]->xScale, 0.5);
    EXPECT_EQ(enemies.placed[0]->rotation, 0) << "a loaded bird is not turned";
    EXPECT_EQ(enemies.placed[1]->xScale, 0.2) << "a loaded boar shows at 0.2";
    EXPECT_TRUE(state.removeitemButton->isVisible) << "LOAD changes no button";
    EXPECT_EQ(state.anyitemNumber, 0);

    EXPECT_EQ(blocks.entries[0],
              "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'plain',position ={ 300 , 512 },},");
    EXPECT_EQ(blocks.entries[1],
              "{filename = 'graphics/levelsgfx/forest/5x2blocks.png',type = "
              "'plain',position ={ -57.173309326172 , 520 },},");
    EXPECT_EQ(coins.entries[1],
              "{filename = 'graphics/levelsgfx/collectables/star.png',type = "
              "'star',position ={ 700 , 300 },},");
    EXPECT_EQ(enemies.entries[0],
              "{filename = 'graphics/spritesheets/enemies/bird.png',type = "
              "'enemybee',position ={ 1300 , 320 },allowedMovement = 180,speed = -2},");
    EXPECT_EQ(state.levelData().rfind("local M = {} M = { {blocks = {", 0), 0u) << "enemies come last";

    const levels::Level lv = readBack();
    EXPECT_EQ(lv.blocks[0].type, "plain");
    EXPECT_EQ(lv.coins[3].type, "thrower");
    EXPECT_EQ(lv.enemies[1].speed, -2);
    EXPECT_EQ(lv.flags[1].type, "collsensor");
    EXPECT_EQ(lv.enviroment.size(), 1u);
    EXPECT_EQ(lv.spikes[0].type, "roundtrap");

    // A loaded collectable dragged and let go keeps its own type.
    auto thrower = coins.placed[3];
    const engine::Vec2 p = engine::Harness::centreOf(*thrower);
    h->drag(p.x, p.y, p.x + 10, p.y + 10, 2);
    EXPECT_EQ(thrower->x(), 910);
    EXPECT_EQ(coins.entries[3],
              "{filename = 'graphics/levelsgfx/collectables/throwed.png',"
              "type = 'thrower',position ={ 910 , 310 },},");
    EXPECT_EQ(editor()->view().x(), -500) << "a drag on an item does not scroll";
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]M = {}", 0), 0u);
}

// SAVE, leave, come back, LOAD, SAVE: LOAD reads the level as it is on disk now, so the person's
// items come back and are saved again; on a fresh install (the saved copy holds only what was
// placed) and over an earlier saved level alike. The next start of the game reads it too.
TEST_F(Editor, SaveLeaveComeBackLoadSaveKeepsThePersonsItems) {
    struct Case {
        const char* what;
        bool earlierLevel;
        std::size_t flags, blocks;
    };
    const Case cases[] = {{"a fresh install", false, 1, 0}, {"over an earlier saved level", true, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        if (c.earlierLevel) storeLevel(kStoredLevel);
        enter();
        if (c.earlierLevel) press("loadlevel");
        place(Kind::flags, kFlag);
        dragItem(*last(Kind::flags), 200, 150);
        press("createlevel");
        const std::string saved = readFile(game::LevelMakerScene::saveFile());
        leave();
        enter();
        press("loadlevel");
        EXPECT_EQ(onScreen(Kind::flags).size(), c.flags);
        EXPECT_EQ(onScreen(Kind::blocks).size(), c.blocks);
        const auto flags = onScreen(Kind::flags);
        EXPECT_TRUE(std::any_of(flags.begin(), flags.end(), [](const engine::ObjectRef& f) {
            return f->x() == 680 && f->y() == 470;
        })) << "the flag the person placed";
        press("createlevel");
        const std::string again = readFile(game::LevelMakerScene::saveFile());
        ASSERT_TRUE(levels::readLevelText(saved).ok());
        EXPECT_EQ(*levels::readLevelText(again).level, *levels::readLevelText(saved).level);

        // The next start of the game: LOAD places the same.
        freshStart();
        storeLevel(again);
        enter();
        press("loadlevel");
        EXPECT_EQ(onScreen(Kind::flags).size(), c.flags);
        EXPECT_EQ(readBack(), *levels::readLevelText(again).level);
    }
}

TEST_F(Editor, WithoutASavedCopyLoadPlacesTheShippedLevelAsTheCacheHoldsIt) {
    enter();
    press("loadlevel");
    const levels::LevelLoad shipped = levels::levelCache().require(levels::kCreatedLevelModule);
    auto script =
        h->engine().modules().require<game::editor::LoadLevelScript>(game::editor::LoadLevelScript::kName);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->level(), shipped.level) << "the one value the cache holds";
    if (!shipped) {
        EXPECT_EQ(editor()->itemsGroup()->numChildren(), 0u);
        return;
    }
    const game::editor::EditorState& state = *editor()->editorState();
    EXPECT_EQ(state.of(Kind::blocks).placed.size(), shipped->blocks.size());
    EXPECT_EQ(state.of(Kind::collectables).placed.size(), shipped->coins.size());
    EXPECT_EQ(state.of(Kind::traps).placed.size(), shipped->spikes.size());
    EXPECT_EQ(state.of(Kind::scenery).placed.size(), shipped->enviroment.size());
    EXPECT_EQ(state.of(Kind::flags).placed.size(), shipped->flags.size());
    EXPECT_EQ(state.of(Kind::enemies).placed.size(), shipped->enemies.size());
    const levels::Level lv = readBack();
    ASSERT_EQ(lv.blocks.size(), shipped->blocks.size());
    for (std::size_t i = 0; i < lv.blocks.size(); ++i) {
        EXPECT_EQ(lv.blocks[i].filename, shipped->blocks[i].filename);
        EXPECT_EQ(levels::formatNumber(lv.blocks[i].position.x),
                  levels::formatNumber(game::editor::displayValue(shipped->blocks[i].position.x)));
    }
    fs::create_directories(EDITOR_SCREENSHOTS);
    EXPECT_TRUE(h->screenshot(fs::path(EDITOR_SCREENSHOTS) / "editor-loaded.png"));
}

TEST_F(Editor, LoadOfALevelWithoutEnemiesLeavesTheBeginMarker) {
    storeLevel(
        "local M = {} M = { {blocks = {},coins = {{filename = 'graphics/levelsgfx/traps/spikes.png',"
        "type = 'coin',position ={ 1 , 2 },},}, spikes = {},enviroment = {}, enemies = {}, "
        "flags = {{filename = 'graphics/levelsgfx/flags/flag.png',type = 'whatever',position ={ 10 , 20 "
        "},},}, }} "
        "M.screenBounds = {0,20000} return M");
    enter();
    press("loadlevel");
    const game::editor::EditorState& state = *editor()->editorState();
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]local M = {} M = { {blocks = {", 0), 0u);
    EXPECT_NE(state.levelData().find("type = 'flag'"), std::string::npos);
    // A collectable whose image the collectables do not name is placed and numbered, unwritten.
    ASSERT_EQ(state.of(Kind::collectables).placed.size(), 1u);
    EXPECT_EQ(state.of(Kind::collectables).placed[0]->id, "graphics/levelsgfx/traps/spikes.png");
    EXPECT_EQ(state.of(Kind::collectables).listCounter, 2);
    EXPECT_EQ(state.of(Kind::collectables).entries.at(0), "");
    EXPECT_TRUE(readBack().coins.empty());
}

// However LOADs, SAVEs and placements follow each other, every item stands once on the screen
// and once in the level text: a LOAD puts the stored level in place of the items that stood for
// it (loaded, or on screen at the last SAVE), and what was placed since stays.
TEST_F(Editor, LoadsSavesAndPlacementsInAnyOrderLeaveEveryItemOnce) {
    storeLevel(kStoredLevel);  // two flags among twelve items
    enter();
    struct Step {
        const char* action;
        std::size_t flags;
    };
    const Step steps[] = {
        {"place", 1}, {"load", 3}, {"load", 3},  {"place", 4}, {"load", 4},
        {"save", 4},  {"load", 4}, {"place", 5}, {"load", 5},  {"load", 5},
    };
    int n = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(++n) + ": " + st.action);
        if (std::string(st.action) == "place") {
            place(Kind::flags, kFlag);
            dragItem(*last(Kind::flags), 30.0 * n, -100);
        } else if (std::string(st.action) == "load") {
            press("loadlevel");
        } else {
            press("createlevel");
        }
        EXPECT_EQ(onScreen(Kind::flags).size(), st.flags);
        const levels::Level text = readBack();
        EXPECT_EQ(text.flags.size(), st.flags) << "what the screen shows, SAVE writes";
        std::size_t live = 0, written = 0;
        for (Kind kind : game::editor::kEditorOrder) live += onScreen(kind).size();
        for (levels::ListKind list : levels::kAllLists) written += text.list(list).size();
        EXPECT_EQ(editor()->itemsGroup()->numChildren(), live) << "nothing stale left in the world";
        EXPECT_EQ(written, live);
    }
}

TEST_F(Editor, RemoveTakesOutTheLastTouchedItemOnly) {
    storeLevel(kStoredLevel);
    enter();
    const game::editor::EditorState& state = *editor()->editorState();
    const game::editor::KindState& blocks = state.of(Kind::blocks);
    const game::editor::KindState& coins = state.of(Kind::collectables);
    const game::editor::KindState& enemies = state.of(Kind::enemies);
    const game::editor::KindState& flags = state.of(Kind::flags);
    // Nothing touched yet: nothing changes.
    press("loadlevel");
    const std::string before = state.levelData();
    press("removeanitem");
    EXPECT_EQ(state.levelData(), before);
    EXPECT_EQ(editor()->itemsGroup()->numChildren(), 12u);

    auto star = coins.placed[1];
    tapObject(*star);
    EXPECT_EQ(state.anyitemNumber, 2);
    EXPECT_EQ(state.anyitemId, kStar);
    press("removeanitem");
    EXPECT_TRUE(star->removed());
    EXPECT_FALSE(coins.placed[1]);
    EXPECT_EQ(coins.entries[1], "");
    EXPECT_EQ(coins.joined, coins.entries[0] + coins.entries[2] + coins.entries[3]);
    EXPECT_NE(coins.joined.find("'heart'"), std::string::npos);
    EXPECT_NE(coins.joined.find("'thrower'"), std::string::npos);
    EXPECT_EQ(state.levelData().rfind("local M = {} M = { {blocks = {", 0), 0u);
    EXPECT_NE(state.levelData().find("}, }} M.screenBounds = {0,20000} return M"), std::string::npos);
    EXPECT_NE(state.levelData().find("}, enviroment = {"), std::string::npos);
    const std::string once = state.levelData();
    press("removeanitem");
    EXPECT_EQ(state.levelData(), once) << "a second REMOVE removes nothing more";
    EXPECT_EQ(editor()->itemsGroup()->numChildren(), 11u);

    // Another enemy and the sensor keep their entries when the bird and the flag go.
    const std::string boar = enemies.entries[1];
    ASSERT_EQ(boar,
              "{filename = 'graphics/spritesheets/enemies/boar.png',type = 'boar',position ={ 1500 , "
              "512 },allowedMovement = 180,speed = -2},");
    tapObject(*enemies.placed[0]);
    press("removeanitem");
    EXPECT_TRUE(enemies.placed[1] && !enemies.placed[1]->removed());
    EXPECT_EQ(enemies.entries[0], "");
    EXPECT_EQ(enemies.entries[1], boar) << "type, allowedMovement and speed as they were";
    EXPECT_EQ(enemies.joined, boar);
    tapObject(*flags.placed[0]);
    press("removeanitem");
    EXPECT_EQ(flags.entries[0], "");
    EXPECT_NE(flags.entries[1].find("'collsensor'"), std::string::npos);
    // A block's removal writes the form with every switch on.
    tapObject(*blocks.placed[0]);
    press("removeanitem");
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]local M = {}", 0), 0u);
    EXPECT_NE(state.levelData().find("}, enviroment = {"), std::string::npos);
    EXPECT_NE(state.levelData().find("--[[end always]]M.screenBounds"), std::string::npos);

    // A drag of another collectable joins without the removed one; a fresh one takes slot 5.
    dragItem(*coins.placed[0], 5, 0);
    EXPECT_EQ(readBack().coins.size(), 3u);
    place(Kind::collectables, kCoin);
    EXPECT_EQ(last(Kind::collectables)->getNum(game::prop::numberI), 5);
    EXPECT_EQ(coins.placed.size(), 5u);
    EXPECT_EQ(readBack().coins.size(), 4u);
    // Each item keeps the handler it was given, though the catalogue has defined its handler anew.
    dragItem(*coins.placed[0], 5, 0);
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]M = {}", 0), 0u) << "a loaded coin's drag";
    dragItem(*last(Kind::collectables), 0, 50);
    EXPECT_EQ(state.levelData().rfind("--[[begin always]]local M = {}", 0), 0u) << "a fresh coin's drag";
}

// A hand-made level may list an item under another kind than the folder of its image (a block
// drawn with heart.png, a flag with a crate): REMOVE takes the touched item out of the lists it
// was loaded into, and the kind its image's folder names keeps every item and entry.
const char* kMislabelledLevel =
    "local M = {} M = { {blocks = {"
    "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'plain',position ={ 100 , 512 },},"
    "{filename = 'graphics/levelsgfx/collectables/heart.png',type = 'plain',position ={ 300 , 300 },},"
    "},coins = {"
    "{filename = 'graphics/levelsgfx/collectables/coin.png',type = 'coin',position ={ 500 , 300 },},"
    "{filename = 'graphics/levelsgfx/collectables/heart.png',type = 'heart',position ={ 600 , 300 },},"
    "}, spikes = {},enviroment = {}, enemies = {}, flags = {"
    "{filename = 'graphics/levelsgfx/forest/crate.png',type = 'flag',position ={ 800 , 512 },},"
    "{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ 900 , 512 },},"
    "}, }} M.screenBounds = {0,20000} return M";

TEST_F(Editor, RemoveOfAMislabelledItemRemovesTheTouchedItemOnly) {
    struct Case {
        const char* what;
        Kind kind;  // the list it was loaded into
        std::size_t slot;
        Kind imageKind;  // the kind its image's folder names
    };
    const Case cases[] = {
        {"a block drawn with heart.png", Kind::blocks, 2, Kind::collectables},
        {"a flag drawn with crate.png", Kind::flags, 1, Kind::blocks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        storeLevel(kMislabelledLevel);
        enter();
        press("loadlevel");
        const game::editor::EditorState& state = *editor()->editorState();
        const game::editor::KindState& st = state.of(c.kind);
        const engine::ObjectRef touched = st.placed.at(c.slot - 1);
        const std::vector<engine::ObjectRef> others = onScreen(c.imageKind);
        const std::vector<std::string> otherEntries = state.of(c.imageKind).entries;
        const std::string otherJoined = state.of(c.imageKind).joined;
        tapObject(*touched);
        ASSERT_EQ(state.anyitemNumber, static_cast<int>(c.slot));
        press("removeanitem");
        EXPECT_TRUE(touched->removed());
        EXPECT_FALSE(st.placed[c.slot - 1]);
        EXPECT_EQ(st.entries.at(c.slot - 1), "");
        EXPECT_EQ(onScreen(c.kind).size(), 1u) << "the other item of its own kind stays";
        EXPECT_EQ(onScreen(c.imageKind), others);
        EXPECT_EQ(state.of(c.imageKind).entries, otherEntries);
        EXPECT_EQ(state.of(c.imageKind).joined, otherJoined);
        EXPECT_EQ(editor()->itemsGroup()->numChildren(), 5u);
    }
}

// A saved copy that cannot be read: LOAD places the shipped level and says so, in the person's
// language; a saved copy that reads says nothing.
TEST_F(Editor, LoadOfAnUnreadableSavedLevelSaysItTookTheShippedOne) {
    struct Case {
        int language;
        const char* notice;
        const char* shot;
    };
    const Case cases[] = {
        {2, "The saved level cannot be read: the game's own level was loaded.",
         "editor-load-unreadable-en.png"},
        {1, "Η αποθηκευμένη πίστα δεν διαβάζεται: φορτώθηκε η πίστα του παιχνιδιού.",
         "editor-load-unreadable-el.png"},
    };
    const levels::LevelLoad shipped = levels::levelCache().require(levels::kCreatedLevelModule);
    ASSERT_TRUE(shipped.level);
    fs::create_directories(EDITOR_SCREENSHOTS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        freshStart();
        setLanguage(c.language);
        storeLevel("M = { {blocks = {{filename = 'graphics/levelsgfx/forest/crate.png',");  // cut short
        enter();
        press("loadlevel");
        EXPECT_EQ(notice(), c.notice);
        EXPECT_EQ(onScreen(Kind::blocks).size(), shipped->blocks.size());
        EXPECT_EQ(onScreen(Kind::flags).size(), shipped->flags.size());
        EXPECT_TRUE(h->screenshot(fs::path(EDITOR_SCREENSHOTS) / c.shot));
        // A folder where the file should be cannot be read either.
        fs::remove(game::LevelMakerScene::saveFile());
        fs::create_directories(game::LevelMakerScene::saveFile());
        press("loadlevel");
        EXPECT_EQ(notice(), c.notice);
    }
    freshStart();
    storeLevel(kStoredLevel);
    enter();
    press("loadlevel");
    EXPECT_FALSE(editor()->notice());
}

// What SAVE writes is a level the game can play: the level checker finds nothing wrong with it,
// and it reads back to the items on the screen.
TEST_F(Editor, TheSavedLevelPassesTheCheckerAndReadsBackToTheItemsOnScreen) {
    enter();
    const Spot items[] = {
        {Kind::scenery, "graphics/levelsgfx/enviroment/treeone.png", 250, 515},
        {Kind::blocks, kCrate, 600, 512},
        {Kind::collectables, kCoin, 600, 400},
        {Kind::traps, "graphics/levelsgfx/traps/spikes.png", 750, 512},
        {Kind::enemies, "graphics/spritesheets/enemies/snail.png", 860, 512},
        {Kind::flags, kFlag, 930, 512},
    };
    for (const Spot& it : items) placeAt(it);
    press("createlevel");
    ASSERT_EQ(notice(), "Level saved.");
    const std::string text = readFile(game::LevelMakerScene::saveFile());

    levels::ItemImages images;
    images.useResourceFolder(engine::files::resourceDir());
    levels::CheckOptions options;
    options.images = &images;
    for (const levels::LevelProblem& p : levels::checkLevelText(text, options)) ADD_FAILURE() << p.describe();

    const levels::ReadResult read = levels::readLevelText(text);
    ASSERT_TRUE(read.ok()) << read.error.describe();
    for (const Spot& it : items) {
        SCOPED_TRACE(it.path);
        const auto& list = read.level->list(game::editor::info(it.kind).list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].filename, it.path);
        EXPECT_EQ(list[0].type, game::editor::typeFor(it.kind, it.path).value_or("?"));
        EXPECT_EQ(list[0].position, (levels::Position{last(it.kind)->x(), last(it.kind)->y()}));
        EXPECT_EQ(list[0].position, (levels::Position{it.x, it.y}));
    }
    EXPECT_EQ(read.level->enemies[0].speed, -2);  // the snail's own speed
}

// The notices in both languages on three shapes of screen: over the world right of the column,
// inside the screen, and seen in the screenshots.
TEST_F(Editor, NoticesFitTheScreenInBothLanguages) {
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{960, 640}, {1024, 768}, {2400, 1080}};
    fs::create_directories(EDITOR_SCREENSHOTS);
    for (const Shape& shape : shapes) {
        for (int language : {1, 2}) {
            const std::string tag =
                std::to_string(shape.w) + "x" + std::to_string(shape.h) + (language == 1 ? "-el" : "-en");
            SCOPED_TRACE(tag);
            freshStart(shape.w, shape.h);
            setLanguage(language);
            enter();
            auto check = [&](const std::string& shot) {
                auto text = editor()->notice();
                ASSERT_TRUE(text);
                const engine::Vec2 c = engine::Harness::centreOf(*text);
                const auto column = editor()->columnButton("createlevel");
                EXPECT_GT(c.x - text->width() / 2, column->x() + column->width() / 2)
                    << "right of the column";
                EXPECT_LT(c.x + text->width() / 2, G().right);
                EXPECT_GT(c.y - text->height() / 2, G().top);
                EXPECT_LE(text->lineCount(), 2u);
                EXPECT_TRUE(
                    h->screenshot(fs::path(EDITOR_SCREENSHOTS) / ("editor-" + shot + "-" + tag + ".png")));
            };
            press("createlevel");
            check("nothing-to-save");
            place(Kind::flags, kFlag);
            press("createlevel");
            check("saved");
            game::LevelMakerScene::setFileWriter([](const fs::path&, const std::string&, std::string& error) {
                error = std::strerror(EROFS);
                return false;
            });
            press("createlevel");
            check("read-only");
            game::LevelMakerScene::setFileWriter(nullptr);
        }
    }
}

TEST_F(Editor, WhileAPanelIsOpenOnlyItsThumbnailsAndMenuAct) {
    enter();
    const auto state = editor()->editorState();  // held after the visit, to see what it left
    place(Kind::blocks, kCrate);
    auto crate = last(Kind::blocks);
    state->anyitemNumber = 0;
    state->anyitemId.clear();
    press("showflags");
    EXPECT_FALSE(state->slideactive);
    EXPECT_TRUE(state->of(Kind::flags).panel);
    EXPECT_EQ(state->createLevelButton->alpha, 0.0f);
    EXPECT_EQ(state->saveloadremoveButton->alpha, 0.0f);
    // The crate lies under the panel: touches there reach neither it nor the world.
    const std::string text = state->levelData();
    h->drag(480, 300, 380, 300, 4);
    EXPECT_EQ(crate->x(), 480);
    EXPECT_EQ(state->anyitemNumber, 0);
    EXPECT_EQ(editor()->view().x(), 0);
    state->createLevelButton->alpha = 1;  // even a visible column does nothing now
    editor()->columnRelease("showblocks");
    EXPECT_TRUE(state->of(Kind::flags).panel);
    EXPECT_FALSE(state->of(Kind::blocks).panel);
    state->createLevelButton->alpha = 0;
    EXPECT_EQ(state->levelData(), text);
    // Menu leaves, and the panel goes with the editor.
    tapObject(*editor()->menuButton());
    h->step(30);
    EXPECT_EQ(h->engine().scenes().currentName(), "scenes.menu");
    EXPECT_FALSE(state->of(Kind::flags).panel);
    EXPECT_TRUE(state->catalogueThumbnails.empty());
    EXPECT_EQ(h->engine().aboveLayer().numChildren(), 0u);
}

TEST_F(Editor, CataloguesListOnlyImagesAndFitThePanel) {
    enter();
    auto& cache = h->engine().modules();
    for (Kind kind : game::editor::kEditorOrder) {
        SCOPED_TRACE(game::editor::info(kind).label);
        auto script = cache.require<game::editor::CatalogueScript>(game::editor::info(kind).script);
        ASSERT_TRUE(script);
        EXPECT_FALSE(script->catalogue().empty());
        for (const std::string& p : script->catalogue()) EXPECT_EQ(p.substr(p.size() - 4), ".png") << p;
        press(game::editor::info(kind).buttonId);
        using S = game::editor::CatalogueScript;
        for (const auto& t : editor()->editorState()->catalogueThumbnails) {
            const engine::Vec2 c = engine::Harness::centreOf(*t);
            const double w = t->width() * t->xScale, hgt = t->height() * t->yScale;
            EXPECT_GE(c.x - w / 2, S::panelLeft()) << t->id;
            EXPECT_LE(c.x + w / 2, S::panelLeft() + S::panelWidth()) << t->id;
            EXPECT_GE(c.y - hgt / 2, S::panelTop()) << t->id;
            EXPECT_LE(c.y + hgt / 2, S::panelTop() + S::panelHeight()) << t->id;
        }
        tapObject(*editor()->editorState()->catalogueThumbnails.front());
        dragItem(*last(kind), 0, -150);  // out of the way of the next one
    }
    // A few items spread over the world, for a look at the editor.
    const Spot shots[] = {
        {Kind::blocks, "graphics/levelsgfx/forest/4x2blocks.png", 300, 512},
        {Kind::collectables, kCoin, 300, 360},
        {Kind::traps, "graphics/levelsgfx/traps/spikes.png", 480, 512},
        {Kind::scenery, "graphics/levelsgfx/enviroment/treeone.png", 620, 515},
        {Kind::enemies, "graphics/spritesheets/enemies/snail.png", 470, 420},
        {Kind::flags, kFlag, 860, 512},
    };
    for (const Spot& s : shots) placeAt(s);
    EXPECT_EQ(editor()->view().x(), 0);
    fs::create_directories(EDITOR_SCREENSHOTS);
    EXPECT_TRUE(h->screenshot(fs::path(EDITOR_SCREENSHOTS) / "editor-items.png"));
    press("showenemies");
    EXPECT_TRUE(h->screenshot(fs::path(EDITOR_SCREENSHOTS) / "editor-enemies-panel.png"));
    press("showenemies");
}

}  // namespace
