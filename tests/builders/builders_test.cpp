// The six world builders: what each level item, tile and enemy becomes, where it stands, and how
// the round traps circle. Physics runs with the run's gravity (0, 30); images are the generated
// art in the resource folder (level items are drawn at their file's own size).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/testing.h"
#include "engine/timers.h"
#include "gamefixture.h"
#include "globals.h"
#include "levelformat/levelfile.h"
#include "modules/bgbuilder.h"
#include "modules/enemiesbuilder.h"
#include "modules/extrabuilder.h"
#include "modules/floorbuilder.h"
#include "modules/levelbuilder.h"
#include "modules/leveltheme.h"
#include "modules/trapsbuilder.h"
#include "libraries/props.h"

namespace {

using game::G;
using game::levels::LevelLoad;

// Reads in binary mode so that the parser gets the bytes as they are on disk. A file that cannot
// be opened records a failure without ending the test, and the result is then an empty string.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << p;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses a level file into the form the builders take. A parse failure marks the test as failed
// and gives a load with a null level and the error text; otherwise the level is shared as const,
// so builders holding the same load cannot alter it for each other.
LevelLoad levelFrom(const std::filesystem::path& file) {
    auto r = game::levels::readLevelText(readText(file));
    EXPECT_TRUE(r.ok()) << file << ": " << r.error.describe();
    if (!r.ok()) return {nullptr, r.error.describe()};
    return {std::make_shared<const game::levels::Level>(*r.level), ""};
}
// The folder comes from the build as a macro. These levels are for the builder tests alone, while
// levelFixture below reads from a second folder.
LevelLoad builderFixture(const std::string& name) {
    return levelFrom(std::filesystem::path(BUILDER_FIXTURES) / name);
}
LevelLoad levelFixture(const std::string& name) {
    return levelFrom(std::filesystem::path(LEVEL_FIXTURES) / name);
}
// Wraps a level put together in code, with an empty error text. It takes its argument by value, so
// a caller that passes a named level keeps its own copy to compare against later.
LevelLoad levelWith(game::levels::Level lv) {
    return {std::make_shared<const game::levels::Level>(std::move(lv)), ""};
}

// Meant for objects that have to carry a body. Pictures that must have none, such as ceiling
// strips and backgrounds, are checked through body() directly instead.
engine::PhysicsBody& bodyOf(const engine::ObjectRef& o) {
    EXPECT_TRUE(o && o->body()) << (o ? o->name : std::string("null")) << " has no body";
    return *o->body();
}

// Returns a readable marker for an object of another class, so a path comparison fails with a
// clear message instead of following a null pointer.
std::string imagePath(const engine::ObjectRef& o) {
    auto img = std::dynamic_pointer_cast<engine::Image>(o);
    return img ? img->path() : std::string("(not an image)");
}

// Each test gets a fresh harness, run state and set of play groups. Tests either call single
// builders on one group or use buildAll for the whole world.
class Builders : public ::testing::Test {
protected:
    // Gravity and physics come first because the builders attach bodies to what they make.
    void SetUp() override {
        h->physics().setGravity(0, 30);
        h->physics().start();
        // Sizes in these tests come from the image files, so without the art nearly every number
        // below would fail. The fatal check stops the test body from running and gives the cause
        // once.
        ASSERT_TRUE(
            std::filesystem::exists(std::string(ZINNOA_RES_DIR) + "/graphics/levelsgfx/flags/flag.png"))
            << "the generated art is missing: build assets_art into this build folder";
        // The play groups as the run controller makes them, back to front.
        controller = engine::newGroup(&h->stage());
        // Going over the addresses of the group pointers lets one loop fill them. Each new group
        // becomes a child of controller, so removing controller removes the whole world at once.
        for (engine::GroupRef* grp :
             {&state.background1Group, &state.extraitemsGroup, &state.levelgfxGroup, &state.floorGroup,
              &state.heroGroup, &state.trapsGroup, &state.enemyGroup, &state.buttonsGroup})
            *grp = engine::newGroup(controller.get());
    }
    void TearDown() override {
        // The teardown tests and the theme shots remove the controller themselves, so it is
        // removed here only if it still stands. This happens before physics stops.
        if (!controller->removed()) controller->removeSelf();
        h->physics().stop();
        game_.stop();
    }

    // All six, in the run controller's order.
    void buildAll(int currentlevel, const LevelLoad& level) {
        // The level and traps builders are kept in members; the level builder has to outlive this
        // call because tests call its destroy() later.
        lb = std::make_shared<game::LevelBuilder>(currentlevel, level);
        traps = std::make_shared<game::TrapsBuilder>(currentlevel, level);  // its load empties the timers
        lb->create(state, *state.levelgfxGroup);
        // These builders are temporaries. What they make lives on in the group passed in and in
        // the lists of state, so nothing may depend on the builder object afterwards.
        game::FloorBuilder(currentlevel).create(state, *state.floorGroup);
        game::BgBuilder(currentlevel).create(state, *state.background1Group);
        game::ExtraBuilder().create(state, *state.extraitemsGroup);
        game::EnemiesBuilder(currentlevel, level).create(*state.enemyGroup);
        traps->create(state, *state.trapsGroup);
    }

