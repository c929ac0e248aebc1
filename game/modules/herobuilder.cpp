/*
 * Builds the hero's layers as animated sprites from the stored outfit, the hero's appearance table
 * and the sheet's frame table. A layer builder reads the stored slots once, when it is
 * constructed, and build turns one appearance record into a sheet, its sequences and a sprite; the
 * top layer also gets the physics body. The layers share the table in G().heroesData, which the
 * top layer switches in intro mode, so there it must be created before the layers that read it.
 * The picture lists at the end work out the same slots and frames without making sprites, so a
 * change to either side must be matched in the other.
 */
#include "modules/herobuilder.h"

#include <algorithm>
#include <cmath>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "globals.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"

namespace game {
namespace {

const char* layerName(data::Layer layer) {
    switch (layer) {
        case data::Layer::top: return "top";
        case data::Layer::head: return "head";
        case data::Layer::legs: return "legs";
    }
    return "";
}

// A slot from a wardrobe record that the hero's appearance table has: 1-10 as it is, any other
// slot 1 (logged). The record allows more slots than there are outfits.
int checkedSlot(int64_t k, const std::string& what) {
    // The range is tested on the 64-bit value before it is narrowed, so a huge number cannot wrap
    // into a valid slot. With ten records, 10 stays 10, while 0 and 11 become 1.
    if (k >= 1 && k <= data::kAppearanceRecords) return static_cast<int>(k);
    engine::log("hero builder: " + what + " is " + std::to_string(k) + ", not a slot 1-" +
                std::to_string(data::kAppearanceRecords) + "; slot 1 is built");
    return 1;
}

}  // namespace

// Heroes 5 and 6 are also the two with the shorter body in shapeOf; both differences are 4 points
// (5 to 1 here, 92 to 88 there).
double legsOffsetFor(int hero) { return (hero == 5 || hero == 6) ? 1 : 5; }

// ---- LayerBuilder -----------------------------------------------------------------------------

LayerBuilder::LayerBuilder(data::Layer layer, data::RecordId wardrobe) : layer_(layer) {
    // The records are read only here, so an outfit changed later shows up only in a builder
    // constructed afterwards.
    const data::Record outfit = data::read(wardrobe);
    const data::Record gameRecord = data::read(data::RecordId::game);
    chosen_ = static_cast<int>(data::wholeField(data::RecordId::game, gameRecord, "playerschosen"));
    for (int hero = 1; hero <= data::kHeroCount; ++hero) {
        const std::string key = data::chosenKey(wardrobe, hero);
        slots_[static_cast<std::size_t>(hero)] = checkedSlot(data::wholeField(wardrobe, outfit, key), key);
    }
    // The slot create will wear; HeroBuilder::create replaces it in intro mode.
    index_ = slots_[static_cast<std::size_t>(chosen_)];
    // Constructing any layer builder points the shared table back at the chosen hero, also when
    // the intro had switched it to another one.
    G().heroesData = data::appearanceTable(engine::Engine::get().modules(), chosen_);
}

int LayerBuilder::storedSlot(int hero) const {
    if (hero < 1 || hero > data::kHeroCount) return 1;
    return slots_[static_cast<std::size_t>(hero)];
}

// Prefers the shared table, because in intro mode it belongs to the hero being built and not to
// the chosen one. The chosen hero's table is fetched only while the shared one is unset.
std::shared_ptr<const data::AppearanceTable> LayerBuilder::currentTable() const {
    if (G().heroesData) return G().heroesData;
    return data::appearanceTable(engine::Engine::get().modules(), chosen_);
}

// Returns a reference into the run state, so it must not be kept longer than the run. The top
// layer leaves the switch and shares the final return.
const engine::ObjectRef& LayerBuilder::heldSprite(const RunState& run) const {
    switch (layer_) {
        case data::Layer::head: return run.heroh;
        case data::Layer::legs: return run.herol;
        case data::Layer::top: break;
    }
    return run.hero;
}

// Turns each action of the record into a sequence of this layer's sheet. An action that cannot be
// played is left out instead of failing the whole hero, so the result may be shorter than the list
// of actions.
std::vector<engine::SequenceData> LayerBuilder::sequencesFor(const data::Record& r, data::Layer layer,
                                                             const data::FrameTableModule& sheet) {
    std::vector<engine::SequenceData> out;
    for (data::Action a : data::kActions) {
        const std::string seq = data::sequenceName(a);
        const std::string start = data::startName(r, a, layer);
        const auto count = data::frameCount(r, a);
        const auto time = data::frameTime(r, a);
        // Skipped without a log only when both the start name and the count are missing; a record
        // with just one of them is reported below.
        if (start.empty() && !count) continue;  // the record has no such action (attack)
        auto frame = start.empty() ? std::nullopt : sheet.getFrameIndex(start);
        // The count is checked before it is dereferenced, and a missing time is accepted for the
        // run alone, whose duration below never looks at it.
        if (!frame || !count || *count < 1 || (a != data::Action::run && !time)) {
            engine::log(std::string("hero builder: ") + layerName(layer) + " sequence \"" + seq +
                        "\" left out: start \"" + start + "\" is not a frame of " +
                        (sheet.moduleName().empty() ? std::string("the sheet") : sheet.moduleName()) +
                        (count ? "" : " or the record has no frame count"));
            continue;
        }
        engine::SequenceData d;
        d.name = seq;
        d.start = *frame;
        d.count = *count;
        // One pass of the run always lasts a second, whatever the record says.
        d.timeMs = a == data::Action::run ? 1000 : std::max(0, *time);
        // A loop count of 0 repeats forever, which suits running and standing; the other actions
        // play once and stop.
        d.loopCount = (a == data::Action::run || a == data::Action::stand) ? 0 : 1;
        out.push_back(std::move(d));
    }
    return out;
}

// The common path of playing, intro and preview sprites. With playing false the sprite stays still
// on "stand"; runOnly matters only when playing is true and merely narrows the frames the texture
// keeps, not the sequences the sprite has.
engine::SpriteRef LayerBuilder::build(engine::Group* group, const data::AppearanceTable& table, int slot,
                                      double scale, bool playing, bool runOnly) const {
    const data::Record* r = table.record(slot);
    if (!r) {
        engine::log("hero builder: " + data::AppearanceTable::moduleName(table.hero()) + " has no record " +
                    std::to_string(slot) + "; record 1 is built");
        // This is the last fallback: r is dereferenced from here on, so every appearance table
        // needs a record 1.
        r = table.record(1);
    }
    auto& cache = engine::Engine::get().modules();
    // The same frame table supplies the sheet's geometry and resolves the start names, so the
    // frame numbers in the sequences fit the sheet they are played on.
    auto sheetTable = data::frameTable(cache, data::sheetInfo(*r, layer_));
    auto sheet = engine::newImageSheet(data::imageSheet(*r, layer_), sheetTable->getSheet());
    // The sheets are drawn smaller than their pixels on most screens: the texture keeps only the
    // pixels the drawings need, chosen now so that it is decoded ahead of the first drawing.
    // A still (a preview) keeps only the frame it is drawn at, and a runner (the intro's) only
    // the run's frames, until it is drawn at another frame.
    const auto sequences = sequencesFor(*r, layer_, *sheetTable);
    // For a runner the range is inclusive: a run that starts at frame 11 with 10 frames keeps 11
    // to 20. If the run sequence was left out, the default value stands.
    engine::ImageSheet::KeptFrames kept;
    if (!playing) kept.kind = engine::ImageSheet::KeptFrames::Kind::firstDrawn;
    else if (runOnly)
        for (const engine::SequenceData& d : sequences)
            if (d.name == data::sequenceName(data::Action::run) && std::holds_alternative<int>(d.start))
                kept = {engine::ImageSheet::KeptFrames::Kind::range, std::get<int>(d.start),
                        std::get<int>(d.start) + d.count - 1};
    // The exact comparison of doubles works because createPreview passes the constant itself. A
    // preview is fitted to kPreviewDrawnScale, the scale previewSheets lists too, although the
    // sprite's own scale is kPreviewScale.
    if (sheet) sheet->setTextureFitsDrawing(true, scale == kPreviewScale ? kPreviewDrawnScale : scale, kept);
    auto sprite = engine::newSprite(group, sheet, sequences);
    sprite->anchorX = 0.5;
    // With the anchor at the bottom edge, the position below is that of the feet, and scaling
    // leaves them in place.
    sprite->anchorY = 1;
    sprite->setPosition(G().cx, G().bottom - kStartAboveBottom);
    sprite->xScale = -scale;  // the sheets face left
    sprite->yScale = scale;
    sprite->setSequence("stand");
    if (playing) sprite->play();
    return sprite;
}

// The two numbers are ignored; build sets the start position from the screen's centre and bottom.
engine::SpriteRef LayerBuilder::create(engine::Group* group, double, double) {
    // The intro's heroes only run.
    return build(group, *currentTable(), index_, kPlayScale, true, G().introison);
}

engine::SpriteRef LayerBuilder::createPreview(int hero, engine::Group* group) {
    if (hero < 1 || hero > data::kHeroCount) {
        engine::log("hero builder: no hero " + std::to_string(hero) + " to preview; hero 1 is built");
        hero = 1;
    }
    // The table is passed on directly and G().heroesData is left alone, so showing a preview does
    // not change which hero the next create builds.
    auto table = data::appearanceTable(engine::Engine::get().modules(), hero);
    return build(group, *table, storedSlot(hero), kPreviewScale, false);
}

// An empty reference, an object that is not a sprite and a sprite already removed are all passed
// over, so this may be called before the hero is built or after it is gone.
void LayerBuilder::pauseanimation(const RunState& run) {
    if (auto* s = dynamic_cast<engine::Sprite*>(heldSprite(run).get()); s && !s->removed()) s->pause();
}

void LayerBuilder::playanimation(const RunState& run) {
    if (auto* s = dynamic_cast<engine::Sprite*>(heldSprite(run).get()); s && !s->removed()) s->play();
}

// ---- HeroBuilder (top) ------------------------------------------------------------------------

HeroBuilder::HeroBuilder() : LayerBuilder(data::Layer::top, data::RecordId::topItems) {}

// Corner pairs of a box from x -15 to 25 and from y -5 down to the feet: 40 wide and 97 high, or
// 93 high for heroes 5 and 6.
std::vector<double> HeroBuilder::shapeOf(int hero) {
    const double feet = (hero == 5 || hero == 6) ? 88 : 92;
    return {-15, -5, -15, feet, 25, feet, 25, -5};
}

engine::SpriteRef HeroBuilder::create(engine::Group* group, double, double) {
    Globals& g = G();
    // Intro mode: the story intro builds heroes 1 to 6 in turn, hero n in its own top slot n.
    if (g.introison && g.introheronumber >= 1 && g.introheronumber <= data::kHeroCount) {
        // Stored in the shared table so that the layers created after this one are drawn from the
        // same hero's records.
        g.heroesData = data::appearanceTable(engine::Engine::get().modules(), g.introheronumber);
        index_ = g.introheronumber;
        // Each call moves on by one hero: at 3 it takes table 3 and slot 3 and leaves 4. Past the
        // last hero the condition fails, and the table and slot set last stay in use.
        ++g.introheronumber;
    }
    auto sprite = build(group, *currentTable(), index_, kPlayScale, true, g.introison);
    sprite->name = "player";

    // The body follows the chosen hero, also in intro mode.
    g.playerShape = shapeOf(chosen_);
    auto body = engine::BodyOptions::polygon(engine::BodyType::Dynamic, g.playerShape);
    body.friction = 1;
    body.bounce = 0;
    // In Box2D, bodies that share a negative group index never collide with each other, whatever
    // their categories and masks say.
    body.filter.groupIndex = -1;
    // Keeps the hero upright; contacts would otherwise tip the box over.
    body.fixedRotation = true;
    // Box2D stops simulating a body at rest until something wakes it; the hero's body is kept
    // awake all the time.
    body.sleepingAllowed = false;
    engine::Engine::get().physics().addBody(*sprite, body);
    return sprite;
}

double HeroBuilder::heroPositionX(const RunState& run) const { return run.hero ? run.hero->x() : 0; }
double HeroBuilder::heroPositionY(const RunState& run) const { return run.hero ? run.hero->y() : 0; }

// Rounds up, not to the nearest: 0.2 gives 1, -0.4 gives 0 and -12.5 gives -12. A result of 0 can
// therefore also mean a slow upward movement, or that there is no hero or body.
int HeroBuilder::getTheLinearVelocityY(const RunState& run) const {
    if (!run.hero || !run.hero->body()) return 0;
    return static_cast<int>(std::ceil(run.hero->body()->linearVelocity().y));
}

void moverightleft(engine::Sprite& top, double dx) {
    if (dx == 0) {
        top.setSequence("stand");
        top.play();
    } else if (dx < 0) {
        top.setX(top.x() + dx);
        top.xScale = -1.5;
    } else if (dx >= 1) {
        top.setX(top.x() + dx);
        top.xScale = 1.5;
    }
}

// ---- the sheets a screen's layers are built from ---------------------------------------------------

namespace {

// A snapshot of the stored choice for the picture lists, taken without constructing builders and
// so without touching the shared table. Heroes count from 1, so entry 0 of each row is unused.
struct StoredOutfits {
    int chosen = 1;
    // [layer][hero] -> the stored slot, as the builders read it (a slot out of range is slot 1).
    std::array<std::array<int, data::kHeroCount + 1>, 3> slots{};
};

// Fixes the row of each layer in StoredOutfits::slots; writers and readers of the rows must both
// go through it.
int layerIndex(data::Layer layer) { return layer == data::Layer::top ? 0 : layer == data::Layer::head ? 1 : 2; }

StoredOutfits storedOutfits() {
    StoredOutfits o;
    const data::Record gameRecord = data::read(data::RecordId::game);
    o.chosen = static_cast<int>(data::wholeField(data::RecordId::game, gameRecord, "playerschosen"));
    // The chosen hero is used as an array index by the lists below, so a number out of range is
    // replaced here.
    if (o.chosen < 1 || o.chosen > data::kHeroCount) o.chosen = 1;
    const std::pair<data::Layer, data::RecordId> wardrobes[] = {{data::Layer::top, data::RecordId::topItems},
                                                                {data::Layer::head, data::RecordId::headItems},
                                                                {data::Layer::legs, data::RecordId::legsItems}};
    for (const auto& [layer, id] : wardrobes) {
        const data::Record outfit = data::read(id);
        for (int hero = 1; hero <= data::kHeroCount; ++hero) {
            const int64_t k = data::wholeField(id, outfit, data::chosenKey(id, hero));
            // The same rule as checkedSlot, but silent, as the builders already log a bad slot.
            o.slots[layerIndex(layer)][hero] = (k >= 1 && k <= data::kAppearanceRecords) ? static_cast<int>(k) : 1;
        }
    }
    return o;
}

// The frames of a sheet a screen's sprites are drawn at: all, the still of "stand" the previews
// show, or the run (the intro's runners).
enum class Part { all, previewStill, run };

// Appends the picture of one layer's sheet with the frames that will be drawn. If the record, the
// frame table or a usable sequence is missing, it adds nothing and the list is just shorter.
void addSheet(std::vector<engine::ScenePicture>& out, int hero, int slot, data::Layer layer, double scale,
              Part part = Part::all) {
    auto& cache = engine::Engine::get().modules();
    auto table = data::appearanceTable(cache, hero);
    const data::Record* r = table ? table->record(slot) : nullptr;
    if (!r) return;
    auto sheet = data::frameTable(cache, data::sheetInfo(*r, layer));
    if (!sheet) return;
    const engine::FrameTable& frames = sheet->getSheet();
    engine::ScenePicture p{data::imageSheet(*r, layer), scale, frames.sheetContentWidth, frames.sheetContentHeight};
    if (part == Part::all)
        for (const engine::FrameRect& f : frames.frames) p.frames.push_back({f.x, f.y, f.width, f.height});
    else {
        // The frames as the sprite's sequence has them (Sprite clamps a sequence to the sheet).
        const data::Action action = part == Part::run ? data::Action::run : data::Action::stand;
        const auto start = sheet->getFrameIndex(data::startName(*r, action, layer));
        const auto count = data::frameCount(*r, action);
        const int total = static_cast<int>(frames.frames.size());
        // Frame numbers count from 1, so the start may equal the total but not exceed it.
        if (!start || !count || *count < 1 || *start < 1 || *start > total) return;
        // A sequence that runs past the sheet is cut: start 8 with 10 frames on a sheet of 12
        // leaves 5, frames 8 to 12.
        const int inSequence = std::min(*count, total - *start + 1);
        int first = *start, last = *start + inSequence - 1;
        if (part == Part::previewStill)
            first = last = *start + std::clamp(LayerBuilder::kPreviewStandFrame, 1, inSequence) - 1;
        // Starts as an inside-out box, so the first real frame sets all four edges. If no frame
        // has a size, it stays inside out and the test after the loop drops the picture.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = 0, y1 = 0;
        for (int n = first; n <= last; ++n) {
            const engine::FrameRect& f = frames.frames[static_cast<std::size_t>(n - 1)];
            // The frames the sprite's sheet keeps, as ImageSheet::frameRects lists them.
            p.frames.push_back({f.x, f.y, f.width, f.height});
            // A frame without a size is still listed, but must not stretch the box towards its
            // corner.
            if (f.width <= 0 || f.height <= 0) continue;
            x0 = std::min(x0, f.x), y0 = std::min(y0, f.y);
            x1 = std::max(x1, f.x + f.width), y1 = std::max(y1, f.y + f.height);
        }
        if (x1 <= x0 || y1 <= y0) return;
        // The smallest box around the frames used: one at (10, 0) of 50 by 60 and one at (70, 5)
        // of 40 by 60 give x 10, y 0, width 100 and height 65.
        p.frameX = x0;
        p.frameY = y0;
        p.frameW = x1 - x0;
        p.frameH = y1 - y0;
    }
    out.push_back(std::move(p));
}

constexpr data::Layer kLayers[] = {data::Layer::top, data::Layer::head, data::Layer::legs};

}  // namespace

// The slots of head and legs come from the chosen hero but are looked up in each hero's own table,
// as the builders do in intro mode. If the chosen hero's head slot is 4, hero 5 wears top 5 and
// head 4 of table 5.
std::vector<engine::ScenePicture> introHeroSheets() {
    // Hero k wears its own top slot k, and the head and legs slots stored for the chosen hero.
    const StoredOutfits o = storedOutfits();
    std::vector<engine::ScenePicture> out;
    for (int hero = 1; hero <= data::kHeroCount; ++hero)
        for (data::Layer layer : kLayers)
            addSheet(out, hero, layer == data::Layer::top ? hero : o.slots[layerIndex(layer)][o.chosen], layer,
                     LayerBuilder::kPlayScale, Part::run);
    return out;
}

// Unlike the intro, each hero wears its own stored slots here, the ones createPreview takes from
// storedSlot.
std::vector<engine::ScenePicture> previewSheets() {
    const StoredOutfits o = storedOutfits();
    std::vector<engine::ScenePicture> out;
    for (int hero = 1; hero <= data::kHeroCount; ++hero)
        for (data::Layer layer : kLayers)
            addSheet(out, hero, o.slots[layerIndex(layer)][hero], layer, LayerBuilder::kPreviewDrawnScale,
                     Part::previewStill);
    return out;
}

// Lists whole sheets, since in play the hero can be drawn at the frames of any action.
std::vector<engine::ScenePicture> playingHeroSheets() {
    const StoredOutfits o = storedOutfits();
    std::vector<engine::ScenePicture> out;
    for (data::Layer layer : kLayers)
        addSheet(out, o.chosen, o.slots[layerIndex(layer)][o.chosen], layer, LayerBuilder::kPlayScale);
    return out;
}

// Only factories are handed over. A builder reads the stored outfit when its factory runs, so it
// wears what was stored at that moment.
void registerHeroBuilders(engine::ModuleCache& cache) {
    cache.define(HeroBuilder::kName, [] { return std::make_shared<HeroBuilder>(); });
    cache.define(HeroBuilderH::kName, [] { return std::make_shared<HeroBuilderH>(); });
    cache.define(HeroBuilderL::kName, [] { return std::make_shared<HeroBuilderL>(); });
}

}  // namespace game
