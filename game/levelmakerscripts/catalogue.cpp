#include "levelmakerscripts/catalogue.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/shapes.h"
#include "globals.h"
#include "libraries/props.h"

namespace game::editor {
namespace {

constexpr double kMargin = 20;     // thumbnails start this far inside the panel's corner
constexpr double kGap = 12;        // between thumbnails in a row
constexpr double kBlockRow = 100;  // block rows lie 100 px apart
// Enemy thumbnails: ten cells, five to a row, each sheet at most the kind's thumbnail scale and
// smaller where the sheet would not fit its cell.
constexpr double kEnemyCellW = 160, kEnemyCellH = 240;

}  // namespace

double CatalogueScript::panelWidth() { return G().acw - 100; }
double CatalogueScript::panelHeight() { return G().ach - 100; }
double CatalogueScript::panelLeft() { return G().cx - panelWidth() / 2; }
double CatalogueScript::panelTop() { return G().cy - 20 - panelHeight() / 2; }

CatalogueScript::CatalogueScript(Kind kind) : kind_(kind), files_(listCatalogue(kind)) {}

void CatalogueScript::create(EditorState& state, engine::Group& itemsGroup) {
    const Globals& g = G();
    KindState& st = state.of(kind_);
    const Kind kind = kind_;

    // 1. The handlers of this call: placed items keep the drag handler they are given.
    st.dragHandler = makeDragHandler(state, kind, false);
    auto items = std::static_pointer_cast<engine::Group>(itemsGroup.shared_from_this());
    std::weak_ptr<engine::Group> weakItems = items;
    st.tapHandler = [kind, weakItems,
                     weakState = state.weak_from_this()](const engine::TouchEvent& e) -> bool {
        if (e.phase != engine::TouchPhase::Ended || !e.target) return true;
        const std::string path = e.target->id;  // read before the thumbnail goes
        auto group = weakItems.lock();
        auto editor = weakState.lock();
        if (!editor) return true;
        closeCatalogue(*editor);
        editor->slideactive = true;
        setColumnAlpha(*editor, 1);
        if (group && !group->removed()) CatalogueScript::place(*editor, kind, *group, path);
        return true;
    };

    // 2. The panel, on the screen above the world.
    engine::Group& screen = engine::Engine::get().aboveLayer();
    closeCatalogue(state);
    auto panel = engine::newRect(&screen, panelWidth(), panelHeight());
    panel->fill = {1, 1, 1, 1};
    panel->stroke = {0, 0, 0, 1};
    panel->strokeWidth = 3;
    panel->setPosition(g.cx, g.cy - 20);
    panel->name = info(kind).panelName;
    st.panel = panel;

    // 3. One thumbnail per catalogue image, left to right, a new row where one would pass the
    // panel's right edge.
    const double left = panelLeft() + kMargin, right = panelLeft() + panelWidth() - kMargin;
    double x = left, y = panelTop() + kMargin, rowHeight = 0;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        auto thumb = engine::newImage(&screen, files_[i]);
        thumb->anchorX = thumb->anchorY = 0;
        thumb->id = files_[i];
        thumb->name = "thumbnail";
        double scale = info(kind).thumbScale;
        if (kind == Kind::enemies) {
            scale = std::min({scale, (kEnemyCellW - kGap) / std::max(1.0, thumb->width()),
                              (kEnemyCellH - kGap) / std::max(1.0, thumb->height())});
            thumb->setPosition(left + kEnemyCellW * static_cast<double>(i % 5),
                               panelTop() + kMargin + kEnemyCellH * static_cast<double>(i / 5));
        } else {
            const double w = thumb->width() * scale, h = thumb->height() * scale;
            if (x > left && x + w > right) {
                x = left;
                y += kind == Kind::blocks ? kBlockRow : rowHeight + kGap;
                rowHeight = 0;
            }
            thumb->setPosition(x, y);
            x += w + kGap;
            rowHeight = std::max(rowHeight, h);
        }
        thumb->xScale = thumb->yScale = scale;
        thumb->onTouch = st.tapHandler;
        state.catalogueThumbnails.push_back(thumb);
    }

    // 4. Choosing: the world and the column rest until a thumbnail is tapped.
    state.slideactive = false;
    setColumnAlpha(state, 0);
}

void CatalogueScript::place(EditorState& state, Kind kind, engine::Group& itemsGroup,
                            const std::string& path) {
    const Globals& g = G();
    KindState& st = state.of(kind);
    const int number = st.entryCounter;
    auto item = makeItem(itemsGroup, kind, path, g.acw / 2 - state.spawnitemposition, g.cy, false);
    item->num[prop::numberI] = number;
    if (kind == Kind::enemies) item->num[prop::speed] = freshSpeed(path);
    item->onTouch = st.dragHandler;
    st.setPlaced(st.listCounter, item);
    st.setEntry(number, entryTextOf(kind, *item));
    st.joinEntries();
    rebuildLevelData(state, placeWriter(kind));
    ++st.listCounter;
    ++st.entryCounter;
}

void registerCatalogueScripts(engine::ModuleCache& cache) {
    for (Kind kind : kEditorOrder)
        cache.define(info(kind).script, [kind] { return std::make_shared<CatalogueScript>(kind); });
}

}  // namespace game::editor
