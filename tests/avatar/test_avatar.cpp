// The hero avatar: the six appearance tables against the generated hero sheets, the three layer
// builders (placement, body, stills, intro mode, load-time snapshots, damaged saves) and the glue
// that keeps the three layers of one avatar together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/heroesalldata.h"
#include "data/records.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/savecodec.h"
#include "engine/shapes.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "globals.h"
#include "modules/avatarglue.h"
#include "modules/herobuilder.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "registry.h"
#include "scenes/heroes.h"

namespace {

namespace data = game::data;
using data::Action;
using data::Layer;
using data::RecordId;

// The sheet test loops over this array for each record, so a layer left out here would go
// unchecked there.
constexpr std::array<Layer, 3> kLayers = {Layer::top, Layer::head, Layer::legs};

constexpr const char* kPassPhrase = "test-only:avatar/phrase#27c";

// ---- The tables against the sheets (no engine needed) ------------------------------------------

TEST(AppearanceTables, EveryRecordOfEveryHeroNamesSheetsAndFramesThatExist) {
    // These table tests run without the game fixture, so the resource folder is set by hand before
    // a frame table is loaded or a file is looked up under it.
    engine::files::setResourceDir(ZINNOA_RES_DIR);
    engine::ModuleCache cache;
    data::registerAppearanceData(cache);
    for (int hero = 1; hero <= 6; ++hero) {
        auto table = data::appearanceTable(cache, hero);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->availableheroes(), 6);
        EXPECT_EQ(table->heroessettings().at("mainheroesdata").size(), 10u);
        for (int k = 1; k <= 10; ++k) {
            const data::Record* r = table->record(k);
            ASSERT_TRUE(r) << hero << "/" << k;
            for (Layer layer : kLayers) {
                SCOPED_TRACE("hero " + std::to_string(hero) + " record " + std::to_string(k) + " field " +
                             data::sheetInfoField(layer));
                const std::string module = data::sheetInfo(*r, layer);
                const std::string folder = data::heroFolder(hero);
                EXPECT_EQ(module.rfind("graphics.spritesheets.heroes." + folder + ".", 0), 0u);
                // The path is rebuilt here from the module name, dots turned to slashes, so that
                // `imageSheet` is compared with a separately derived value:
                // "graphics.spritesheets.heroes.talvo.blousegreen" gives
                // "graphics/spritesheets/heroes/talvo/blousegreen.png".
                std::string image = module;
                for (char& c : image) c = c == '.' ? '/' : c;
                EXPECT_EQ(data::imageSheet(*r, layer), image + ".png");
                EXPECT_TRUE(std::filesystem::exists(engine::files::resource(image + ".png")));
                auto sheet = data::frameTable(cache, module);
                ASSERT_TRUE(sheet->valid());
                const engine::FrameTable& t = sheet->getSheet();
                EXPECT_EQ(t.sheetContentWidth, 1988);
                EXPECT_EQ(t.sheetContentHeight, 1888);
                ASSERT_EQ(t.frames.size(), 52u);
                // Frames are numbered from 1 but the vector from 0. The sheet is 7 frames wide
                // (1988 / 284) and 8 high (1888 / 236). Frame 52 is index 51, which is row 7,
                // column 2: x = 2 * 284 = 568, y = 7 * 236 = 1652. Frame 8 is the first to wrap to
                // the second row.
                const engine::FrameRect f52 = t.frames[51], f8 = t.frames[7];
                EXPECT_EQ(std::vector<int>({f52.x, f52.y, f52.width, f52.height}),
                          std::vector<int>({568, 1652, 284, 236}));
                EXPECT_EQ(std::vector<int>({f8.x, f8.y, f8.width, f8.height}),
                          std::vector<int>({0, 236, 284, 236}));
                for (Action a : data::kActions) {
                    const std::string start = data::startName(*r, a, layer);
                    if (a == Action::attack) {
                        EXPECT_EQ(start, "");  // the sheets have no attack frames
                        continue;
                    }
                    auto first = sheet->getFrameIndex(start);
                    // The start name must be found on the sheet of its own layer; the index is an
                    // optional and is dereferenced below, hence the ASSERT.
                    ASSERT_TRUE(first) << start;
                    auto count = data::frameCount(*r, a);
                    ASSERT_TRUE(count);
                    // Thirteen frames per action: the last frame shown stays in the action.
                    const int last = *first + *count - 1;
                    // Subtracting 1 before dividing makes frames 1 to 13 block 0, 14 to 26 block
                    // 1, and so on. A start at 1 with 12 frames ends at 12, still block 0; a count
                    // of 14 would end at frame 14, in block 1, and show a frame of the next
                    // action.
                    EXPECT_EQ((*first - 1) / 13, (last - 1) / 13) << data::sequenceName(a);
                }
            }
        }
    }
    // The same module twice is the same cached table.
    EXPECT_EQ(data::appearanceTable(cache, 2), data::appearanceTable(cache, 2));
    // The table lookup itself does not replace a bad hero number: 0 yields null. Falling back to
    // hero 1 is the builders' work, tested further down.
    EXPECT_EQ(data::appearanceTable(cache, 0), nullptr);
}