    // The order of these members matters: h is bound to the harness inside game_, so game_ must be
    // initialised first.
    gametest::GameFixture game_{gametest::Options::bare()};  // the builders are made by the tests
    engine::Harness& h = *game_.h;
    // Declared before lb and traps, so it is destroyed after them. The level builder's destroy()
    // takes no argument yet resets this state, so it must still exist when that is called.
    game::RunState state;  // the run the builders build on
    engine::GroupRef controller;
    std::shared_ptr<game::LevelBuilder> lb;
    std::shared_ptr<game::TrapsBuilder> traps;
};

// ---- the level builder

TEST_F(Builders, LevelZeroThroughTheModuleCacheIsOneFlag) {
    // The level number must be in the record before the builders are required, since here no test
    // code passes it to them.
    game::data::write(game::data::RecordId::level, {{"currentlevel", 0}, {"completedlevel", 0}});
    game::registerWorldBuilders(h->modules());
    auto level = h->modules().require<game::LevelBuilder>(game::LevelBuilder::kName);
    ASSERT_TRUE(level);
    // An unusable record reads as level 1, so a 0 here shows that the stored number was really
    // used.
    EXPECT_EQ(level->currentlevel(), 0);
    level->create(state, *state.levelgfxGroup);
    h->modules().require<game::EnemiesBuilder>(game::EnemiesBuilder::kName)->create(*state.enemyGroup);
    h->modules().require<game::TrapsBuilder>(game::TrapsBuilder::kName)->create(state, *state.trapsGroup);

    ASSERT_EQ(state.levelgfxGroup->numChildren(), 1u);
    EXPECT_EQ(state.enemyGroup->numChildren(), 0u);
    EXPECT_EQ(state.trapsGroup->numChildren(), 0u);
    auto flag = state.levelgfxGroup->child(0);
    EXPECT_EQ(flag->name, "flag");
    EXPECT_EQ(flag->type, "flag");
    // A level file's x is shifted by 960 when an item is placed, while its y is used as it stands.
    // The same shift appears in the expected positions of the other tests.
    EXPECT_DOUBLE_EQ(flag->x(), -65.706726074219 + 960);  // 894.29...
    EXPECT_NEAR(flag->x(), 894.3, 0.01);
    EXPECT_DOUBLE_EQ(flag->y(), 516.26666259766);
    EXPECT_EQ(bodyOf(flag).type(), engine::BodyType::Static);
    EXPECT_TRUE(bodyOf(flag).isSensor());
    EXPECT_EQ(state.moveRoundTrapTimer.size(), 0u);
    EXPECT_EQ(state.roundtrapsNmbr, 0);
}

// Walks the group in child order, which fixes both the placing and the order in which the kinds
// are built: child 4 is the coin, 5 the star, 6 the tree and 7 the flag.
TEST_F(Builders, EveryItemStandsAtItsPlaceWithItsBody) {
    game::LevelBuilder(1, levelFixture("reference.level")).create(state, *state.levelgfxGroup);
    using engine::BodyShape;
    // Width and height are the unscaled sizes and scale stands apart: the coin is 128 wide at
    // scale 0.5, so it is drawn 64 wide. A radius of 0 marks a rectangle and is not compared.
    struct Want {
        const char* name;
        double x, y, width, height, scale;
        BodyShape shape;
        bool sensor;
        double radius;  // circles
    };
    // Blocks with their sensors first, then coins, throwables and stars, scenery, flags.
    const Want want[] = {
        {"block", 512 + 960, 522, 192, 192, 1, BodyShape::Rectangle, false, 0},
        {"blockc", 512 + 960, 532, 192, 182, 1, BodyShape::Rectangle, true, 0},
        {"block", 1210.6666259766 + 960, 511.33334350586, 64, 64, 1, BodyShape::Rectangle, false, 0},
        {"blockc", 1210.6666259766 + 960, 521.33334350586, 64, 54, 1, BodyShape::Rectangle, true, 0},
        {"coin", 300.5 + 960, 410, 128, 128, 0.5, BodyShape::Circle, true, 20},
        {"star", 880 + 960, 300.25, 128, 128, 0.5, BodyShape::Rectangle, true, 0},
        // the tree at -1128.9 stands at -168.9, neither clamped nor rounded
        {"enviroment", -1128.9000244141 + 960, 513.70666503906, 272, 360, 1, BodyShape::Circle, true, 136},
        {"flag", 2678.6000976562 + 960, 516.26666259766, 96, 192, 1, BodyShape::Rectangle, true, 0},
    };
    // A fatal check, since the loop below would otherwise ask for children that do not exist.
    ASSERT_EQ(state.levelgfxGroup->numChildren(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const Want& w = want[i];
        auto o = state.levelgfxGroup->child(i);
        SCOPED_TRACE(std::string("child ") + std::to_string(i) + " " + w.name);
        EXPECT_EQ(o->name, w.name);
        EXPECT_DOUBLE_EQ(o->x(), w.x);
        EXPECT_DOUBLE_EQ(o->y(), w.y);
        EXPECT_DOUBLE_EQ(o->width(), w.width);
        EXPECT_DOUBLE_EQ(o->height(), w.height);
        EXPECT_DOUBLE_EQ(o->xScale, w.scale);
        EXPECT_DOUBLE_EQ(o->yScale, w.scale);
        // Coins are anchored at their centre, everything else at its bottom centre.
        EXPECT_DOUBLE_EQ(o->anchorY, std::string(w.name) == "coin" ? 0.5 : 1.0);
        auto& b = bodyOf(o);
        EXPECT_EQ(b.options().shape, w.shape);
        EXPECT_EQ(b.isSensor(), w.sensor);
        EXPECT_EQ(b.type(), engine::BodyType::Static);
        EXPECT_EQ(b.options().bounce, 0);
        // Only circles carry a radius worth comparing. The tree's 136 is half its width of 272,
        // while the coin's 20 is smaller than the 32 of its drawn half width.
        if (w.shape == BodyShape::Circle) {
            EXPECT_DOUBLE_EQ(b.options().radius, w.radius);
        }
    }
    EXPECT_NEAR(state.levelgfxGroup->child(6)->x(), -168.9, 1e-3);
    // The star's body is its half-size picture; the coin plays its sheet, not its image.
    EXPECT_TRUE(bodyOf(state.levelgfxGroup->child(5)).options().rectangleAsDrawn);
    // The cast proves that the coin is an animated sprite and not a still picture; the sheet's
    // path is then compared with the game's own constant.
    auto coin = std::dynamic_pointer_cast<engine::Sprite>(state.levelgfxGroup->child(4));
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->sequence(), "idle");
    EXPECT_TRUE(coin->isPlaying());
    EXPECT_EQ(coin->frameCountInSequence(), 6);
    EXPECT_EQ(coin->sheet()->path(), game::kCoinSheet);
}

// Covers how a block's sensor follows from the block's size, which block types can be pushed, and
// that an unknown block type still gives a static, solid block.
TEST_F(Builders, BlockSensorsOfSunkBlocksAndKindsByType) {
    game::LevelBuilder(1, builderFixture("sunk-blocks.level")).create(state, *state.levelgfxGroup);
    struct Want {
        double x, blockY, blockHeight, width;
        bool pushable;
    };
    // 5x2 sunk to 763 (only its top 5 points show above the ground at 512), 4x5 at 700, a
    // pushable crate on the ground, a block of an unknown type at 522.
    const Want want[] = {{260, 763, 128, 320, false},
                         {660, 700, 320, 256, false},
                         {1060, 512, 64, 64, true},
                         {1460, 522, 128, 320, false}};
    // Four blocks with a sensor each make eight children, then come two flags at 8 and 9. Block i
    // is therefore child 2i and its sensor child 2i + 1.
    ASSERT_EQ(state.levelgfxGroup->numChildren(), 2 * std::size(want) + 2);
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const Want& w = want[i];
        SCOPED_TRACE("block " + std::to_string(i + 1));
        auto block = state.levelgfxGroup->child(2 * i);
        auto sensor = state.levelgfxGroup->child(2 * i + 1);
        EXPECT_EQ(block->name, "block");
        EXPECT_EQ(sensor->name, "blockc");
        EXPECT_EQ(sensor->type, block->type);
        EXPECT_DOUBLE_EQ(block->y(), w.blockY);
        EXPECT_DOUBLE_EQ(block->height(), w.blockHeight);
        // The sensor: same x and width, from 20 below the block's top to 10 below its bottom.
        EXPECT_DOUBLE_EQ(sensor->x(), w.x);
        EXPECT_DOUBLE_EQ(sensor->width(), w.width);
        EXPECT_DOUBLE_EQ(sensor->y(), w.blockY + 10);
        // Both are anchored at the bottom, so y minus height is the top edge. The block at 700
        // with height 320 has its top at 380; its sensor runs from 400 to 710 and is 310 high.
        EXPECT_DOUBLE_EQ(sensor->y() - sensor->height(), w.blockY - w.blockHeight + 20);
        EXPECT_FLOAT_EQ(sensor->alpha, 0.01f);
        EXPECT_EQ(bodyOf(sensor).type(), engine::BodyType::Static);
        EXPECT_TRUE(bodyOf(sensor).isSensor());
        auto& b = bodyOf(block);
        EXPECT_FALSE(b.isSensor());
        EXPECT_EQ(b.options().friction, 1);
        EXPECT_EQ(b.options().bounce, 0);
        EXPECT_EQ(b.type(), w.pushable ? engine::BodyType::Dynamic : engine::BodyType::Static);
        // Density and fixed rotation are compared for the pushable crate alone, as it is the only
        // dynamic body here. Fixed rotation keeps it upright while it slides.
        if (w.pushable) {
            EXPECT_DOUBLE_EQ(b.density(), 0.004);
            EXPECT_TRUE(b.options().fixedRotation);
        }
    }
    // A pushed crate slides away from its sensor, which stays where it was placed.
    game::FloorBuilder(1).create(state, *state.floorGroup);
    // The third block is the crate, so it and its sensor are children 4 and 5. The floor was built
    // just before because a dynamic crate would otherwise fall under gravity.
    auto crate = state.levelgfxGroup->child(4), crateSensor = state.levelgfxGroup->child(5);
    bodyOf(crate).setLinearVelocity(300, 0);
    h.step(10);
    // The bound of 20 points only asks for clear movement, which leaves room for friction. The
    // sensor's x is compared exactly, since a static body is not pushed along.
    EXPECT_GT(crate->x(), 1060 + 20);
    EXPECT_DOUBLE_EQ(crateSensor->x(), 1060);
    // The crate must still rest on the floor's top edge at 512 after sliding. The tolerance of one
    // point allows for the solver's small overlap at a contact.
    EXPECT_NEAR(crate->y(), 512, 1.0);

