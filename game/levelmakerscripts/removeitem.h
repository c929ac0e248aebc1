#pragma once
// `levelmakerscripts.removeitem`: REMOVE takes the last touched placed item out of the world and
// out of the level text. It acts on the lists the item was placed or loaded into, which the
// item's drag handler noted when the touch began: an item of a hand-made level whose image lies
// in another kind's folder is still removed from its own kind. Its slot and entry number are
// never given out again.
#include "engine/display.h"
#include "engine/modules.h"
#include "levelmakerscripts/editorstate.h"

namespace game::editor {

class RemoveItemScript : public engine::Module {
public:
    static constexpr const char* kName = "levelmakerscripts.removeitem";

    // Removes the item `anyitemNumber` of the kind `anyitemKind` of the editor's `state`; the
    // group is not used. Nothing happens before a placed item has been touched.
    void create(EditorState& state, engine::Group& itemsGroup);
};

}  // namespace game::editor
