#pragma once
// `levelmakerscripts.loadlevel`: LOAD puts the editor's stored level back into the world, every
// item draggable and removable, and brings the entry texts and the level text up to date.
//
// Every LOAD reads the stored level as it is on disk at that moment: the editor's own saved copy
// in the documents folder when there is one, else the level module `createdlevels.levelcreated`
// as the level cache holds it. A saved copy that cannot be read is passed over for the shipped
// level, and the report says so, for the editor to tell the person.
//
// The items that stand for the stored level (those an earlier LOAD placed, and every item that
// was on screen at the last SAVE that wrote) give way to the level read now, so each item stands
// once; items placed since stay, and the loaded ones follow them in the lists.
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/modules.h"
#include "levelformat/levelfile.h"
#include "levelmakerscripts/editorstate.h"

namespace game::editor {

// What one LOAD found.
struct LoadReport {
    enum class From { saved, shipped, nothing };
    From from = From::nothing;
    // A saved copy exists but could not be read (why says so); the shipped level stood in.
    bool savedUnreadable = false;
    std::string why;
};

class LoadLevelScript : public engine::Module {
public:
    static constexpr const char* kName = "levelmakerscripts.loadlevel";

    // Reads the stored level and places every item into `itemsGroup` and the editor's `state`,
    // kinds in the order blocks, collectables, traps, scenery, flags, enemies.
    LoadReport create(EditorState& state, engine::Group& itemsGroup);

    // The level the last LOAD placed (nullptr: none yet, or none could be read).
    const std::shared_ptr<const levels::Level>& level() const { return level_; }

private:
    std::shared_ptr<const levels::Level> level_;
};

// The documents-folder file SAVE writes and LOAD prefers: createdlevels/levelcreated.
std::string savedLevelRelativePath();

// Marks an item as standing for the stored level (LOAD placed it, or a SAVE wrote it), so that
// the next LOAD puts the stored level in its place.
void markStored(engine::DisplayObject& item);
bool isStored(const engine::DisplayObject& item);

}  // namespace game::editor
