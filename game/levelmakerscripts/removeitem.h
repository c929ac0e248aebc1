#pragma once
// `levelmakerscripts.removeitem`: REMOVE takes the last touched placed item out of the world and
// out of the level text. The item's kind is found by its image path among the files of the six
// folders, listed once when the script is first loaded. Its slot and entry number are never
// given out again.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "levelmakerscripts/editorkinds.h"

namespace game::editor {

class RemoveItemScript : public engine::Module {
public:
    static constexpr const char* kName = "levelmakerscripts.removeitem";
    RemoveItemScript();

    // Removes the item `anyitemNumber` of the kind of `anyitemId`; the group is not used.
    void create(engine::Group& itemsGroup);

    // The kind whose folder holds this image path, tried in the editor's order; nothing for none.
    std::optional<Kind> kindOf(const std::string& path) const;

private:
    std::array<std::vector<std::string>, 6> listings_;  // by Kind
};

}  // namespace game::editor