TEST(AppearanceTables, ShippedValuesOfRecordOne) {
    engine::ModuleCache cache;
    struct Case {
        int hero;
        const char* top;
        const char* top2;
        int loseFrames;
    };
    // Each case holds the hero, the top of record 1, the top of record 2 and the number of lose
    // frames. Hero 2 is the odd one with a single lose frame, which the sequence timing test below
    // depends on.
    for (const Case& c :
         {Case{1, "tshirtblue", "tshirtorange", 12}, Case{2, "tshirtgreen", "tshirtorange", 1},
          Case{3, "blousegreener", "blouseblack", 12}, Case{4, "tshirtorange", "tshirtblue", 12},
          Case{5, "blousepink", "blousegreen", 12}, Case{6, "hoodypink", "hoodyblue", 12}}) {
        auto t = data::appearanceTable(cache, c.hero);
        const data::Record& r1 = *t->record(1);
        const std::string f = data::heroFolder(c.hero);
        EXPECT_EQ(data::sheetInfo(r1, Layer::top), "graphics.spritesheets.heroes." + f + "." + c.top);
        EXPECT_EQ(data::imageSheet(*t->record(2), Layer::top),
                  "graphics/spritesheets/heroes/" + f + "/" + c.top2 + ".png");
        EXPECT_EQ(data::frameCount(r1, Action::lose), c.loseFrames);
        EXPECT_EQ(data::frameTime(r1, Action::lose), 900);
        EXPECT_EQ(data::frameTime(r1, Action::stand), 1200);
        EXPECT_EQ(data::frameTime(r1, Action::jump), 1000);
        EXPECT_EQ(data::startName(r1, Action::jumpdown, Layer::head), "Armature_jump_00");
        EXPECT_EQ(data::startName(r1, Action::lose, Layer::legs), "Armature_die_00");
        // Slots past the hero's rows wear item 1.
        EXPECT_EQ(data::sheetInfo(*t->record(10), Layer::top), data::sheetInfo(r1, Layer::top));
        EXPECT_EQ(data::sheetInfo(*t->record(7), Layer::legs), data::sheetInfo(r1, Layer::legs));
        // Heroes 1 and 4 have a head item of their own in slot 6, a green and a blue hat. For the
        // other four, slot 6 is already past their head items and repeats item 1.
        EXPECT_EQ(data::sheetInfo(*t->record(6), Layer::head),
                  c.hero == 1 || c.hero == 4
                      ? "graphics.spritesheets.heroes." + f + ".hat" + (c.hero == 1 ? "green" : "blue")
                      : data::sheetInfo(r1, Layer::head));
        // Records run from 1 to 10. Either side of that range gives null, not the item 1 filler
        // that the unused slots inside it hold.
        EXPECT_EQ(t->record(0), nullptr);
        EXPECT_EQ(t->record(11), nullptr);
    }
    EXPECT_EQ(data::appearanceTable(cache, 1)->record(1)->value("name", ""), "BREK");
    EXPECT_EQ(data::appearanceTable(cache, 2)->record(1)->value("name", ""), "TALVO");
    // A name is not present in every hero's record, which is why the two lines above read it
    // through `value` with a default.
    EXPECT_FALSE(data::appearanceTable(cache, 3)->record(1)->contains("name"));
}

TEST(FrameTables, NamesAndUnknownNames) {
    engine::files::setResourceDir(ZINNOA_RES_DIR);
    engine::ModuleCache cache;
    auto top = data::frameTable(cache, "graphics.spritesheets.heroes.talvo.blousegreen");
    auto legs = data::frameTable(cache, "graphics.spritesheets.heroes.talvo.trouserspurple");
    // Indexes count from 1, and an unknown name is an empty optional, not 0. Names differ between
    // layers of one outfit: frame 1 is "Armature_down_00" on this top sheet but "Armature_die_00"
    // on the legs sheet, so a start name has to be looked up with the layer it was written for.
    EXPECT_EQ(top->getFrameIndex("Armature_run_00"), 40);
    EXPECT_EQ(top->getFrameIndex("Armature_down_00"), 1);
    EXPECT_EQ(legs->getFrameIndex("Armature_die_00"), 1);
    EXPECT_EQ(legs->getFrameIndex("Armature_down_00"), std::nullopt);
    EXPECT_EQ(top->getFrameIndex("no such frame"), std::nullopt);
    // A missing table, or a name that could leave the resource folder, is an empty table.
    EXPECT_FALSE(data::frameTable(cache, "graphics.spritesheets.heroes.talvo.nothing")->valid());
    EXPECT_EQ(data::FrameTableModule::fileFor("graphics..secret"), "");
    EXPECT_EQ(data::FrameTableModule::fileFor("a/../b"), "");
    // The frame table takes the same dots-to-slashes path as the image, but ends in .json instead
    // of .png.
    EXPECT_EQ(data::FrameTableModule::fileFor("graphics.x.y"), "graphics/x/y.json");
}

