#include "levelmakerscripts/loadlevel.h"

#include <filesystem>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "levelformat/levelcache.h"
#include "levelmakerscripts/editorkinds.h"
#include "libraries/props.h"

namespace game::editor {

std::string savedLevelRelativePath() { return "createdlevels/levelcreated"; }

void markStored(engine::DisplayObject& item) { item.num[prop::stored] = 1; }
bool isStored(const engine::DisplayObject& item) { return item.getNum(prop::stored) != 0; }

namespace {

// The stored level as it is now: the saved copy when it reads, else the shipped one.
std::shared_ptr<const levels::Level> readStoredLevel(LoadReport& report) {
    const std::filesystem::path saved = engine::files::documentsDir() / savedLevelRelativePath();
    std::error_code ec;
    if (std::filesystem::exists(saved, ec)) {
        std::optional<std::string> text = engine::files::readText(saved);
        levels::ReadResult read = text ? levels::readLevelText(*text) : levels::ReadResult{};
        if (read) {
            report.from = LoadReport::From::saved;
            return std::make_shared<const levels::Level>(std::move(*read.level));
        }
        report.savedUnreadable = true;
        report.why = text ? read.error.describe() : "the file cannot be read";
        engine::log("level editor: the saved level cannot be read (" + report.why +
                    "); LOAD takes the shipped one");
    }
    levels::LevelLoad load = levels::levelCache().require(levels::kCreatedLevelModule);
    if (load.level) report.from = LoadReport::From::shipped;
    return load.level;
}

}  // namespace

LoadReport LoadLevelScript::create(EditorState& state, engine::Group& itemsGroup) {
    LoadReport report;
    level_ = readStoredLevel(report);
    // The drag handlers of loaded items, defined afresh on every LOAD.
    for (Kind kind : kEditorOrder) state.of(kind).dragHandler = makeDragHandler(state, kind, true);
    if (!level_) return report;
    for (Kind kind : kEditorOrder) {
        KindState& st = state.of(kind);
        // The items of the stored level that an earlier LOAD or SAVE left give way to it.
        bool changed = false;
        for (std::size_t slot = 1; slot <= st.placed.size(); ++slot) {
            const engine::ObjectRef& item = st.placed[slot - 1];
            if (!item || !isStored(*item)) continue;
            st.takeOut(static_cast<int>(slot));
            changed = true;
        }
        if (changed) {
            st.forgetEmptySlots();
            st.joinEntries();
            rebuildLevelData(state, loadWriter(kind));
        }
        for (const levels::LevelItem& li : level_->list(info(kind).list)) {
            // The next free slot and entry number (1, 2, ... in a visit where nothing of the kind
            // was placed before), so a placed item's slot stays its entry number.
            const int number = st.entryCounter;
            auto item = makeItem(itemsGroup, kind, li.filename, li.position.x, li.position.y, true);
            item->num[prop::numberI] = number;
            if (kind == Kind::enemies) item->num[prop::speed] = kLoadedSpeed;
            markStored(*item);
            item->onTouch = st.dragHandler;
            st.setPlaced(st.listCounter, item);
            st.setEntry(number, entryTextOf(kind, *item));
            st.joinEntries();
            rebuildLevelData(state, loadWriter(kind));
            ++st.listCounter;
            st.entryCounter = number + 1;
        }
    }
    return report;
}

}  // namespace game::editor