    // Flags: "flag" and a type the game does not know both win the level.
    EXPECT_EQ(state.levelgfxGroup->child(8)->name, "flag");
    EXPECT_EQ(state.levelgfxGroup->child(9)->name, "flag");
    EXPECT_EQ(state.levelgfxGroup->child(9)->type, "banner");
}

// Skipped items must leave nothing behind, neither an object nor an empty place: the coin and the
// flag are children 0 and 1 with no gap between them.
TEST_F(Builders, CollectablesOfNoUseInARunAreSkipped) {
    game::LevelBuilder(1, levelFixture("heart-secret.level")).create(state, *state.levelgfxGroup);
    ASSERT_EQ(state.levelgfxGroup->numChildren(), 2u);  // the coin and the flag
    EXPECT_EQ(state.levelgfxGroup->child(0)->name, "coin");
    EXPECT_EQ(state.levelgfxGroup->child(1)->name, "flag");
}

// Runs all six builders through the module registry for a level that cannot be loaded. Each
// create, and the destroy at the end, must get through without a level.
TEST_F(Builders, MissingLevelBuildsNothingAndSaysSo) {
    std::vector<std::string> lines;
    // The sink collects every log line in a local vector, so it has to be taken out again before
    // the test returns. That is done right after the last builder call.
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    game::data::write(game::data::RecordId::level, {{"currentlevel", 99}, {"completedlevel", 0}});
    game::registerWorldBuilders(h->modules());
    auto& m = h->modules();
    m.require<game::LevelBuilder>(game::LevelBuilder::kName)->create(state, *state.levelgfxGroup);
    m.require<game::FloorBuilder>(game::FloorBuilder::kName)->create(state, *state.floorGroup);
    m.require<game::BgBuilder>(game::BgBuilder::kName)->create(state, *state.background1Group);
    m.require<game::ExtraBuilder>(game::ExtraBuilder::kName)->create(state, *state.extraitemsGroup);
    m.require<game::EnemiesBuilder>(game::EnemiesBuilder::kName)->create(*state.enemyGroup);
    m.require<game::TrapsBuilder>(game::TrapsBuilder::kName)->create(state, *state.trapsGroup);
    // Destroying a level builder that built nothing must work too, and must not add another
    // "nothing built" line to the count below.
    m.require<game::LevelBuilder>(game::LevelBuilder::kName)->destroy();
    engine::setLogSink(nullptr);

    EXPECT_EQ(state.levelgfxGroup->numChildren(), 0u);
    EXPECT_EQ(state.enemyGroup->numChildren(), 0u);
    EXPECT_EQ(state.trapsGroup->numChildren(), 0u);
    // The ground and backgrounds do not need the level.
    EXPECT_EQ(state.ground1.size(), 4u);
    EXPECT_EQ(state.bg1.size(), 3u);
    EXPECT_EQ(state.extra1.size(), 3u);
    // Counting the lines, and not just looking for one, catches both a builder that stays silent
    // and one that complains twice. The floor, background and extra builders must not log this
    // message.
    int said = 0;
    for (const auto& l : lines)
        if (l.find("nothing built") != std::string::npos) ++said;
    EXPECT_EQ(said, 3) << "one line each from the level, enemies and traps builders";

    // A record whose level is not a whole number reads as level 1.
    game::data::write(game::data::RecordId::level, {{"currentlevel", "3"}, {"completedlevel", 0}});
    EXPECT_EQ(game::readCurrentLevel(), 1);
}