// ---- The builders --------------------------------------------------------------------------

class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::Options o;
        o.passPhrase = kPassPhrase;
        o.recordSound = false;
        // Only the avatar's own modules are registered, so these tests run without the bootstrap,
        // the audio module or the sound recorder.
        o.registrations = [](engine::ModuleCache& cache) { game::registerHeroAvatar(cache); };
        o.bootstrap = false;
        o.introOver = true;
        o.audioModule = false;
        game_.start(o);
        // The group hangs from the engine's stage, so it can only be made once the fixture has
        // started, and TearDown lets go of it before the fixture stops.
        group_ = engine::newGroup(&h_->engine().stage());
    }
    void TearDown() override {
        group_.reset();
        game_.stop();
    }
    engine::ModuleCache& cache() { return game_.cache(); }
    // Stores a value in a record, whole.
    void store(RecordId id, const std::string& key, data::Record value) {
        game_.store(id, key, std::move(value));
    }
    // Stores one slot number per layer under that hero's own keys. It neither chooses the hero nor
    // touches a builder already loaded; the outfit is seen at the next load.
    void wear(int hero, int top, int head, int legs) {
        store(RecordId::topItems, data::chosenKey(RecordId::topItems, hero), top);
        store(RecordId::headItems, data::chosenKey(RecordId::headItems, hero), head);
        store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, hero), legs);
    }
    // This only drops the three builders. The records are read when `top()`, `head()` or `legs()`
    // next loads one, and a builder pointer taken before the drop still refers to the old object
    // with its old snapshot.
    void reload() { game::dropHeroBuilders(cache()); }
    // The first call after a drop loads the builder and later calls return the loaded one. Which
    // accessor a test calls first therefore decides when the records are read and which builders
    // exist at all.
    std::shared_ptr<game::HeroBuilder> top() {
        return cache().require<game::HeroBuilder>(game::HeroBuilder::kName);
    }
    std::shared_ptr<game::HeroBuilderH> head() {
        return cache().require<game::HeroBuilderH>(game::HeroBuilderH::kName);
    }
    std::shared_ptr<game::HeroBuilderL> legs() {
        return cache().require<game::HeroBuilderL>(game::HeroBuilderL::kName);
    }
    bool logged(const std::string& part) const { return game_.logged(part); }

    gametest::GameFixture game_;
    // This refers to the fixture's pointer, not to the harness, because it is bound before `SetUp`
    // has started anything. It must stay declared after `game_`, since members are initialised in
    // order of declaration.
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    std::vector<std::string>& log_ = game_.log;
    engine::GroupRef group_;
};

std::string sheetOf(const engine::SpriteRef& s) { return s->sheet()->path(); }
std::string sheetPath(int hero, const std::string& item) {
    return "graphics/spritesheets/heroes/" + data::heroFolder(hero) + "/" + item + ".png";
}

TEST_F(Builders, CreatePlacesTheTopLayerWithItsBodyByTheStoredHero) {
    struct Case {
        int hero;
        double feet;
    };
    // Only the lower edge of the body depends on the hero: 92 for heroes 1 and 4, 88 for 5 and 6.
    for (const Case& c : {Case{1, 92}, Case{4, 92}, Case{5, 88}, Case{6, 88}}) {
        SCOPED_TRACE("hero " + std::to_string(c.hero));
        store(RecordId::game, "playerschosen", c.hero);
        reload();
        engine::SpriteRef s = top()->create(group_.get(), 123, 456);  // x and y change nothing
        EXPECT_EQ(s->x(), 480);
        EXPECT_EQ(s->y(), 640 - 130);
        // The minus sign mirrors the frame without changing its size, so a size comparison needs
        // the absolute value.
        EXPECT_EQ(s->xScale, -0.65);
        EXPECT_EQ(s->yScale, 0.65);
        EXPECT_EQ(s->anchorX, 0.5);
        EXPECT_EQ(s->anchorY, 1);
        EXPECT_EQ(s->sequence(), "stand");
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->name, "player");
        for (const char* seq : {"run", "stand", "jump", "jumpdown", "herolose"})
            EXPECT_TRUE(s->hasSequence(seq)) << seq;
        // The list holds x, y pairs for four corners, so the feet are at indexes 3 and 5. The
        // intro test reads index 3 to tell whose body was built.
        const std::vector<double> shape = {-15, -5, -15, c.feet, 25, c.feet, 25, -5};
        EXPECT_EQ(game::G().playerShape, shape);
        ASSERT_TRUE(s->body());
        const engine::BodyOptions& o = s->body()->options();
        EXPECT_EQ(o.type, engine::BodyType::Dynamic);
        EXPECT_EQ(o.shape, engine::BodyShape::Polygon);
        ASSERT_EQ(o.corners.size(), 4u);
        EXPECT_EQ(o.corners[1].y, c.feet);
        EXPECT_EQ(o.friction, 1);
        EXPECT_EQ(o.bounce, 0);
        EXPECT_EQ(o.filter.groupIndex, -1);
        EXPECT_TRUE(o.fixedRotation);
        EXPECT_FALSE(o.sleepingAllowed);
        // The body sits at the frame's centre as drawn at scale 1: 118 points above the feet.
        EXPECT_EQ(s->body()->originOffset().x, 0);
        // Half of the 236-point frame is 118, measured up from the feet because the sprite is
        // anchored at its bottom edge. Half of the sprite as drawn at 0.65 would be only 76.7.
        EXPECT_EQ(s->body()->originOffset().y, -118);
        EXPECT_EQ(sheetOf(s),
                  data::imageSheet(*data::appearanceTable(cache(), c.hero)->record(1), Layer::top));
    }
}

