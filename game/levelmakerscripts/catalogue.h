#pragma once
// The editor's six catalogue scripts, one family: `levelmakerscripts.createblocks`,
// `.createcollectables`, `.createtraps`, `.createenviroment`, `.createflags` and
// `.createenemies`. Each lists its kind's folder once, when it is first loaded, and its
// `create` opens the kind's panel of thumbnails over the editor; a tap on a thumbnail closes the
// panel and places that item in the middle of the view, where it can be dragged anywhere.
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "levelmakerscripts/editorkinds.h"

namespace game::editor {

class CatalogueScript : public engine::Module {
public:
    explicit CatalogueScript(Kind kind);

    // Opens the panel over the editor whose state is `state`; a tapped thumbnail places its item
    // into `itemsGroup`.
    void create(EditorState& state, engine::Group& itemsGroup);

    Kind kind() const { return kind_; }
    // The catalogue's image paths, in the order the thumbnails are laid out.
    const std::vector<std::string>& catalogue() const { return files_; }

    // The panel's box on the screen (content coordinates).
    static double panelLeft();
    static double panelTop();
    static double panelWidth();
    static double panelHeight();

    // What a tapped thumbnail does: places its image in the middle of the view as an item.
    static void place(EditorState& state, Kind kind, engine::Group& itemsGroup, const std::string& path);

private:
    Kind kind_;
    std::vector<std::string> files_;
};

void registerCatalogueScripts(engine::ModuleCache& cache);

}  // namespace game::editor
