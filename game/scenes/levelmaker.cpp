#include "scenes/levelmaker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "globals.h"
#include "levelformat/levelcache.h"
#include "levelmakerscripts/catalogue.h"
#include "levelmakerscripts/editorkinds.h"
#include "levelmakerscripts/loadlevel.h"
#include "levelmakerscripts/removeitem.h"
#include "modules/audiomodule.h"
#include "libraries/props.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using editor::Kind;

constexpr int kTiles = 24;
constexpr int kGridRows = 8, kGridColumns = 254;
constexpr double kColumnWidth = 150;

struct ColumnButton {
    const char* label;
    const char* id;  // "" for the caption
    double labelSize;
    double height;
    engine::ObjectRef editor::EditorState::*button;
};
// Place 10 holds both the caption and REMOVE, REMOVE in front.
const ColumnButton kColumn[] = {
    {"SAVE", "createlevel", 30, 50, &editor::EditorState::createLevelButton},
    {"LOAD", "loadlevel", 30, 45, &editor::EditorState::loadLevelButton},
    {"REPOSITION", "positionscenegroup", 20, 45, &editor::EditorState::repoSceneGroupButton},
    {"BLOCKS", "showblocks", 30, 45, &editor::EditorState::showblocksButton},
    {"ENVIROMENT", "showenviroment", 18, 45, &editor::EditorState::showenviromentButton},
    {"COLLECTABLES", "showcoins", 18, 45, &editor::EditorState::showcoinsButton},
    {"TRAPS", "showspikes", 30, 45, &editor::EditorState::showspikesButton},
    {"ENEMIES", "showenemies", 30, 45, &editor::EditorState::showenemiesButton},
    {"FLAGS", "showflags", 30, 45, &editor::EditorState::showflagsButton},
    {"SAVE / LOAD TO\n ENABLE REMOVE", "", 16, 45, &editor::EditorState::saveloadremoveButton},
    {"REMOVE", "removeanitem", 30, 45, &editor::EditorState::removeitemButton},
};

std::optional<Kind> catalogueOf(const std::string& id) {
    for (Kind kind : editor::kEditorOrder)
        if (id == editor::info(kind).buttonId) return kind;
    return std::nullopt;
}

// Writes the whole text beside the file and renames it over, so the file holds the old level or
// the new one, never a part. On failure `error` holds the reason and the file is untouched.
bool writeWhole(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return engine::files::writeTextAtomic(path, text, error);
}

LevelMakerScene::FileWriter& fileWriter() {
    static LevelMakerScene::FileWriter writer;
    return writer;
}

// The few words of the notice for a failed write. The file layer reports the platform's own
// text; these are the causes a person can do something about.
const char* failureKey(const std::string& platformError) {
    for (int e : {EROFS, EACCES, EPERM})
        if (platformError == std::strerror(e)) return "editorreadonly";
    for (int e : {ENOSPC, EDQUOT})
        if (platformError == std::strerror(e)) return "editordiskfull";
    return "editorcannotwrite";
}

}  // namespace

void LevelMakerScene::setFileWriter(FileWriter writer) { fileWriter() = std::move(writer); }

LevelMakerScene::LevelMakerScene() {
    // The editor's state starts afresh on every visit (so an item touched in an earlier visit is
    // not in this one: REMOVE waits for a new touch); the last text built and the catalogues'
    // folder listings are kept.
    auto& cache = engine::Engine::get().modules();
    state_ = editor::EditorState::create(cache.require<editor::KeptLevelText>(editor::KeptLevelText::kName));
    state_->removeAnyItem = [](const engine::DisplayObject& item, int& numberI, std::string& id) {
        numberI = static_cast<int>(item.getNum(prop::numberI));
        id = item.id;
    };

    texts_ = texts::pickTable(cache);
    cache.require(editor::LoadLevelScript::kName);
    for (Kind kind : editor::kEditorOrder) cache.require(editor::info(kind).script);
    cache.require(editor::RemoveItemScript::kName);
}