TEST_F(Builders, WithoutAPhysicsWorldTheBodyNeitherFallsNorFails) {
    engine::SpriteRef s = top()->create(group_.get());
    h_->step(60);
    EXPECT_EQ(s->y(), 640 - 130);
    EXPECT_FALSE(s->body()->inWorld());
    // With a world running, the same body falls.
    h_->engine().physics().setGravity(0, 30);
    // The body was created before the world started; starting it has to take in bodies that
    // already exist, or the sprite would stay where it is.
    h_->engine().physics().start();
    h_->step(10);
    // y grows downwards, so a falling hero has a larger y.
    EXPECT_GT(s->y(), 640 - 130);
    h_->engine().physics().stop();
}

TEST_F(Builders, HeadAndLegsAndStillsOfEveryLayer) {
    // Each layer gets a different slot, so a builder that read another layer's record would show
    // the wrong sheet.
    wear(3, 2, 4, 6);
    store(RecordId::game, "playerschosen", 3);
    reload();
    auto t = top();
    auto hd = head();
    auto lg = legs();
    engine::SpriteRef a = t->create(group_.get());
    engine::SpriteRef b = hd->create(group_.get());
    engine::SpriteRef c = lg->create(group_.get());
    EXPECT_EQ(sheetOf(a), sheetPath(3, "blouseblack"));
    EXPECT_EQ(sheetOf(b), sheetPath(3, "hatred"));
    EXPECT_EQ(sheetOf(c), sheetPath(3, "trouserspink"));
    // Only the top layer is named and carries a body. The head and legs are plain pictures, so one
    // avatar is one body in the physics.
    for (const auto& s : {b, c}) {
        EXPECT_EQ(s->name, "");
        EXPECT_EQ(s->body(), nullptr);
        EXPECT_EQ(s->xScale, -0.65);
        EXPECT_TRUE(s->isPlaying());
    }
    // Stills: the hero's own stored outfit, at 45 percent, not playing, no body, and
    // `heroesData` left as it was.
    wear(5, 3, 2, 4);  // stored after the load: the snapshot does not see it
    auto before = game::G().heroesData;
    // The stills come from the common base class, so one loop runs them through all three
    // builders. The raw pointers are good as long as `t`, `hd` and `lg` hold the builders.
    for (auto* b2 : {static_cast<game::LayerBuilder*>(t.get()), static_cast<game::LayerBuilder*>(hd.get()),
                     static_cast<game::LayerBuilder*>(lg.get())}) {
        engine::SpriteRef p = b2->createFerolin(group_.get());
        EXPECT_EQ(p->xScale, -0.45);
        EXPECT_EQ(p->yScale, 0.45);
        EXPECT_EQ(p->x(), 480);
        EXPECT_EQ(p->y(), 510);
        EXPECT_EQ(p->sequence(), "stand");
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->body(), nullptr);
        EXPECT_EQ(p->name, "");
        engine::SpriteRef l = b2->createLumika(group_.get());
        // These are the items hero 5 had at the load. Reading the records again here would show
        // top item 3, stored just above, instead of blousepink, which is item 1.
        EXPECT_EQ(sheetOf(l), sheetPath(5, b2->layer() == Layer::top    ? "blousepink"
                                           : b2->layer() == Layer::head ? "haircutone"
                                                                        : "skirtonegreen"));
    }
    // The head and legs builders take their table from `heroesData`, so a still that changed it
    // would make the next head or legs `create` dress another hero.
    EXPECT_EQ(game::G().heroesData, before);
    // Three layers and six stills were made, but only the one top layer from `create` added a
    // body.
    EXPECT_EQ(engine::Engine::get().physics().bodyCount(), 1u);
}

