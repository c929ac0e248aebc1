#pragma once
// `scenes.levelmaker`: the level editor. A picture of one level's world (background, a 64 px
// grid, the floor in front) that scrolls sideways under a finger; a column of buttons fixed at
// the left saves the level text, loads the stored level back, puts the view back at the start,
// opens the six catalogues and removes the last touched item; "Menu" leads back to the menu.
//
// Every visit starts with empty lists (the scene module loads afresh each time, and with it the
// editor state it owns); only the level text SAVE writes is kept between visits. The catalogue,
// LOAD and REMOVE scripts stay loaded until the game ends and work on the state they are handed.
// SAVE, and a LOAD that had to pass over the saved level, tell the person what happened in a
// notice at the top of the screen, in their language.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "levelmakerscripts/editorstate.h"
#include "texts/texts.h"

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
    // SAVE: writes the level text into the documents folder, replacing the file whole, and says
    // so in the notice. A failure leaves the file and the editor as they were, and the notice
    // says why in a few words (a log line holds the platform's own words).
    void save();

    // How SAVE writes the file: true when written, else the platform's reason in `error`. A test
    // can put a failing one in place (a read-only folder does not stop root); nullptr: the
    // atomic write beside the file.
    using FileWriter =
        std::function<bool(const std::filesystem::path& file, const std::string& text, std::string& error)>;
    static void setFileWriter(FileWriter writer);

    // How long a notice stays on the screen.
    static constexpr int64_t kNoticeMs = 3000;

    // ---- for tests and tools
    // This visit's editor state (held after the visit, it shows what the editor left in it).
    const std::shared_ptr<editor::EditorState>& editorState() const { return state_; }
    const engine::GroupRef& backLayer() const { return back_; }
    const engine::GroupRef& itemsGroup() const { return items_; }
    const engine::GroupRef& frontLayer() const { return front_; }
    const engine::ButtonRef& menuButton() const { return menu_; }
    engine::ButtonRef columnButton(const std::string& id) const;
    // The notice's text while one shows (nullptr when none does).
    engine::TextRef notice() const;
    // The file SAVE writes.
    static std::string saveFile();

private:
    bool scroll(const engine::TouchEvent& e);
    void buildColumn();
    void load();
    // Shows one line over the world for kNoticeMs, in place of the one showing.
    void showNotice(const std::string& message);
    void removeNotice();

    std::shared_ptr<editor::EditorState> state_;
    std::shared_ptr<const texts::TextTable> texts_;
    engine::GroupRef notice_;

    engine::GroupRef back_, items_, front_;
    engine::ButtonRef menu_;
    double startX_ = 0, startY_ = 0;  // the view's place when created
    // The scroll's own drag: its focus flag, finger and the view's x when it began.
    bool scrolling_ = false;
    int scrollFinger_ = -1;
    double scrollMarkX_ = 0;
    bool leaving_ = false;
};

}  // namespace game