std::string LevelMakerScene::saveFile() {
    return (engine::files::documentsDir() / editor::savedLevelRelativePath()).string();
}

void LevelMakerScene::create(const engine::SceneEvent&) {
    const Globals& g = G();
    engine::Group& v = view();

    back_ = engine::newGroup(&v);
    back_->name = "backLayer";
    items_ = engine::newGroup(&v);
    items_->name = "itemsGroup";
    front_ = engine::newGroup(&v);
    front_->name = "frontLayer";

    // The floor, in front of the items.
    for (int i = 0; i < kTiles; ++i) {
        auto tile = engine::newImageRect(front_.get(), "graphics/levelsgfx/floor/floor.png", 960, 128);
        tile->setPosition(g._W - g.acw + 960.0 * i, g.bottom - 64);
    }
    // The background, standing on the floor's top edge.
    for (int i = 0; i < kTiles; ++i) {
        auto tile =
            engine::newImageRect(back_.get(), "graphics/levelsgfx/backgrounds/forest/bgsingle.png", 960, 720);
        tile->anchorX = 0;
        tile->anchorY = 1;
        tile->setPosition(g.left + 960.0 * i, g.bottom - 128);
    }
    // The grid: outlined squares, then a second veil over them. The squares of that second layer
    // meet edge to edge without outlines, so each of its rows is one long rectangle: every pixel
    // is blended as the squares would blend it, with one drawing a row instead of one a square.
    auto outlined = engine::newGroup(back_.get());
    outlined->name = "gridOutlined";
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            auto sq = engine::newRect(outlined.get(), state_->gridsize, state_->gridsize);
            sq->anchorX = sq->anchorY = 0;
            sq->fill = {1, 1, 1, 1};
            sq->alpha = 0.2f;
            sq->stroke = {0, 0, 0, 1};
            sq->strokeWidth = 1;
            sq->setPosition(g.left + state_->gridsize * col, g.top - 18 + state_->gridsize * row);
        }
    }
    auto veil = engine::newGroup(back_.get());
    veil->name = "grid";
    for (int row = 0; row < kGridRows; ++row) {
        auto band = engine::newRect(veil.get(), state_->gridsize * kGridColumns, state_->gridsize);
        band->anchorX = band->anchorY = 0;
        band->fill = {1, 1, 1, 1};
        band->alpha = 0.2f;
        band->setPosition(g.left, g.top - 18 + state_->gridsize * row);
    }

    startX_ = v.x();
    startY_ = v.y();
    v.onTouch = [this](const engine::TouchEvent& e) { return scroll(e); };

    buildColumn();

    engine::ButtonOptions mo;
    mo.id = "makertomenu";
    mo.width = 100;
    mo.height = 45;
    mo.defaultFile = "graphics/menugfx/greenButton.png";
    mo.label = "Menu";
    mo.font = "";
    mo.fontSize = 18;
    mo.labelColorDefault = {0, 0, 0, 1};
    mo.labelColorOver = {0, 0, 0, 0.5f};
    mo.onRelease = [this](const engine::TouchEvent&) {
        if (!G().gameActive || leaving_) return;
        leaving_ = true;
        if (auto* a = G().audiomodule.get()) a->clicksound();
        engine::Engine::get().scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 200);
    };
    menu_ = engine::newButton(&engine::Engine::get().aboveLayer(), std::move(mo));
    menu_->name = "makertomenu";
    menu_->setPosition(g.right - 60, g.bottom - 30);
}

