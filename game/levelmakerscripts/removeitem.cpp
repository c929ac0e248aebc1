#include "levelmakerscripts/removeitem.h"

#include "globals.h"
#include "levelmakerscripts/editorkinds.h"

namespace game::editor {

void RemoveItemScript::create(engine::Group&) {
    const Globals& g = G();
    if (g.anyitemKind < 0 || g.anyitemKind >= static_cast<int>(kEditorOrder.size())) return;
    const Kind kind = static_cast<Kind>(g.anyitemKind);
    takeOut(kind, g.anyitemNumber);
    forgetEmptySlots(kind);
    joinEntries(kind);
    rebuildLevelData(removeWriter(kind));
}

}  // namespace game::editor
