#pragma once
// The hero avatar's layer builders: `modules.herobuilder` (the top layer: body garment, face and
// arms; the only layer with a physics body), `modules.herobuilderh` (the head item) and
// `modules.herobuilderl` (the legs item). All three share LayerBuilder below.
//
// A builder takes a snapshot when it is loaded: the game record (`playerschosen`) and its own
// wardrobe record (the slot each hero wears on its layer). It shows a changed hero or outfit only
// after it has been dropped from the module cache and loaded again; every screen that uses the
// builders drops all three when it leaves.
//
//   auto& cache = engine::Engine::get().modules();
//   auto top = cache.require<game::HeroBuilder>(game::HeroBuilder::kName);
//   engine::SpriteRef s = top->create(group);            // then the head and legs builders
//
// Callers normally go through modules/avatarglue.h, which builds the three layers in the right
// order, stacks them and keeps them together.
//
// Every layer sprite starts at (`cx`, `bottom` - 130), anchored at the bottom centre of its frame,
// mirrored (the sheets face left): `create` at scale 0.65 playing "stand", the previews
// (`createBrek` ... `createFerolin`) at 0.45 showing "stand", not playing. The sequences are
// "run" (looping, 1000 ms a pass), "stand" (looping), "jump", "jumpdown", "attack" and
// "herolose" (once each); a sequence whose start frame the sheet lacks is left out (logged).
//
// A damaged save never stops a build: a hero outside 1-6 builds hero 1 and a slot outside 1-10
// builds slot 1, each with a log line.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/heroesalldata.h"
#include "data/records.h"
#include "engine/display.h"
#include "engine/modules.h"
#include "engine/scenes.h"
#include "engine/sprite.h"
#include "runstate.h"

namespace game {

class LayerBuilder : public engine::Module {
public:
    static constexpr double kPlayScale = 0.65;
    static constexpr double kPreviewScale = 0.45;
    // The largest a preview is drawn: the hero screen shows them half as large again.
    static constexpr double kPreviewDrawnScale = kPreviewScale * 1.5;
    // The frame of "stand" the previews show (the menu and the hero screen).
    static constexpr int kPreviewStandFrame = 3;
    // Where every layer sprite starts, above the bottom edge.
    static constexpr double kStartAboveBottom = 130;

    data::Layer layer() const { return layer_; }
    // The hero of the snapshot (1-6) and the slot this layer wears for it.
    int chosenHero() const { return chosen_; }
    int recordIndex() const { return index_; }
    // The slot stored for any hero on this layer, from the snapshot (1-10).
    int storedSlot(int hero) const;

    // The playing hero's layer, in `group`; x and y are accepted and change nothing.
    virtual engine::SpriteRef create(engine::Group* group, double x = 0, double y = 0);

    // Stills of one hero's layer in that hero's stored outfit; `heroesData` is left alone.
    engine::SpriteRef createPreview(int hero, engine::Group* group);
    engine::SpriteRef createBrek(engine::Group* g, double = 0, double = 0) { return createPreview(1, g); }
    engine::SpriteRef createTalvo(engine::Group* g, double = 0, double = 0) { return createPreview(2, g); }
    engine::SpriteRef createPindle(engine::Group* g, double = 0, double = 0) { return createPreview(3, g); }
    engine::SpriteRef createHurlan(engine::Group* g, double = 0, double = 0) { return createPreview(4, g); }
    engine::SpriteRef createLumika(engine::Group* g, double = 0, double = 0) { return createPreview(5, g); }
    engine::SpriteRef createFerolin(engine::Group* g, double = 0, double = 0) { return createPreview(6, g); }

    // Stop and restart the run's playing hero's layer: `hero`, `heroh` or `herol`.
    void pauseanimation(const RunState& run);
    void playanimation(const RunState& run);

    // The six sequences of one layer of a record, with start frames from `sheet`.
    static std::vector<engine::SequenceData> sequencesFor(const data::Record& r, data::Layer layer,
                                                          const data::FrameTableModule& sheet);

protected:
    LayerBuilder(data::Layer layer, data::RecordId wardrobe);

    // The sprite of one layer of record `slot` of `table`, in `group`, at the start place.
    // runOnly: the sprite plays nothing but "run" (the intro), so its sheet keeps those frames alone.
    engine::SpriteRef build(engine::Group* group, const data::AppearanceTable& table, int slot, double scale,
                            bool playing, bool runOnly = false) const;
    // The table in `heroesData`, or the chosen hero's when there is none.
    std::shared_ptr<const data::AppearanceTable> currentTable() const;
    // The run's playing hero's sprite of this layer.
    const engine::ObjectRef& heldSprite(const RunState& run) const;

    data::Layer layer_;
    int chosen_ = 1;
    int index_ = 1;
    std::array<int, data::kHeroCount + 1> slots_{};  // [hero] -> stored slot
};

// The top layer.
class HeroBuilder : public LayerBuilder {
public:
    static constexpr const char* kName = "modules.herobuilder";
    HeroBuilder();

    // Also the body "player" and, in intro mode, the next intro hero.
    engine::SpriteRef create(engine::Group* group, double x = 0, double y = 0) override;

    // The run's `hero`: its position, and its body's vertical speed rounded up.
    double heroPositionX(const RunState& run) const;
    double heroPositionY(const RunState& run) const;
    int getTheLinearVelocityY(const RunState& run) const;

    // The body's corners (x, y pairs, points about the body origin) of hero 1-6's group.
    static std::vector<double> shapeOf(int hero);
};

// What the returned top sprite can do: dx 0 stands; dx below 0 moves left and faces left at
// 1.5; dx of 1 or more moves right and faces right at 1.5; a dx between 0 and 1 does nothing.
void moverightleft(engine::Sprite& top, double dx);

// The legs offset below the top layer in the run, the intro, the menu's running avatar and the
// hero selection screen: 5 points for heroes 1 to 4, 1 point for heroes 5 and 6.
double legsOffsetFor(int hero);

// Defines the three builders.
// The sheets the hero layers of a screen are built from, as its picture list names them
// (engine/scenes.h), from the stored records: the intro's six heroes, every hero's preview, and
// the chosen hero as a run builds it. A preview is a still: its sheet keeps the frame it shows
// alone (kPreviewStandFrame of "stand"); the intro's heroes keep their run's frames alone.
std::vector<engine::ScenePicture> introHeroSheets();
std::vector<engine::ScenePicture> previewSheets();
std::vector<engine::ScenePicture> playingHeroSheets();

void registerHeroBuilders(engine::ModuleCache& cache);

}  // namespace game