void LevelMakerScene::buildColumn() {
    const Globals& g = G();
    engine::Group& screen = engine::Engine::get().aboveLayer();
    double y = g.top + 40, previousHeight = 0;
    for (std::size_t i = 0; i < std::size(kColumn); ++i) {
        const ColumnButton& c = kColumn[i];
        // The caption and REMOVE share the tenth place.
        if (i != std::size(kColumn) - 1 && i > 0) y += previousHeight + 10;
        engine::ButtonOptions bo;
        bo.id = c.id;
        bo.width = kColumnWidth;
        bo.height = c.height;
        bo.cornerRadius = 8;
        bo.fillDefault = engine::rgb255(220, 30, 30);
        bo.fillOver = engine::rgb255(170, 20, 20);
        bo.strokeDefault = bo.strokeOver = engine::rgb255(255, 150, 0);
        bo.strokeWidth = 3;
        bo.label = c.label;
        bo.font = "default-bold";
        bo.fontSize = c.labelSize;
        bo.labelColorDefault = {0, 0, 0, 1};
        bo.labelColorOver = {0, 0, 0, 0.6f};
        const std::string id = c.id;
        if (!id.empty()) bo.onRelease = [this, id](const engine::TouchEvent&) { columnRelease(id); };
        auto button = engine::newButton(&screen, std::move(bo));
        button->name = id.empty() ? "saveloadremove" : id;
        button->setPosition(g.left + 100, y);
        if (auto* t = button->labelText()) t->setAlign(engine::TextAlign::Center);
        (*state_).*(c.button) = button;
        previousHeight = c.height;
    }
}

engine::ButtonRef LevelMakerScene::columnButton(const std::string& id) const {
    for (const ColumnButton& c : kColumn) {
        if (id == c.id || (id == "saveloadremove" && *c.id == '\0'))
            return std::dynamic_pointer_cast<engine::Button>((*state_).*(c.button));
    }
    return nullptr;
}

void LevelMakerScene::columnRelease(const std::string& id) {
    editor::EditorState& st = *state_;
    if (!st.slideactive || !items_) return;
    auto& cache = engine::Engine::get().modules();
    if (id == "createlevel") {
        save();
    } else if (id == "loadlevel") {
        load();
    } else if (id == "positionscenegroup") {
        // spawnitemposition stays: until the next scroll a new item lands where it would have
        // before, which may now lie off the screen.
        view().setPosition(startX_, startY_);
    } else if (id == "removeanitem") {
        if (auto s = cache.require<editor::RemoveItemScript>(editor::RemoveItemScript::kName))
            s->create(st, *items_);
    } else if (std::optional<Kind> kind = catalogueOf(id)) {
        if (auto s = cache.require<editor::CatalogueScript>(editor::info(*kind).script))
            s->create(st, *items_);
        if (st.removeitemButton) st.removeitemButton->isVisible = false;
    }
}

void LevelMakerScene::save() {
    const editor::EditorState& st = *state_;
    const std::string notSaved = texts_->text("editornotsaved");
    if (!st.levelDataThisVisit) {
        // Nothing placed, moved, loaded or removed yet in this visit: the stored level stays.
        engine::log("level editor: nothing to save yet; the stored level is left as it was");
        showNotice(notSaved + texts_->text("editornothingtosave"));
        return;
    }
    // A level the game could not read back would be lost at the next LOAD.
    if (levels::ReadResult back = levels::readLevelText(st.levelData()); !back) {
        engine::log("level editor: the level text does not read back (" + back.error.describe() +
                    "); nothing is written");
        showNotice(notSaved + texts_->text("editornotreadable"));
        return;
    }
    std::string error;
    const FileWriter& writer = fileWriter();
    const bool written =
        writer ? writer(saveFile(), st.levelData(), error) : writeWhole(saveFile(), st.levelData(), error);
    if (!written) {
        engine::log("File error: " + error);
        showNotice(notSaved + texts_->text(failureKey(error)));
        return;
    }
    // The items just written are the stored level now: the next LOAD puts the file's in their
    // place. An item without an entry text is not in the file and stays as placed.
    for (Kind kind : editor::kEditorOrder) {
        const editor::KindState& lists = st.of(kind);
        for (std::size_t i = 0; i < lists.placed.size() && i < lists.entries.size(); ++i)
            if (lists.placed[i] && !lists.entries[i].empty()) editor::markStored(*lists.placed[i]);
    }
    showNotice(texts_->text("editorsaved"));
}