// ---- floor, background and extra strips

TEST_F(Builders, ThemeOfEveryLevelAndAfterABossWin) {
    // f: forest without ceiling; F, D, I: forest, desert, inferno with their ceiling strip.
    const std::string byLevel = "fFDIFDIFDIFDIFDIFDIFDIf";  // levels 0 to 22
    // Builds floor and background for one level and compares them with a letter. The small i
    // stands for inferno without a ceiling, the look expected after a boss win whatever the level
    // number.
    auto check = [&](int level, bool boss, char want) {
        SCOPED_TRACE("level " + std::to_string(level) + (boss ? " after a boss win" : ""));
        // The globals are reset before the flag is set, so a boss win from an earlier call cannot
        // leak into this one.
        game::resetGlobals();
        G().bossstage = boss;
        auto floor = engine::newGroup(controller.get());
        auto bg = engine::newGroup(controller.get());
        game::FloorBuilder(level).create(state, *floor);
        game::BgBuilder(level).create(state, *bg);
        const char* folder = (want == 'D') ? "desert" : (want == 'I' || want == 'i') ? "inferno" : "forest";
        const std::string f = folder;
        const bool ceiling = want == 'F' || want == 'D' || want == 'I';
        EXPECT_EQ(imagePath(state.ground1.at(0)), "graphics/levelsgfx/floor/" + f + "/floor.png");
        EXPECT_EQ(imagePath(state.bg1.at(0)), "graphics/levelsgfx/backgrounds/" + f + "/bga1.png");
        EXPECT_EQ(imagePath(state.bg2.at(2)), "graphics/levelsgfx/backgrounds/" + f + "/bga2.png");
        // The list holds three floor tiles, then floorc, then three ceiling strips if the theme
        // has them. The same state serves every call, so this also shows that each create starts
        // its lists afresh instead of adding to them.
        ASSERT_EQ(state.ground1.size(), ceiling ? 7u : 4u);
        if (ceiling) {
            const double h = want == 'I' ? 55 : 128;
            for (int i = 4; i < 7; ++i) {
                auto strip = state.ground1[static_cast<std::size_t>(i)];
                EXPECT_EQ(imagePath(strip), "graphics/levelsgfx/floor/" + f + "/top.png");
                EXPECT_DOUBLE_EQ(strip->height(), h);
                EXPECT_DOUBLE_EQ(strip->y(), -h / 8);  // -16, or -6.875 for inferno
                // The ceiling is only a picture and nothing can bump into it, even though it
                // shares the name "floor" with the solid tiles.
                EXPECT_EQ(strip->body(), nullptr);
                EXPECT_EQ(strip->name, "floor");
            }
        }
        // Clears this round's pictures and bodies, so that worlds from the many calls do not pile
        // up under the controller.
        floor->removeSelf();
        bg->removeSelf();
    };
    // The letter's index is the level number: level 5 gives D, which is desert with a ceiling.
    for (int level = 0; level <= 22; ++level) check(level, false, byLevel[static_cast<std::size_t>(level)]);
    // The levels are picked so that forest, desert and inferno would all have been chosen without
    // the boss flag; each must give way to inferno.
    for (int level : {0, 2, 3, 4, 22}) check(level, true, 'i');
}

