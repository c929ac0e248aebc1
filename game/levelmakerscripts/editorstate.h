#pragma once
// The level editor's state: what the editor scene, its catalogues, LOAD and REMOVE share during
// one visit, and the level text that is kept from one visit to the next.
//
// The editor scene owns one EditorState, made afresh at every visit (the scene module loads
// afresh each time), and hands it by reference to the scripts it runs. Only the level text lives
// longer: it sits in a small module that is never dropped, which every visit's state holds.
// Lists are numbered from 1: slot i sits at index i - 1.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"

namespace game::editor {

enum class Kind { blocks, collectables, traps, scenery, flags, enemies };
// The order in which LOAD places the kinds and REMOVE looks for an item's kind.
inline constexpr std::array<Kind, 6> kEditorOrder = {Kind::blocks,  Kind::collectables, Kind::traps,
                                                     Kind::scenery, Kind::flags,        Kind::enemies};

// One kind's placed items and entry texts.
struct KindState {
    // Placed items (a removed item leaves nullptr in its slot) and the next slot.
    std::vector<engine::ObjectRef> placed;
    int listCounter = 1;
    // Entry texts by entry number ("" for an item without one) and the next number.
    std::vector<std::string> entries;
    int entryCounter = 1;
    // The entry texts joined in entry order.
    std::string joined;
    // The kind's catalogue panel while it is open.
    engine::ObjectRef panel;
    // The catalogue's tap handler and the drag handler of placed items, defined afresh by each
    // opening of the catalogue and by LOAD; an item keeps the handler it was given.
    engine::TouchHandler tapHandler, dragHandler;

    // Writes entry text `number` (from 1), growing the list as needed.
    void setEntry(int number, const std::string& text);
    // Puts an item into slot `number`, growing the list as needed.
    void setPlaced(int number, const engine::ObjectRef& item);
    // Takes the item in slot `number` (from 1) out of the world with its touch listener and
    // empties the slot; nothing when the slot is empty. Its entry number is never given out again.
    void takeOut(int number);
    // Empties the entry text of every emptied slot.
    void forgetEmptySlots();
    // Empties the joined text and joins the entry texts afresh, in entry order.
    void joinEntries();
};

// The level text SAVE writes, kept between visits: empty until the first change since start-up.
class KeptLevelText : public engine::Module {
public:
    static constexpr const char* kName = "levelmakerscripts.leveldata";

    std::string levelData;
};

class EditorState : public std::enable_shared_from_this<EditorState> {
public:
    // A fresh visit's state around the kept level text (nullptr: a text of its own). Handlers
    // that outlive a touch (on placed items and thumbnails) hold the state weakly, so it is
    // always shared.
    static std::shared_ptr<EditorState> create(std::shared_ptr<KeptLevelText> kept);

    KindState& of(Kind kind) { return kinds_[static_cast<std::size_t>(kind)]; }
    const KindState& of(Kind kind) const { return kinds_[static_cast<std::size_t>(kind)]; }

    // The level text SAVE writes, kept between visits; levelDataThisVisit says whether this visit
    // has rebuilt it yet.
    std::string& levelData() { return kept_->levelData; }
    const std::string& levelData() const { return kept_->levelData; }
    bool levelDataThisVisit = false;

    bool slideactive = true;       // false while a catalogue panel is open
    double spawnitemposition = 0;  // the view's x as last scrolled; new items go to acw/2 - it
    double gridsize = 64;          // side of a grid square
    double levelsize = 20000;      // level length written into the level text

    // The last touched placed item, on which REMOVE acts (0 and "": none), and the kind whose
    // lists it was placed or loaded into (-1: none).
    int anyitemNumber = 0;
    std::string anyitemId;
    int anyitemKind = -1;
    // The editor scene's: a placed item's entry number (`numberI`) and image path (`id`).
    std::function<void(const engine::DisplayObject&, int& numberI, std::string& id)> removeAnyItem;

    // The column buttons; the catalogues make them transparent while a panel is open.
    engine::ObjectRef createLevelButton, loadLevelButton, repoSceneGroupButton, showblocksButton,
        showenviromentButton, showcoinsButton, showspikesButton, showenemiesButton, showflagsButton,
        saveloadremoveButton, removeitemButton;
    // The open catalogue's thumbnails.
    std::vector<engine::ObjectRef> catalogueThumbnails;

private:
    explicit EditorState(std::shared_ptr<KeptLevelText> kept) : kept_(std::move(kept)) {}

    std::array<KindState, kEditorOrder.size()> kinds_;
    std::shared_ptr<KeptLevelText> kept_;
};

}  // namespace game::editor