void LevelMakerScene::load() {
    auto s = engine::Engine::get().modules().require<editor::LoadLevelScript>(editor::LoadLevelScript::kName);
    if (!s) return;
    using From = editor::LoadReport::From;
    const editor::LoadReport report = s->create(*state_, *items_);
    const std::string nothing = texts_->text("editorloadnothing");
    if (report.savedUnreadable) {
        showNotice(texts_->text("editorloadunreadable") +
                   (report.from == From::shipped ? texts_->text("editorloadshipped") : nothing));
    } else if (report.from == From::nothing) {
        showNotice(texts_->text("editornotloaded") + nothing);
    }
}

void LevelMakerScene::showNotice(const std::string& message) {
    const Globals& g = G();
    removeNotice();
    // Over the world right of the column, fixed on the screen like the column.
    const double columnRight = g.left + 100 + kColumnWidth / 2;
    const double width = std::min(600.0, g.right - columnRight - 40);
    notice_ = engine::newGroup(&engine::Engine::get().aboveLayer());
    notice_->name = "editorNotice";
    auto text = engine::newText(notice_.get(), message, "default-bold", 22, {1, 1, 1, 1}, width - 30,
                                engine::TextAlign::Center);
    text->name = "editorNoticeText";
    auto box = engine::newRoundedRect(notice_.get(), width, text->height() + 20, 10);
    box->fill = {0.1f, 0.1f, 0.12f, 0.85f};
    notice_->insertAt(0, box);  // behind the text
    notice_->setPosition(columnRight + 20 + width / 2, g.top + 40);
    engine::TimerOptions o;
    o.target = notice_;
    engine::WeakObject shown = notice_;
    engine::Engine::get().timers().start(
        kNoticeMs,
        [shown](const engine::TimerEvent&) {
            if (auto n = shown.lock(); n && !n->removed()) n->removeSelf();
        },
        o);
}

void LevelMakerScene::removeNotice() {
    if (notice_ && !notice_->removed()) notice_->removeSelf();
    notice_.reset();
}

engine::TextRef LevelMakerScene::notice() const {
    if (!notice_ || notice_->removed()) return nullptr;
    for (const auto& child : notice_->children())
        if (auto t = std::dynamic_pointer_cast<engine::Text>(child)) return t;
    return nullptr;
}

bool LevelMakerScene::scroll(const engine::TouchEvent& e) {
    editor::EditorState& g = *state_;
    engine::Input& input = engine::Engine::get().input();
    engine::Group& v = view();
    if (e.phase == engine::TouchPhase::Began) {
        if (!g.slideactive) return true;
        input.setFocus(&v, e.finger);
        scrolling_ = true;
        scrollFinger_ = e.finger;
        scrollMarkX_ = v.x();
        return true;
    }
    if (!scrolling_ || e.finger != scrollFinger_) return true;
    if (e.phase == engine::TouchPhase::Moved) {
        if (!g.slideactive) return true;
        v.setX(editor::displayValue(scrollMarkX_ + (e.x - e.xStart)));
        // Where the view now stands, so the next item lands in the middle of what is shown.
        g.spawnitemposition = v.x();
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
        input.setFocus(nullptr, e.finger);
        scrolling_ = false;
    }
    return true;
}

void LevelMakerScene::hide(const engine::SceneEvent& e) {
    editor::EditorState& st = *state_;
    if (e.phase == engine::ScenePhase::will) {
        leaving_ = true;
        // A panel left open goes with the editor.
        editor::closeCatalogue(st);
        st.slideactive = true;
        for (const ColumnButton& c : kColumn) {
            engine::ObjectRef& button = st.*(c.button);
            if (button) button->removeSelf();
            button.reset();
        }
        if (menu_) menu_->removeSelf();
        menu_.reset();
        removeNotice();
    } else if (e.phase == engine::ScenePhase::did) {
        engine::Engine::get().scenes().removeScene(kName);
    }
}

}  // namespace game