TEST_F(Builders, IntroModeBuildsHeroesOneToSixThenRepeatsTheSixth) {
    store(RecordId::game, "playerschosen", 5);
    store(RecordId::headItems, data::chosenKey(RecordId::headItems, 5), 3);
    store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, 5), 2);
    reload();
    game::G().introison = true;
    // The intro state is set before the first `create`, whose top build reads this number, builds
    // that hero and moves the number on.
    game::G().introheronumber = 1;
    auto t = top();
    auto hd = head();
    auto lg = legs();
    for (int call = 1; call <= 7; ++call) {
        const int hero = std::min(call, 6);
        SCOPED_TRACE("call " + std::to_string(call));
        // The top has to come first in each round: its `create` switches `heroesData` to the next
        // intro hero, and the head and legs then build from that table.
        engine::SpriteRef a = t->create(group_.get());
        engine::SpriteRef b = hd->create(group_.get());
        engine::SpriteRef c = lg->create(group_.get());
        const auto table = data::appearanceTable(cache(), hero);
        // In the intro the top wears the slot equal to the hero's number, while head and legs keep
        // the chosen hero's slots, 3 and 2. Call 2 thus shows hero 2 with top 2, head 3 and legs
        // 2.
        EXPECT_EQ(sheetOf(a), data::imageSheet(*table->record(hero), Layer::top));
        EXPECT_EQ(sheetOf(b), data::imageSheet(*table->record(3), Layer::head));
        EXPECT_EQ(sheetOf(c), data::imageSheet(*table->record(2), Layer::legs));
        // The body does not follow the intro hero: in call 1 hero 1 is drawn, whose own body would
        // reach 92, yet the value is hero 5's 88.
        EXPECT_EQ(game::G().playerShape[3], 88);  // the chosen hero's body
        // The number goes from 1 to 7 and stops there: call 6 leaves 7 and call 7, which repeats
        // hero 6, leaves 7 again.
        EXPECT_EQ(game::G().introheronumber, std::min(call + 1, 7));
    }
    // After the intro a fresh load builds the chosen hero again.
    game::G().introison = false;
    game::G().introheronumber = 0;
    // Clearing the flags is not enough. The loaded builder keeps the last intro hero and also his
    // slot 6, since item 1 of hero 6 would be hoodypink.
    EXPECT_EQ(sheetOf(t->create(group_.get())), sheetPath(6, "blousebluerer"));
    reload();
    EXPECT_EQ(sheetOf(top()->create(group_.get())), sheetPath(5, "blousepink"));
}

// The head and legs builders build from the table in `heroesData`, whoever left it there: with
// no top `create` before them, the table of the last builder load or of the last intro build.
TEST_F(Builders, AHeadOrLegsCreateWithoutATopCreateTakesTheTableLeftInHeroesData) {
    store(RecordId::game, "playerschosen", 3);
    store(RecordId::headItems, data::chosenKey(RecordId::headItems, 3), 4);
    store(RecordId::legsItems, data::chosenKey(RecordId::legsItems, 3), 6);
    reload();
    // 1. Only the head and legs loaded, no top built at all: the chosen hero's table.
    auto hd = head();
    auto lg = legs();
    // Confirms that no top builder took part, so the table used next was put there by loading the
    // head or legs builder.
    EXPECT_FALSE(cache().isLoaded(game::HeroBuilder::kName));
    EXPECT_EQ(sheetOf(hd->create(group_.get())), sheetPath(3, "hatred"));
    EXPECT_EQ(sheetOf(lg->create(group_.get())), sheetPath(3, "trouserspink"));
    // 2. An intro build switched the table to intro hero 2: head and legs built afterwards, with no
    // top create of their own, take hero 2's table at the chosen hero's slots, again and again.
    game::G().introison = true;
    game::G().introheronumber = 1;
    auto t = top();
    t->create(group_.get());
    // The first intro build makes hero 1 and the second hero 2; it is the second that leaves hero
    // 2's table behind.
    t->create(group_.get());
    const auto hero2 = data::appearanceTable(cache(), 2);
    // Two rounds show that head and legs builds do not advance the intro hero: both rounds get
    // hero 2.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sheetOf(hd->create(group_.get())), data::imageSheet(*hero2->record(4), Layer::head));
        EXPECT_EQ(sheetOf(lg->create(group_.get())), data::imageSheet(*hero2->record(6), Layer::legs));
    }
    game::G().introison = false;
    game::G().introheronumber = 0;
    // 3. A later load of one builder puts the chosen hero's table back for the others too.
    cache().drop(game::HeroBuilderL::kName);
    // Only the legs builder is loaded again, yet `hd`, never reloaded, returns to hero 3 as well,
    // because the table is shared through `heroesData`.
    auto lg2 = legs();
    EXPECT_EQ(sheetOf(hd->create(group_.get())), sheetPath(3, "hatred"));
    EXPECT_EQ(sheetOf(lg2->create(group_.get())), sheetPath(3, "trouserspink"));
}