// The wide screen shows 88 more points on either side of the 960-point content, so its left edge
// is -88 and its right edge 1048. What hangs on the screen's edge must move with it, and the rest
// must not.
TEST_F(Builders, TilesStandAtTheirPlacesOnNarrowAndWideScreens) {
    struct Screen {
        double acw, left;  // _W 960, cx 480, bottom 640, top 0 on both
    };
    for (Screen s : {Screen{960, 0}, Screen{1136, -88}}) {
        SCOPED_TRACE("acw " + std::to_string(s.acw));
        // The reset must come before the screen values are written, or it would put them back.
        game::resetGlobals();
        auto& g = G();
        g.acw = s.acw;
        g.left = s.left;
        g.right = s.left + s.acw;
        auto floor = engine::newGroup(controller.get());
        auto bg = engine::newGroup(controller.get());
        auto extra = engine::newGroup(controller.get());
        // Level 5 has a ceiling, so the list holds seven entries and strip i sits at index i + 4,
        // straight above tile i.
        game::FloorBuilder(5).create(state, *floor);
        game::BgBuilder(5).create(state, *bg);
        game::ExtraBuilder().create(state, *extra);

        ASSERT_EQ(state.ground1.size(), 7u);
        // On the wide screen this is -176: tiles centred at -176, 848 and 1872 cover -688 to 2384,
        // so the visible range from -88 to 1048 has ground throughout.
        const double x1 = 960 - s.acw;  // 0 on a 960 screen: tiles from -512 over 3072 points
        for (int i = 0; i < 3; ++i) {
            auto tile = state.ground1[static_cast<std::size_t>(i)];
            EXPECT_DOUBLE_EQ(tile->x(), x1 + 1024 * i);
            // A tile is placed by its centre, 64 above the screen's bottom at 640, which puts its
            // top edge at 512. That is the ground line items and walkers stand on.
            EXPECT_DOUBLE_EQ(tile->y(), 576);
            EXPECT_DOUBLE_EQ(tile->width(), 1024);
            EXPECT_DOUBLE_EQ(tile->height(), 128);
            EXPECT_EQ(tile->name, "floor");
            EXPECT_EQ(bodyOf(tile).type(), engine::BodyType::Static);
            EXPECT_DOUBLE_EQ(bodyOf(tile).options().friction, 0.1);
            EXPECT_DOUBLE_EQ(state.ground1[static_cast<std::size_t>(i + 4)]->x(), x1 + 1024 * i);
        }
        // An almost invisible solid slab level with the tiles but far wider: on a 960 screen it is
        // 38400 wide and reaches from -18720 to 19680, so there is ground well past the three
        // visible tiles.
        auto floorc = state.ground1[3];
        EXPECT_EQ(floorc->name, "floorc");
        EXPECT_DOUBLE_EQ(floorc->x(), 480);
        EXPECT_DOUBLE_EQ(floorc->y(), 576);
        EXPECT_DOUBLE_EQ(floorc->width(), 40 * s.acw);
        EXPECT_DOUBLE_EQ(floorc->height(), 128);
        EXPECT_FLOAT_EQ(floorc->alpha, 0.01f);
        EXPECT_DOUBLE_EQ(bodyOf(floorc).options().friction, 0);
        EXPECT_FALSE(bodyOf(floorc).isSensor());

        for (int i = 0; i < 3; ++i) {
            auto r1 = state.bg1[static_cast<std::size_t>(i)], r2 = state.bg2[static_cast<std::size_t>(i)];
            // Row 1 starts one picture further left than row 2. With left at 0 the rows stand at
            // -576, 576, 1728 and at 576, 1728, 2880.
            EXPECT_DOUBLE_EQ(r1->x(), s.left - 576 + 1152 * i);
            EXPECT_DOUBLE_EQ(r2->x(), s.left + 576 + 1152 * i);
            EXPECT_DOUBLE_EQ(r1->y() + r1->height() / 2, 512);  // standing on the floor
            EXPECT_DOUBLE_EQ(r2->y(), 80);
            EXPECT_DOUBLE_EQ(r1->width(), 1152);
            EXPECT_EQ(r1->body(), nullptr);
            auto e = state.extra1[static_cast<std::size_t>(i)];
            // The extra pictures stand 1000 apart and are 960 wide, which leaves a gap of 40.
            // Their x does not depend on the screen's left edge, and they start fully transparent.
            EXPECT_DOUBLE_EQ(e->x(), 1000 * i);
            EXPECT_DOUBLE_EQ(e->y(), 512 - 149);
            EXPECT_DOUBLE_EQ(e->width(), 960);
            EXPECT_DOUBLE_EQ(e->height(), 298);
            EXPECT_FLOAT_EQ(e->alpha, 0);
        }
        // Row 2 is made after row 1, so it is drawn in front.
        EXPECT_EQ(bg->child(3), state.bg2[0]);
        floor->removeSelf();
        bg->removeSelf();
        extra->removeSelf();
    }
}

