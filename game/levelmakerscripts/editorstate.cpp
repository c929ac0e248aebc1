/*
 * Keeps each kind's items and entry texts in two parallel lists that grow on demand and never
 * shrink, so numbers stay valid after removals. Changing an entry leaves the joined text stale
 * until joinEntries runs.
 */
#include "levelmakerscripts/editorstate.h"

namespace game::editor {

std::shared_ptr<EditorState> EditorState::create(std::shared_ptr<KeptLevelText> kept) {
    if (!kept) kept = std::make_shared<KeptLevelText>();
    return std::shared_ptr<EditorState>(new EditorState(std::move(kept)));
}

void KindState::setEntry(int number, const std::string& text) {
    if (number < 1) return;
    if (entries.size() < static_cast<std::size_t>(number)) entries.resize(number);
    entries[number - 1] = text;
}

void KindState::setPlaced(int number, const engine::ObjectRef& item) {
    if (number < 1) return;
    if (placed.size() < static_cast<std::size_t>(number)) placed.resize(number);
    placed[number - 1] = item;
}

void KindState::takeOut(int number) {
    if (number < 1 || static_cast<std::size_t>(number) > placed.size()) return;
    engine::ObjectRef& slot = placed[number - 1];
    if (!slot) return;
    slot->onTouch = nullptr;
    slot->removeSelf();
    slot.reset();
}

// Relies on an item's slot equalling its entry number. With slots A, empty, C, entry 2 is cleared
// while 1 and 3 stay; entries beyond the last slot are cleared too.
void KindState::forgetEmptySlots() {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i >= placed.size() || !placed[i]) entries[i].clear();
}

void KindState::joinEntries() {
    joined.clear();
    for (const std::string& e : entries) joined += e;
}

}  // namespace game::editor