TEST_F(Builders, AReloadShowsANewOutfitAndWithoutOneTheOld) {
    auto t = top();
    auto l = legs();
    // Stored after both builders were loaded, so neither the new outfit nor the new hero shows in
    // the next two lines.
    wear(1, 4, 1, 5);
    store(RecordId::game, "playerschosen", 2);
    EXPECT_EQ(sheetOf(t->create(group_.get())), sheetPath(1, "tshirtblue"));
    EXPECT_EQ(sheetOf(l->create(group_.get())), sheetPath(1, "shortsgreen"));
    reload();
    // Storing after `reload()` is still in time, because the builders are loaded only by the calls
    // below.
    wear(2, 4, 1, 5);
    EXPECT_EQ(sheetOf(top()->create(group_.get())), sheetPath(2, "hoodyblue"));
    EXPECT_EQ(sheetOf(legs()->create(group_.get())), sheetPath(2, "trousersbrown"));
}

TEST_F(Builders, DamagedSavesBuildHeroOneSlotOneAndLog) {
    struct Case {
        data::Record hero, slot;
        int builtHero, builtSlot;
        const char* log;
    };
    // Hero and slot are repaired separately. Hero 9 becomes hero 1 but hero 1's stored slot 2 is
    // still worn; with hero 3 and slot 15 the hero stays and only the slot becomes 1. A text and a
    // fraction count as damage just like a number out of range.
    for (const Case& c :
         {Case{9, 2, 1, 2, "playerschosen"}, Case{"two", 2, 1, 2, "playerschosen"},
          Case{0, 1, 1, 1, "playerschosen"}, Case{3, 15, 3, 1, "chosencompanionPindle"},
          Case{3, 0, 3, 1, "chosencompanionPindle"}, Case{3, 2.5, 3, 1, "chosencompanionPindle"}}) {
        SCOPED_TRACE(c.hero.dump() + " / " + c.slot.dump());
        // Without this, a line logged by an earlier case could satisfy the check at the end of
        // this one.
        log_.clear();
        game_.plant(RecordId::game, "playerschosen", c.hero);
        // The slot must be planted under the key of the hero that will really be built, so the
        // fallback is worked out here too. The type is tested first because `get<int>` on a text
        // such as "two" would throw.
        const int hero = c.hero.is_number_integer() && c.hero.get<int>() >= 1 && c.hero.get<int>() <= 6
                             ? c.hero.get<int>()
                             : 1;
        game_.plant(RecordId::topItems, data::chosenKey(RecordId::topItems, hero), c.slot);
        reload();
        engine::SpriteRef s = top()->create(group_.get());
        EXPECT_EQ(top()->chosenHero(), c.builtHero);
        EXPECT_EQ(top()->recordIndex(), c.builtSlot);
        auto table = data::appearanceTable(cache(), c.builtHero);
        EXPECT_EQ(sheetOf(s), data::imageSheet(*table->record(c.builtSlot), Layer::top));
        EXPECT_TRUE(logged(c.log));
    }
}

TEST_F(Builders, AnUnknownStartNameLeavesOnlyThatSequenceOut) {
    auto table = data::appearanceTable(cache(), 1);
    // A copy, so that the edits below do not reach the cached table that other lookups share.
    data::Record r = *table->record(1);
    r[data::startField(Action::jump, Layer::legs)] = "Armature_fly_00";
    auto sheet = data::frameTable(cache(), data::sheetInfo(r, Layer::legs));
    auto seqs = game::LayerBuilder::sequencesFor(r, Layer::legs, *sheet);
    std::vector<std::string> names;
    for (const auto& s : seqs) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"run", "stand", "jumpdown", "herolose"}));
    EXPECT_TRUE(logged("Armature_fly_00"));
    // With attack fields present, "attack" is built in its place in the order.
    r[data::startField(Action::attack, Layer::legs)] = "Armature_run_00";
    // An action needs its start name, frame count and time. The shipped records have no attack
    // start, so normally no "attack" sequence appears.
    r[data::countField(Action::attack)] = 12;
    r[data::timeField(Action::attack)] = 500;
    names.clear();
    for (const auto& s : game::LayerBuilder::sequencesFor(r, Layer::legs, *sheet)) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"run", "stand", "jumpdown", "attack", "herolose"}));
}