// ---- enemies

TEST_F(Builders, EnemiesAreBuiltByTheirTypeAlone) {
    // The loaded level is kept because the loop below compares each enemy with its entry in the
    // file. Enemies are built in file order, so the table must keep that order too.
    const LevelLoad level = builderFixture("forest-every-kind.level");
    game::EnemiesBuilder(1, level).create(*state.enemyGroup);
    struct Want {
        const char* type;
        double xScale, yScale;
        double frameWidth, frameHeight;
        engine::BodyType body;
        bool sensor;
        const char* sequence;
        int frames;
    };
    using engine::BodyType;
    const Want want[] = {
        {"enemybee", -0.2, 0.2, 340, 320, BodyType::Static, true, "fly", 12},
        {"shadow", 0.3, 0.3, 212, 237, BodyType::Dynamic, false, "walk", 18},
        {"mouse", 0.35, 0.35, 395, 288, BodyType::Dynamic, false, "walk", 30},
        {"boar", 0.5, 0.5, 308, 308, BodyType::Dynamic, false, "walk", 20},
        {"spikehorizontal", 0.5, 0.5, 330, 240, BodyType::Static, false, "walk", 40},
    };
    // The fixture's sixth enemy has an unknown type and a boar's image: nothing is built.
    ASSERT_EQ(state.enemyGroup->numChildren(), std::size(want));
    // Indexing items by the child number works only because the unknown enemy comes last in the
    // fixture; one skipped earlier would shift all that follow.
    const auto& items = level->enemies;
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const Want& w = want[i];
        SCOPED_TRACE(w.type);
        auto e = std::dynamic_pointer_cast<engine::Sprite>(state.enemyGroup->child(i));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->name, "enemy");
        EXPECT_EQ(e->type, w.type);
        EXPECT_DOUBLE_EQ(e->x(), items[i].position.x + 960);
        EXPECT_DOUBLE_EQ(e->y(), items[i].position.y);
        EXPECT_DOUBLE_EQ(e->getNum(game::prop::speed), items[i].speed);
        EXPECT_DOUBLE_EQ(e->getNum(game::prop::allowedMovement), 180);
        // Presence is checked apart from the value, and the default of -1 on the next line keeps a
        // missing property from passing as the expected 0.
        EXPECT_EQ(e->num.count(game::prop::travelled), 1u);
        EXPECT_DOUBLE_EQ(e->getNum(game::prop::travelled, -1), 0);
        // The bee's negative x scale mirrors its picture. The widths compared below are those of
        // the frame at scale 1, so they stay positive.
        EXPECT_DOUBLE_EQ(e->xScale, w.xScale);
        EXPECT_DOUBLE_EQ(e->yScale, w.yScale);
        EXPECT_DOUBLE_EQ(e->anchorY, 1);
        EXPECT_DOUBLE_EQ(e->width(), w.frameWidth);
        EXPECT_DOUBLE_EQ(e->height(), w.frameHeight);
        EXPECT_EQ(e->sequence(), w.sequence);
        EXPECT_EQ(e->frameCountInSequence(), w.frames);
        EXPECT_TRUE(e->isPlaying());
        auto& b = bodyOf(e);
        EXPECT_EQ(b.type(), w.body);
        EXPECT_EQ(b.isSensor(), w.sensor);
        EXPECT_TRUE(b.options().fixedRotation);
        EXPECT_EQ(b.options().shape, engine::BodyShape::Polygon);
        EXPECT_EQ(b.options().corners.size(), 4u);
        // The body origin is the frame's centre at scale 1, whatever the sprite's scale.
        EXPECT_DOUBLE_EQ(b.originOffset().y, -w.frameHeight / 2);
    }
}

// Lets the built enemies run under physics. Dynamic ones must land on the floor and static ones
// must stay where they were put.
TEST_F(Builders, WalkersFallOntoTheFloorTheBirdAndTheSpikeStay) {
    using game::levels::LevelItem;
    game::levels::Level lv;
    // All five get the same image name on purpose, since only the type decides what is built. The
    // speed of -2 is stored on the enemy but must not move it here.
    auto enemy = [](const char* type, double x, double y) {
        LevelItem it;
        it.filename = "graphics/spritesheets/enemies/snail.png";
        it.type = type;
        it.position = {x, y};
        it.allowedMovement = 180;
        it.speed = -2;
        return it;
    };
    // Where each comes to rest: the anchor (bottom centre of the frame) lies below the floor's
    // top edge (512) by half the frame height less the polygon's lower edge.
    struct Want {
        const char* type;
        double fromY, restY;
    };
    // Take the shadow: its polygon reaches 115 below the body's origin, so the origin rests at
    // 397. The anchor is half the frame, 118.5, below that, at 515.5. The bee must stay fourth, as
    // it is looked up by number at the end.
    const Want want[] = {
        {"shadow", 316.5, 512 + (237 / 2.0 - 115)},  // the snail dropped from 316.5: 515.5
        {"mouse", 300, 512 + (288 / 2.0 - 126)},     // 530
        {"boar", 300, 512 + (308 / 2.0 - 135)},      // 531
        {"enemybee", 250, 250},                      // static sensor: hangs where it was put
        {"spikehorizontal", 420, 420},               // static solid
    };
    // The first enemy ends up at 711.7 after the shift of 960 and the others follow 250 apart.
    double x = -248.3;
    for (const Want& w : want) {
        lv.enemies.push_back(enemy(w.type, x, w.fromY));
        x += 250;
    }
    game::FloorBuilder(1).create(state, *state.floorGroup);
    // levelWith gets a copy here, because lv is still needed below for the starting positions.
    game::EnemiesBuilder(1, levelWith(lv)).create(*state.enemyGroup);
    h.step(120);
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].type);
        auto e = state.enemyGroup->child(i);
        EXPECT_NEAR(e->y(), want[i].restY, 1.0);
        // The x must not drift: the builder gives an enemy its speed as a property only, and
        // nothing in this test walks it.
        EXPECT_NEAR(e->x(), lv.enemies[i].position.x + 960, 1e-3);
        EXPECT_DOUBLE_EQ(e->rotation, 0);
    }
    EXPECT_DOUBLE_EQ(state.enemyGroup->child(3)->y(), 250);
}

