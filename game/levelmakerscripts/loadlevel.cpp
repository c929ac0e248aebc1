#include "levelmakerscripts/loadlevel.h"

#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "globals.h"
#include "levelformat/levelcache.h"
#include "levelmakerscripts/editorkinds.h"

namespace game::editor {

std::string savedLevelRelativePath() { return "createdlevels/levelcreated"; }

LoadLevelScript::LoadLevelScript() {
    const std::filesystem::path saved = engine::files::documentsDir() / savedLevelRelativePath();
    if (std::optional<std::string> text = engine::files::readText(saved)) {
        levels::ReadResult read = levels::readLevelText(*text);
        if (read) {
            level_ = std::make_shared<const levels::Level>(std::move(*read.level));
            source_ = "documents";
            return;
        }
        engine::log("level editor: the saved level cannot be read (" + read.error.describe() +
                    "); LOAD takes the shipped one");
    }
    levels::LevelLoad load = levels::levelCache().require(levels::kCreatedLevelModule);
    level_ = load.level;
    source_ = level_ ? "resources" : "";
}

void LoadLevelScript::create(engine::Group& itemsGroup) {
    // The drag handlers of loaded items, defined afresh on every LOAD.
    for (Kind kind : kEditorOrder) state(kind).dragHandler = makeDragHandler(kind, true);
    if (!level_) return;
    for (Kind kind : kEditorOrder) {
        KindState st = state(kind);
        for (const levels::LevelItem& li : level_->list(info(kind).list)) {
            // The next free slot and entry number (1, 2, ... in a visit where nothing of the kind
            // was placed before), so a placed item's slot stays its entry number.
            const int number = st.entryCounter;
            auto item = makeItem(itemsGroup, kind, li.filename, li.position.x, li.position.y, true);
            item->num["numberI"] = number;
            if (kind == Kind::enemies) item->num["speed"] = kLoadedSpeed;
            item->onTouch = st.dragHandler;
            setPlaced(kind, st.listCounter, item);
            setEntry(kind, number, entryTextOf(kind, *item));
            joinEntries(kind);
            rebuildLevelData(loadWriter(kind));
            ++st.listCounter;
            st.entryCounter = number + 1;
        }
    }
}

}  // namespace game::editor
