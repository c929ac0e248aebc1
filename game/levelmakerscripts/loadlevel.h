#pragma once
// `levelmakerscripts.loadlevel`: LOAD puts the editor's stored level back into the world, every
// item draggable and removable, and brings the entry texts and the level text up to date.
//
// The level is taken once, when the script is first loaded (the editor's first visit since the
// start), and kept: a SAVE later in the same run does not change what LOAD places. It is the
// editor's own saved copy in the documents folder when there is one that reads cleanly, else the
// level module `createdlevels.levelcreated` as the level cache holds it.
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/modules.h"
#include "levelformat/levelfile.h"

namespace game::editor {

class LoadLevelScript : public engine::Module {
public:
    static constexpr const char* kName = "levelmakerscripts.loadlevel";
    LoadLevelScript();

    // Places every item of the level into `itemsGroup`, kinds in the order blocks, collectables,
    // traps, scenery, flags, enemies. Items of a kind placed earlier in the visit stay, and the
    // loaded ones follow them in the lists.
    void create(engine::Group& itemsGroup);

    // The level LOAD places (nullptr: none could be read), and where it came from.
    const std::shared_ptr<const levels::Level>& level() const { return level_; }
    const std::string& source() const { return source_; }

private:
    std::shared_ptr<const levels::Level> level_;
    std::string source_;
};

// The documents-folder file SAVE writes and LOAD prefers: createdlevels/levelcreated.
std::string savedLevelRelativePath();

}  // namespace game::editor