// ---- traps

TEST_F(Builders, TrapsByKindAndTwoRoundTrapsCircleEachOnItsOwn) {
    // Only the traps are built, since static sensors need no floor to stand on.
    traps = std::make_shared<game::TrapsBuilder>(1, builderFixture("round-traps.level"));
    traps->create(state, *state.trapsGroup);
    ASSERT_EQ(state.trapsGroup->numChildren(), 5u);
    struct Want {
        const char* name;
        double x, y, radius;
        double anchorY;
    };
    // A round trap is centre-anchored and raised by half its size, so a file y of 400 with a
    // picture of 160 gives 320. Its radius is a quarter of the picture, 40, while a plain spike's
    // is half its width.
    const Want want[] = {
        {"spiker", 360, 400 - 80, 160 / 4.0, 0.5},  // raised so its bottom edge is on 400
        {"spike", 660, 512, 64 / 2.0, 1},          {"spiker", 1160, 300 - 80, 160 / 4.0, 0.5},
        {"spike", 1360, 512, 96 / 2.0, 1},  // the gear is an ordinary spike: it does not turn
        {"spike", 1560, 512, 64 / 2.0, 1},
    };
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        auto t = state.trapsGroup->child(i);
        EXPECT_EQ(t->name, want[i].name);
        EXPECT_DOUBLE_EQ(t->x(), want[i].x);
        EXPECT_DOUBLE_EQ(t->y(), want[i].y);
        EXPECT_DOUBLE_EQ(t->anchorY, want[i].anchorY);
        EXPECT_DOUBLE_EQ(t->getNum(game::prop::direction), -1);
        EXPECT_DOUBLE_EQ(t->getNum(game::prop::speed), 5);
        auto& b = bodyOf(t);
        EXPECT_EQ(b.options().shape, engine::BodyShape::Circle);
        EXPECT_DOUBLE_EQ(b.options().radius, want[i].radius);
        EXPECT_TRUE(b.isSensor());
        EXPECT_EQ(b.type(), engine::BodyType::Static);
    }
    // There is one timer for each round trap, in building order: timer 0 moves child 0 and timer 1
    // moves child 2, as the spikes in between get none.
    EXPECT_EQ(state.roundtrapsNmbr, 2);
    ASSERT_EQ(state.moveRoundTrapTimer.size(), 2u);
    for (const auto& t : state.moveRoundTrapTimer) EXPECT_TRUE(t.active());

    // Clockwise from the top of a circle of radius about 172: after n steps of 2 degrees the
    // trap is 6 sin(n°) / sin(1°) from its start, in the direction (n + 1)°.
    struct Step {
        int frames;
        double dx, dy;
    };
    auto one = state.trapsGroup->child(0), two = state.trapsGroup->child(2);
    // The frame counts are totals from the start. After 45 frames the distance is 6 sin(45°) /
    // sin(1°), about 243.1, in the direction 46°, which gives 168.87 across and 174.87 down. After
    // 180 frames the circle is closed.
    const Step steps[] = {{45, 168.870, 174.870}, {90, -6.000, 343.740}, {180, 0, 0}};
    int done = 0;
    for (const Step& s : steps) {
        // Steps only the difference to the frames already run, here 45, 45 and then 90.
        h.step(s.frames - done);
        done = s.frames;
        SCOPED_TRACE("after " + std::to_string(s.frames) + " frames");
        EXPECT_NEAR(one->x() - 360, s.dx, 0.01);
        EXPECT_NEAR(one->y() - 320, s.dy, 0.01);
        EXPECT_NEAR(two->x() - 1160, s.dx, 0.01);
        EXPECT_NEAR(two->y() - 220, s.dy, 0.01);
        // The body goes with the picture (Box2D keeps floats).
        EXPECT_NEAR(bodyOf(one).position().x, one->x(), 1e-3);
        EXPECT_NEAR(bodyOf(one).position().y, one->y(), 1e-3);
    }
    EXPECT_NEAR(one->getNum(game::prop::angle), 0, 1e-9);  // 360 wrapped back to 0

    // Each trap has its own timer and angle: removing one leaves the other circling.
    one->removeSelf();
    const double before = two->x();
    // One frame is given for the removed trap's timer to end, as nothing cancels it directly. In
    // the same frame the other trap takes the first step of its second round, from angle 0 to 2.
    h.step(1);
    EXPECT_FALSE(state.moveRoundTrapTimer[0].active());
    EXPECT_TRUE(state.moveRoundTrapTimer[1].active());
    EXPECT_NE(two->x(), before);
    EXPECT_NEAR(two->getNum(game::prop::angle), 2, 1e-9);
}

