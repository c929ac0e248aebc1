#include "levelmakerscripts/removeitem.h"

#include <algorithm>
#include <cstddef>

#include "globals.h"

namespace game::editor {

RemoveItemScript::RemoveItemScript() {
    for (Kind kind : kEditorOrder) listings_[static_cast<std::size_t>(kind)] = listFolder(kind);
}

std::optional<Kind> RemoveItemScript::kindOf(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    for (Kind kind : kEditorOrder) {
        const auto& files = listings_[static_cast<std::size_t>(kind)];
        if (std::find(files.begin(), files.end(), path) != files.end()) return kind;
    }
    return std::nullopt;
}

void RemoveItemScript::create(engine::Group&) {
    const Globals& g = G();
    std::optional<Kind> kind = kindOf(g.anyitemId);
    if (!kind) return;
    KindState st = state(*kind);
    const int n = g.anyitemNumber;
    if (n >= 1 && static_cast<std::size_t>(n) <= st.placed.size() && st.placed[n - 1]) {
        engine::ObjectRef item = st.placed[n - 1];
        item->onTouch = nullptr;
        item->removeSelf();
        st.placed[n - 1].reset();
    }
    st.joined.clear();
    for (std::size_t i = 0; i < st.entries.size(); ++i) {
        if (i >= st.placed.size() || !st.placed[i]) st.entries[i].clear();
        else st.joined += st.entries[i];
    }
    rebuildLevelData(removeWriter(*kind));
}

}  // namespace game::editor
