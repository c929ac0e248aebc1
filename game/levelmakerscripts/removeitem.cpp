/*
 * Edits the touched item's own kind in three steps and only then rebuilds the level data, so the
 * text reflects the removal.
 */
#include "levelmakerscripts/removeitem.h"

#include "levelmakerscripts/editorkinds.h"

namespace game::editor {

void RemoveItemScript::create(EditorState& state, engine::Group&) {
    // An index outside `kEditorOrder` must return before the cast.
    if (state.anyitemKind < 0 || state.anyitemKind >= static_cast<int>(kEditorOrder.size())) return;
    const Kind kind = static_cast<Kind>(state.anyitemKind);
    KindState& st = state.of(kind);
    st.takeOut(state.anyitemNumber);
    st.forgetEmptySlots();
    st.joinEntries();
    rebuildLevelData(state, removeWriter(kind));
}

}  // namespace game::editor