// Follows the teardown order of a run and checks that no timer is left that could still move a
// removed trap.
TEST_F(Builders, NoRoundTrapTimerRunsAfterTheWorldIsTornDown) {
    buildAll(1, builderFixture("round-traps.level"));
    // Puts a timer into the slot for the bird, so that destroy has one there to clear as well as
    // those of the round traps.
    state.turnBirdToDynamicTimer = h->timers().after(10, [](const engine::TimerEvent&) {});
    h.step(10);
    // The reference keeps the trap object alive after its group is gone, so its position can still
    // be read below. The timer handles are copied so they can be checked whatever destroy does to
    // the list in state.
    auto trap = state.trapsGroup->child(2);
    const auto handles = state.moveRoundTrapTimer;
    ASSERT_EQ(handles.size(), 2u);

    // The run controller's destroy: the groups go, then the level builder's destroy.
    controller->removeSelf();
    // No frame runs between removing the groups and this call, so the timers cannot have ended by
    // themselves; destroy has to cancel them.
    lb->destroy();
    for (const auto& t : handles) EXPECT_FALSE(t.active());
    EXPECT_EQ(state.roundtrapsNmbr, 0);
    EXPECT_TRUE(state.turnBirdToDynamicTimer.empty());
    EXPECT_EQ(h->timers().size(), 0u);
    const double x = trap->x(), y = trap->y();
    h.step(30);
    // Compared exactly on purpose: even one late timer step would shift the trap by 6 points.
    EXPECT_EQ(trap->x(), x);
    EXPECT_EQ(trap->y(), y);
    lb->destroy();  // a second destroy finds nothing to cancel
    EXPECT_EQ(state.roundtrapsNmbr, 0);
}

// The builder is a temporary and is gone after its create, so the timers have to notice by
// themselves that their traps were removed.
TEST_F(Builders, RoundTrapTimersEndWithTheirTrapsWhereNoLevelBuilderRuns) {
    // The boss stage removes its groups but has no level builder to call.
    game::TrapsBuilder(1, builderFixture("round-traps.level")).create(state, *state.trapsGroup);
    h.step(3);
    controller->removeSelf();
    // In contrast to the teardown through the level builder, one frame must pass before the timers
    // are found inactive.
    h.step(1);
    for (const auto& t : state.moveRoundTrapTimer) EXPECT_FALSE(t.active());
    EXPECT_EQ(h->timers().size(), 0u);
}

// The old traps are still in their group when the second level is loaded, so their timers can only
// end because the new load cancels them, not because their traps vanished.
TEST_F(Builders, ANewTrapsLoadStartsAnEmptyTimerList) {
    game::TrapsBuilder(1, builderFixture("round-traps.level")).create(state, *state.trapsGroup);
    // Copies the handles, since the list in state is expected to be empty after the next create.
    const auto old = state.moveRoundTrapTimer;
    game::TrapsBuilder fresh(1, levelFixture("reference.level"));  // a level without round traps
    fresh.create(state, *state.trapsGroup);
    EXPECT_TRUE(state.moveRoundTrapTimer.empty());
    EXPECT_EQ(state.roundtrapsNmbr, 0);
    for (const auto& t : old) EXPECT_FALSE(t.active()) << "a timer of the old list still runs";
}

// ---- the whole world, looked at

class ThemeShots : public Builders, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// The level number chooses the floor and background theme and the name chooses the fixture, so the
// two halves of the parameter must belong together.
TEST_P(ThemeShots, EveryItemKindOnTheFirstScreen) {
    const auto [theme, level] = GetParam();
    buildAll(level, builderFixture(std::string(theme) + "-every-kind.level"));
    // Three blocks count twice because of their sensors. The forest and desert fixtures come to 15
    // children, and the inferno one has one item more, 16.
    EXPECT_EQ(state.levelgfxGroup->numChildren(), 3u * 2 + 4 + (std::string(theme) == "inferno" ? 4 : 3) + 2);
    EXPECT_EQ(state.enemyGroup->numChildren(), 5u);
    EXPECT_EQ(state.trapsGroup->numChildren(), 4u);
    EXPECT_EQ(state.roundtrapsNmbr, 1);
    h.step(60);  // the walkers land; the round trap has come a third of its way round
    const auto file = std::filesystem::path(SHOT_DIR) / (std::string("builders-") + theme + ".png");
    ASSERT_TRUE(h.screenshot(file)) << file;
    // The floor strip fills the bottom of the screen with the theme's ground, not black.
    const engine::Color c = h->renderer().pixelAtContent(480, 620);
    EXPECT_GT(c.r + c.g + c.b, 0.1f);
    // The world is taken down in the run's own order after the picture and pixel are read;
    // TearDown then finds the controller already removed.
    controller->removeSelf();
    lb->destroy();
}

// Levels 1, 2 and 3 are the first of each theme in the level order tested above. The lambda names
// each case after its theme, so a failure shows up as forest, desert or inferno instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeShots,
                         ::testing::Values(std::make_pair("forest", 1), std::make_pair("desert", 2),
                                           std::make_pair("inferno", 3)),
                         [](const auto& p) { return std::string(p.param.first); });

}  // namespace