TEST_F(Builders, SequencesShowTheirFramesInTheirTimes) {
    engine::SpriteRef s = top()->create(group_.get());
    s->setSequence("jump");
    s->setFrame(4);
    // `setFrame` counts within the sequence and `sheetFrame` within the whole sheet, both from 1.
    // Jump starts at 27, so its frame 4 is 27 + 3 = 30; stand starts at 14, so its frame 3 is 16.
    EXPECT_EQ(s->sheetFrame(), 30);
    s->setSequence("stand");
    s->setFrame(3);
    EXPECT_EQ(s->sheetFrame(), 16);
    // "run" passes in 1000 ms whatever the record says, "stand" in its own 1200 ms.
    struct Case {
        const char* seq;
        int frames;
        int sheetFrame;
    };
    // The figures fit 60 steps a second and 12 frames a sequence. Run starts at 40: 30 steps are
    // half of 1000 ms, so 40 + 6 = 46; 59 steps reach the last frame, 51; 60 wrap to 40. Stand
    // starts at 14: 500 of 1200 ms are 5 frames, giving 19.
    for (const Case& c :
         {Case{"run", 30, 46}, Case{"stand", 30, 19}, Case{"run", 59, 51}, Case{"run", 60, 40}}) {
        s->setSequence(c.seq);
        s->play();
        h_->step(c.frames);
        EXPECT_EQ(s->sheetFrame(), c.sheetFrame) << c.seq << " after " << c.frames;
    }
    // Talvo's first outfit falls in one frame and stays there.
    store(RecordId::game, "playerschosen", 2);
    reload();
    engine::SpriteRef t = top()->create(group_.get());
    t->setSequence("herolose");
    t->play();
    // 90 steps are 1.5 seconds, longer than the 900 ms of the lose action, so a sequence that ran
    // on past its one frame would show here.
    h_->step(90);
    EXPECT_EQ(t->sheetFrame(), 1);
    EXPECT_EQ(t->frameCountInSequence(), 1);
}

TEST_F(Builders, PositionQueriesReportTheHeldHeroAndMoveRightLeftActsByItsStep) {
    auto t = top();
    engine::SpriteRef held = t->create(group_.get());
    engine::SpriteRef later = t->create(group_.get());
    game::RunState run;
    // The queries go by the hero held in the run, not by the sprite the builder made last, which
    // is why a second sprite stands elsewhere.
    run.hero = held;
    held->setPosition(100, 200);
    later->setPosition(300, 400);
    EXPECT_EQ(t->heroPositionX(run), 100);
    EXPECT_EQ(t->heroPositionY(run), 200);
    held->body()->setLinearVelocity(0, -250.5);
    // The fraction is dropped: -250.5 reads as -250, where rounding down would give -251.
    EXPECT_EQ(t->getTheLinearVelocityY(run), -250);
    struct Case {
        double dx, x, xScale;
        const char* sequence;
    };
    held->setSequence("run");
    // The cases build on each other: x goes 100, 97, 99, 99. A step of 0.5 changes nothing at all,
    // while a step of exactly 0 keeps the place and the facing but switches to "stand". A real
    // move also sets the scale to 1.5 in size, whatever it was before.
    for (const Case& c : {Case{0.5, 100, -0.65, "run"}, Case{-3, 97, -1.5, "run"}, Case{2, 99, 1.5, "run"},
                          Case{0, 99, 1.5, "stand"}}) {
        game::moverightleft(*held, c.dx);
        EXPECT_EQ(held->x(), c.x) << c.dx;
        EXPECT_EQ(held->xScale, c.xScale) << c.dx;
        EXPECT_EQ(held->sequence(), c.sequence) << c.dx;
    }
    EXPECT_TRUE(held->isPlaying());
}

// ---- The glue ----------------------------------------------------------------------------------

TEST_F(Builders, GluedLayersFollowTheTopAndStayOnMatchingFrames) {
    wear(1, 3, 2, 4);
    reload();
    game::Avatar a = game::buildAvatar(*group_);
    ASSERT_TRUE(a.complete());
    // Stacked legs, top, head.
    EXPECT_EQ(group_->child(0), a.legs);
    EXPECT_EQ(group_->child(1), a.top);
    EXPECT_EQ(group_->child(2), a.head);
    EXPECT_EQ(a.legs->y(), a.top->y() + 5);
    game::RunState run;
    run.hero = a.top;
    run.heroh = a.head;
    run.herol = a.legs;
    a.select("run");
    game::AvatarGlue glue;
    // The 5 is the same legs offset that `buildAvatar` used above; another value would shift the
    // legs at the first glued step.
    glue.attach(a, 5);
    glue.start();
    for (int frames : {1, 7, 23}) {
        // Only the top is moved, and before the step, because the glue brings the other layers
        // along while the engine steps.
        a.top->setX(a.top->x() + 13);
        h_->step(frames);
        EXPECT_EQ(a.head->x(), a.top->x());
        EXPECT_EQ(a.head->y(), a.top->y());
        EXPECT_EQ(a.legs->y(), a.top->y() + 5);
        EXPECT_EQ(a.head->frame(), a.top->frame());
        EXPECT_EQ(a.legs->frame(), a.top->frame());
    }
    // The run scene's pause and continue, through the three builders.
    top()->pauseanimation(run);
    head()->pauseanimation(run);
    legs()->pauseanimation(run);
    const int held = a.top->frame();
    // While paused, only the top's frame is compared. The checks after the resume show that the
    // three layers did not drift apart.
    h_->step(17);
    EXPECT_EQ(a.top->frame(), held);
    top()->playanimation(run);
    head()->playanimation(run);
    legs()->playanimation(run);
    h_->step(29);
    EXPECT_EQ(a.head->frame(), a.top->frame());
    EXPECT_EQ(a.legs->frame(), a.top->frame());
    // A removed avatar is no longer followed, and stopping twice is harmless.
    a.remove();
    h_->step(2);
    glue.stop();
    glue.stop();
    EXPECT_FALSE(glue.running());
}

