#pragma once
// `scenes.levelmaker`: the level editor. A picture of one level's world (background, a 64 px
// grid, the floor in front) that scrolls sideways under a finger; a column of buttons fixed at
// the left saves the level text, loads the stored level back, puts the view back at the start,
// opens the six catalogues and removes the last touched item; "Menu" leads back to the menu.
//
// Every visit starts with empty lists (the scene module loads afresh each time); the catalogue,
// LOAD and REMOVE scripts and the stored level stay loaded until the game ends.
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/scenes.h"
#include "engine/widgets.h"

namespace game {

class LevelMakerScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.levelmaker";

    LevelMakerScene();

    void create(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // What the column's buttons do, by id ("createlevel", "loadlevel", "positionscenegroup",
    // "showblocks", ... "removeanitem"); nothing while a catalogue panel is open.
    void columnRelease(const std::string& id);
    // SAVE: writes the level text into the documents folder, replacing the file whole. A failure
    // writes a log line and changes nothing.
    void save();

    // ---- for tests and tools
    const engine::GroupRef& backLayer() const { return back_; }
    const engine::GroupRef& itemsGroup() const { return items_; }
    const engine::GroupRef& frontLayer() const { return front_; }
    const engine::ButtonRef& menuButton() const { return menu_; }
    engine::ButtonRef columnButton(const std::string& id) const;
    // The file SAVE writes.
    static std::string saveFile();

private:
    bool scroll(const engine::TouchEvent& e);
    void buildColumn();

    engine::GroupRef back_, items_, front_;
    engine::ButtonRef menu_;
    double startX_ = 0, startY_ = 0;  // the view's place when created
    // The scroll's own drag: its focus flag, finger and the view's x when it began.
    bool scrolling_ = false;
    int scrollFinger_ = -1;
    double scrollMarkX_ = 0;
    bool leaving_ = false;
};

// Defines the level editor: its scene and its eight scripts.
void registerLevelEditor(engine::ModuleCache& cache);

}  // namespace game
