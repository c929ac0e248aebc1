#pragma once
// What the level editor's six kinds of items have in common and what they differ in: folders,
// types by image, anchors, scales and turns, and the steps every writer of the level text takes
// (write one entry text, join the kind's entry texts, rebuild the level text in the writer's
// form). Each kind's lists are in the editor state (`editorstate.h`).
//
// A placed item is an image in the editor's items group carrying `id` (its image path),
// the number properties `prop::numberI` (its entry number) and, for enemies, `prop::speed`; while it
// is dragged also `prop::isFocus`, `prop::finger`, `prop::markX` and `prop::markY` (libraries/props.h).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/image.h"
#include "levelformat/levelfile.h"
#include "levelmakerscripts/editorstate.h"

namespace game::editor {

struct KindInfo {
    Kind kind;
    levels::ListKind list;  // the level-section list it is written into
    const char* folder;     // "graphics/levelsgfx/forest"
    const char* script;     // "levelmakerscripts.createblocks"
    const char* label;      // its catalogue button's label
    const char* buttonId;   // its catalogue button's id
    const char* panelName;  // its panel's name
    double anchorY;         // 1: the point is the bottom centre; 0.5: the centre
    double scale;           // placed items (enemies: by image, see look())
    double thumbScale;      // catalogue thumbnails (enemies: at most this)
};
const KindInfo& info(Kind kind);

// The type an image of the kind is written with: "plain" for any block, otherwise by the kind's
// table of images (full path); nothing for an image the table does not name.
std::optional<std::string> typeFor(Kind kind, const std::string& path);
// An enemy's speed when placed from the catalogue (bird -2.2, snail -2, turtle -0.7, boar -2.4,
// spikehorizontal -2); LOAD gives every enemy kLoadedSpeed.
double freshSpeed(const std::string& path);
inline constexpr double kLoadedSpeed = -2;
inline constexpr double kAllowedMovement = 180;

// Scale and turn (degrees clockwise) of an item as placed from the catalogue or by LOAD.
struct Look {
    double scale = 1;
    double rotation = 0;
};
Look look(Kind kind, const std::string& path, bool loaded);

// Who rebuilds the level text: each writes its own form of it (all forms read back alike).
enum class Writer {
    placeBlockCollectableTrap,
    placeScenery,
    placeEnemyOrFlag,
    dragFreshBlock,
    dragFreshOther,
    load,
    loadEnemy,
    dragLoadedBlockCollectableTrapScenery,
    dragLoadedFlagOrEnemy,
    removeBlock,
    removeOther,
};
levels::TextForm formOf(Writer writer);
Writer placeWriter(Kind kind);
Writer dragWriter(Kind kind, bool loaded);
Writer loadWriter(Kind kind);
Writer removeWriter(Kind kind);

// A position as the display keeps it: single precision.
inline double displayValue(double v) { return static_cast<double>(static_cast<float>(v)); }

// The entry text of a placed item at its current position: "" when its image has no type, or
// when it cannot be written so that it reads back (a log line says so).
std::string entryTextOf(Kind kind, const engine::DisplayObject& item);
// Builds the level text from the six joined texts in the writer's form.
void rebuildLevelData(EditorState& state, Writer writer);

// Makes the image of an item in `group` at world (x, y) with the kind's anchor, scale and turn.
engine::ImageRef makeItem(engine::Group& group, Kind kind, const std::string& path, double x, double y,
                          bool loaded);
// The drag handler of a kind's placed items: freshly placed ones or those LOAD placed. It does
// nothing once the editor state is gone.
engine::TouchHandler makeDragHandler(EditorState& state, Kind kind, bool loaded);

// The catalogue of a kind: its folder's image files (".png") as full resource paths, in the
// listing's order, leaving out anything that is not a plain resource path.
std::vector<std::string> listCatalogue(Kind kind);
// Every regular file of the kind's folder as a full path.
std::vector<std::string> listFolder(Kind kind);

// The eleven column buttons' alpha (0 while a catalogue panel is open).
void setColumnAlpha(EditorState& state, float alpha);
// Removes an open catalogue panel with its thumbnails and their touch listeners.
void closeCatalogue(EditorState& state);

}  // namespace game::editor