TEST_F(Builders, ScreenshotsOfEachHeroInAMixedOutfitRunning) {
    const std::filesystem::path dir = AVATAR_SCREENSHOTS;
    std::filesystem::create_directories(dir);
    // Anchored at its top left corner, this covers 960 by 640 from the origin. It is added first
    // so that the avatars are drawn over it.
    auto sky = engine::newRect(group_.get(), 960, 640);
    sky->anchorX = sky->anchorY = 0;
    sky->fill = engine::rgb255(170, 210, 240);
    std::vector<game::Avatar> avatars;
    std::vector<std::unique_ptr<game::AvatarGlue>> glue;
    for (int hero = 1; hero <= 6; ++hero) {
        wear(hero, 3, 2, 4);
        store(RecordId::game, "playerschosen", hero);
        reload();
        game::Avatar a = game::buildAvatar(*group_);
        a.select("run");
        a.top->xScale = -1.3;  // twice the play size, to see the waist
        a.top->yScale = 1.3;
        a.head->xScale = a.legs->xScale = -1.3;
        a.head->yScale = a.legs->yScale = 1.3;
        // Three columns and two rows by integer division: hero 1 stands at (160, 310), hero 4
        // starts the second row at (160, 630).
        a.top->setPosition(160 + 320 * ((hero - 1) % 3), 320 + 320 * ((hero - 1) / 3) - 10);
        glue.push_back(std::make_unique<game::AvatarGlue>());
        // The legs offset is in points at play size, so it is doubled along with the scale, from
        // 0.65 to 1.3.
        glue.back()->attach(a, 2 * game::legsOffsetFor(hero));
        glue.back()->start();
        avatars.push_back(a);
    }
    // Each hero covers the sky somewhere down the middle of its frame (a lying hero lies low in it).
    const engine::Color skyColour = sky->fill;
    // Looks at 19 points down the middle line of each box, from 1/20 to 19/20 of its height, and
    // counts those that differ from the sky. One is enough, since much of a frame may be
    // transparent.
    auto expectEachHeroDrawn = [&](const std::vector<engine::ObjectRef>& tops) {
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const engine::Bounds b = engine::contentBox(*tops[i]);
            int covered = 0;
            for (int k = 1; k < 20; ++k)
                covered +=
                    !h_->shows({(b.left + b.right) / 2, b.top + b.height() * k / 20}, skyColour, 0.05f);
            EXPECT_GE(covered, 1) << "hero " << i + 1 << " is not drawn at its place";
        }
    };
    std::vector<engine::ObjectRef> tops;
    for (const auto& a : avatars) tops.push_back(a.top);
    for (int shot : {0, 1, 2}) {
        // The pictures are taken after 1, 21 and 41 steps. The first step lets the glue place head
        // and legs before anything is captured.
        h_->step(shot == 0 ? 1 : 20);
        EXPECT_TRUE(h_->screenshot(dir / ("heroes-mixed-running-" + std::to_string(shot) + ".png")));
        expectEachHeroDrawn(tops);
    }
    // The avatars behind these handles are removed next, so the list must not carry over to the
    // second check.
    tops.clear();
    // The other actions, in rows: "stand" frame 3 (the stills), "jump" frame 4 (the air), and
    // the end of "herolose"; the legs 0 points lower on the right half (the boss stage's glue).
    for (const auto& a : avatars) a.remove();
    const std::vector<std::pair<std::string, int>> rows = {{"stand", 3}, {"jump", 4}, {"herolose", 12}};
    for (int hero = 1; hero <= 6; ++hero) {
        // The outfits stored in the first loop are still in the records, so only the chosen hero
        // has to change.
        store(RecordId::game, "playerschosen", hero);
        reload();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            game::Avatar a = game::buildAvatar(*group_);
            for (const auto& l : {a.top, a.head, a.legs}) {
                l->xScale = -0.9;
                l->yScale = 0.9;
            }
            a.select(rows[row].first, rows[row].second, false);
            a.top->setPosition(80 + 160 * (hero - 1), 200 + 210 * static_cast<double>(row));
            // The offset grows with the drawing scale, 0.9 against the play size of 0.65, so 5
            // points become about 6.9.
            a.place(hero <= 3 ? 0.9 / 0.65 * game::legsOffsetFor(hero) : 0);
            tops.push_back(a.top);
        }
    }
    h_->step(1);
    EXPECT_TRUE(h_->screenshot(dir / "heroes-mixed-actions.png"));
    expectEachHeroDrawn(tops);
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument, 0, keeps a value already in the environment, so a real video or audio
    // driver can be chosen from outside. Both are set before the tests run, as SDL reads them when
    // it starts up.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
