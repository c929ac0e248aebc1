/*
 * Turns placed items into level text, and does the work the catalogues, dragging and LOAD share.
 * An item's image path leads through the kind's tables to its type, scale and turn; its type and
 * current position become one entry text. Entry texts are then joined per kind, and the six joined
 * texts are framed into the whole level text. Each step reads what the one before stored in the
 * shared editor state, so a changed entry must be set and joined before the rebuild.
 */
#include "levelmakerscripts/editorkinds.h"

#include <cstddef>
#include <map>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "libraries/props.h"

namespace game::editor {
namespace {

using levels::ListKind;

// Rows are found by position, not by their kind field: info() uses the enumerator's value as the
// index. They must therefore stay in the order in which Kind declares its values, so a new kind
// needs its row at the matching place.
const std::array<KindInfo, 6> kInfo = {{
    {Kind::blocks, ListKind::blocks, "graphics/levelsgfx/forest", "levelmakerscripts.createblocks", "BLOCKS",
     "showblocks", "blocksBGrectangle", 1, 1, 0.2},
    {Kind::collectables, ListKind::coins, "graphics/levelsgfx/collectables",
     "levelmakerscripts.createcollectables", "COLLECTABLES", "showcoins", "coinsBGrectangle", 0.5, 0.5, 0.5},
    {Kind::traps, ListKind::spikes, "graphics/levelsgfx/traps", "levelmakerscripts.createtraps", "TRAPS",
     "showspikes", "trapsBGrectangle", 1, 1, 1},
    {Kind::scenery, ListKind::enviroment, "graphics/levelsgfx/enviroment",
     "levelmakerscripts.createenviroment", "ENVIROMENT", "showenviroment", "enviromentBGrectangle", 1, 1,
     0.5},
    {Kind::flags, ListKind::flags, "graphics/levelsgfx/flags", "levelmakerscripts.createflags", "FLAGS",
     "showflags", "flagsBGrectangle", 1, 1, 1},
    {Kind::enemies, ListKind::enemies, "graphics/spritesheets/enemies", "levelmakerscripts.createenemies",
     "ENEMIES", "showenemies", "enemiesBGrectangle", 1, 1, 0.3},
}};

// Image file name -> type, per kind (blocks take "plain" for every image).
const std::map<std::string, std::string>& typeTable(Kind kind) {
    // The keys are bare file names, so callers strip the folder with nameInFolder first. The
    // tables are built once, on first use, and returned by reference.
    static const std::map<std::string, std::string> none;
    static const std::map<std::string, std::string> collectables = {{"coin.png", "coin"},
                                                                    {"star.png", "star"},
                                                                    {"heart.png", "heart"},
                                                                    {"secret.png", "secret"},
                                                                    {"throwed.png", "thrower"}};
    static const std::map<std::string, std::string> traps = {{"spikes.png", "spikes"},
                                                             {"spikegear.png", "spikegear"},
                                                             {"roundtrap.png", "roundtrap"},
                                                             {"spikevertical.png", "spikevertical"}};
    static const std::map<std::string, std::string> scenery = {
        {"junglemoss.png", "enviroment"},  {"junglegrass.png", "enviroment"},
        {"treeone.png", "enviroment"},     {"dtreeone.png", "enviroment"},
        {"desertplant.png", "enviroment"}, {"dtoprockone.png", "enviroment"},
        {"itreeone.png", "enviroment"},    {"ibottomone.png", "enviroment"},
        {"itopone.png", "enviroment"},     {"winterflower.png", "enviroment"}};
    static const std::map<std::string, std::string> flags = {{"flag.png", "flag"},
                                                             {"collisionsensor.png", "collsensor"}};
    static const std::map<std::string, std::string> enemies = {{"bird.png", "enemybee"},
                                                               {"snail.png", "shadow"},
                                                               {"turtle.png", "mouse"},
                                                               {"boar.png", "boar"},
                                                               {"spikehorizontal.png", "spikehorizontal"}};
    switch (kind) {
        case Kind::collectables: return collectables;
        case Kind::traps: return traps;
        case Kind::scenery: return scenery;
        case Kind::flags: return flags;
        case Kind::enemies: return enemies;
        case Kind::blocks: break;
    }
    return none;
}

// The file name when `path` is the kind's folder, "/" and a name; "" otherwise.
std::string nameInFolder(Kind kind, const std::string& path) {
    // For traps, "graphics/levelsgfx/traps/spikes.png" loses its 25-character prefix and gives
    // "spikes.png". The slash belongs to the prefix, so a folder whose name merely starts the same
    // does not match, and the bare prefix without a name gives "".
    const std::string prefix = std::string(info(kind).folder) + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return "";
    std::string name = path.substr(prefix.size());
    // A further slash means the file lies in a subfolder, which does not count as the kind's own.
    return name.find('/') == std::string::npos ? name : "";
}

// The length test comes first because the unsigned subtraction would wrap around for a string
// shorter than the tail. The comparison is case-sensitive: "a.PNG" does not end with ".png".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const KindInfo& info(Kind kind) { return kInfo[static_cast<std::size_t>(kind)]; }

std::optional<std::string> typeFor(Kind kind, const std::string& path) {
    // Blocks skip the folder check too: whatever the path, the type is "plain".
    if (kind == Kind::blocks) return std::string("plain");
    const auto& table = typeTable(kind);
    // A path outside the kind's folder arrives here as "", which no table has as a key, so it ends
    // as nullopt just like an unlisted image.
    auto it = table.find(nameInFolder(kind, path));
    if (it == table.end()) return std::nullopt;
    return it->second;
}

double freshSpeed(const std::string& path) {
    const std::string name = nameInFolder(Kind::enemies, path);
    if (name == "bird.png") return -2.2;
    if (name == "turtle.png") return -0.7;
    if (name == "boar.png") return -2.4;
    // Also the answer for an unlisted sheet or a path outside the enemies folder.
    return -2;  // snail, spikehorizontal
}

Look look(Kind kind, const std::string& path, bool loaded) {
    // Outside enemies, neither the path nor the loaded flag matters: a collectable gets scale 0.5
    // and no turn either way. For enemies the table's scale column is not read here.
    if (kind != Kind::enemies) return {info(kind).scale, 0};
    const std::string name = nameInFolder(Kind::enemies, path);
    // A bird placed from the catalogue is turned by 90 degrees, one placed by LOAD is not, though
    // both have scale 0.2.
    if (name == "bird.png") return {0.2, loaded ? 0.0 : 90.0};
    if (name == "snail.png") return {0.2, 90};
    if (name == "boar.png") return {loaded ? 0.2 : 0.1, 0};
    if (name == "spikehorizontal.png") return {loaded ? 0.5 : 0.1, 0};
    return {0.2, 0};  // turtle, and any other sheet
}

// The form belongs to the latest writer, not to the level: every rebuild frames the whole text
// anew, so dragging one item can change the markers around all lists.
levels::TextForm formOf(Writer w) {
    //            begin marker, local prefix, scenery blank, end marker
    switch (w) {
        case Writer::placeBlockCollectableTrap: return {true, false, false, true};
        case Writer::placeScenery: return {true, false, true, true};
        case Writer::placeEnemyOrFlag: return {false, true, false, true};
        case Writer::dragFreshBlock: return {true, false, false, true};
        case Writer::dragFreshOther: return {true, true, false, true};
        case Writer::load: return {true, true, false, true};
        case Writer::loadEnemy: return {false, true, false, true};
        case Writer::dragLoadedBlockCollectableTrapScenery: return {true, false, false, true};
        case Writer::dragLoadedFlagOrEnemy: return {false, true, false, true};
        case Writer::removeBlock: return {true, true, true, true};
        case Writer::removeOther: return {false, true, true, false};
    }
    // Reached only by a value outside the enumerators; it yields a default TextForm.
    return {};
}

Writer placeWriter(Kind kind) {
    switch (kind) {
        case Kind::scenery: return Writer::placeScenery;
        case Kind::enemies:
        case Kind::flags: return Writer::placeEnemyOrFlag;
        default: return Writer::placeBlockCollectableTrap;
    }
}

// The two cases split the kinds differently. Fresh items separate blocks from the rest, loaded
// ones separate flags and enemies from the rest, so scenery uses dragFreshOther when fresh but
// shares the blocks' writer once loaded.
Writer dragWriter(Kind kind, bool loaded) {
    if (!loaded) return kind == Kind::blocks ? Writer::dragFreshBlock : Writer::dragFreshOther;
    return (kind == Kind::flags || kind == Kind::enemies) ? Writer::dragLoadedFlagOrEnemy
                                                          : Writer::dragLoadedBlockCollectableTrapScenery;
}

Writer loadWriter(Kind kind) { return kind == Kind::enemies ? Writer::loadEnemy : Writer::load; }

Writer removeWriter(Kind kind) { return kind == Kind::blocks ? Writer::removeBlock : Writer::removeOther; }

std::string entryTextOf(Kind kind, const engine::DisplayObject& item) {
    std::optional<std::string> type = typeFor(kind, item.id);
    // An image without a type is left out silently; only a refusal by entryText below is logged.
    if (!type) return "";
    levels::LevelItem li;
    li.filename = item.id;
    li.type = *type;
    li.position = {displayValue(item.x()), displayValue(item.y())};
    // Only enemies carry movement and speed. An enemy without a stored speed is written with
    // kLoadedSpeed, and the allowed movement is 180 for each of them.
    if (kind == Kind::enemies) {
        li.allowedMovement = kAllowedMovement;
        li.speed = item.getNum(prop::speed, kLoadedSpeed);
    }
    std::string why;
    std::optional<std::string> text = levels::entryText(li, info(kind).list, &why);
    if (!text) {
        engine::log("level editor: an item is left out of the level text: " + why);
        return "";
    }
    return *text;
}

// Reads the joined texts as they stand and does not join entries itself, so call joinEntries on a
// changed kind first or its old text is written. The previous level text is replaced whole, in the
// storage that outlives the visit.
void rebuildLevelData(EditorState& state, Writer writer) {
    // The level text lists enemies before flags.
    std::array<std::string, 6> joined = {state.of(Kind::blocks).joined,  state.of(Kind::collectables).joined,
                                         state.of(Kind::traps).joined,   state.of(Kind::scenery).joined,
                                         state.of(Kind::enemies).joined, state.of(Kind::flags).joined};
    state.levelData() = levels::levelFrame(joined, state.levelsize, formOf(writer));
    state.levelDataThisVisit = true;
}

// Only builds the image. The caller still has to give it its entry number, touch handler and slot,
// and an enemy its speed.
engine::ImageRef makeItem(engine::Group& group, Kind kind, const std::string& path, double x, double y,
                          bool loaded) {
    engine::ImageRef item = engine::newImage(&group, path);
    const Look lk = look(kind, path, loaded);
    item->anchorX = 0.5;
    item->anchorY = info(kind).anchorY;
    item->xScale = item->yScale = lk.scale;
    item->rotation = lk.rotation;
    // Rounding to single precision here means entryTextOf, which rounds again, writes the same
    // value the item was placed with.
    item->setPosition(displayValue(x), displayValue(y));
    // The path is kept because entryTextOf later takes both the file name and the type from it.
    item->id = path;
    return item;
}

// The handler is stored inside the state it works on, so holding that state strongly would form a
// cycle and keep it alive forever. The weak pointer is locked for each event, which also keeps the
// state alive while the event is handled.
engine::TouchHandler makeDragHandler(EditorState& state, Kind kind, bool loaded) {
    return [weakState = state.weak_from_this(), kind, loaded](const engine::TouchEvent& e) -> bool {
        engine::DisplayObject* item = e.target;
        const std::shared_ptr<EditorState> st = weakState.lock();
        if (!item || item->removed() || !st) return true;
        EditorState& g = *st;
        engine::Input& input = engine::Engine::get().input();
        if (e.phase == engine::TouchPhase::Began) {
            // With a catalogue panel open no drag can begin, and the item does not become the one
            // REMOVE acts on.
            if (!g.slideactive) return true;
            input.setFocus(item, e.finger);
            item->num[prop::isFocus] = 1;
            item->num[prop::finger] = e.finger;
            // The starting position is stored so that each move is measured from it. With the item
            // at x 300 and a touch begun at 310, a finger now at 350 gives 300 + 40 = 340,
            // whatever moves came between.
            item->num[prop::markX] = item->x();
            item->num[prop::markY] = item->y();
            if (g.removeAnyItem) g.removeAnyItem(*item, g.anyitemNumber, g.anyitemId);
            // REMOVE acts on the lists this item was placed or loaded into, whatever its image.
            g.anyitemKind = static_cast<int>(kind);
            return true;
        }
        // Moves and endings count only for an item whose drag has begun, and only from the finger
        // that began it.
        if (item->getNum(prop::isFocus) == 0 || item->getNum(prop::finger, -1) != e.finger) return true;
        if (e.phase == engine::TouchPhase::Moved) {
            // A panel opened during a drag freezes the item, but the ending below is still
            // handled, so focus is released and the entry written.
            if (!g.slideactive) return true;
            item->setPosition(displayValue(item->getNum(prop::markX) + (e.x - e.xStart)),
                              displayValue(item->getNum(prop::markY) + (e.y - e.yStart)));
        } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
            // The drag ends here whatever else happened meanwhile, and the level text learns
            // where the item now stands.
            input.setFocus(nullptr, e.finger);
            item->num[prop::isFocus] = 0;
            const int number = static_cast<int>(item->getNum(prop::numberI));
            KindState& lists = g.of(kind);
            // The order matters: the entry is replaced under its own number, then the kind is
            // joined, then the level text is built from the joined texts.
            lists.setEntry(number, entryTextOf(kind, *item));
            lists.joinEntries();
            rebuildLevelData(g, dragWriter(kind, loaded));
        }
        return true;
    };
}

std::vector<std::string> listFolder(Kind kind) {
    std::vector<std::string> paths;
    for (const std::string& name : engine::files::listResourceFolder(info(kind).folder)) {
        if (name == "." || name == ".." || name == ".DS_Store") continue;
        paths.push_back(std::string(info(kind).folder) + "/" + name);
    }
    return paths;
}

std::vector<std::string> listCatalogue(Kind kind) {
    std::vector<std::string> paths;
    // Having a type is no condition here: an image missing from the type tables is still listed.
    for (const std::string& path : listFolder(kind)) {
        // Frame tables lie beside the enemy sheets: only images are offered.
        if (!endsWith(path, ".png") || !levels::isResourcePath(path)) continue;
        paths.push_back(path);
    }
    return paths;
}

void setColumnAlpha(EditorState& state, float alpha) {
    for (engine::ObjectRef* b :
         {&state.createLevelButton, &state.loadLevelButton, &state.repoSceneGroupButton,
          &state.showblocksButton, &state.showenviromentButton, &state.showcoinsButton,
          &state.showspikesButton, &state.showenemiesButton, &state.showflagsButton,
          &state.saveloadremoveButton, &state.removeitemButton}) {
        // Buttons not made yet are skipped.
        if (*b) (*b)->alpha = alpha;
    }
}

// Goes through every kind, so the caller need not know which panel is open, and with none open
// nothing happens. Button alpha and slideactive are left as they are for the caller to restore.
void closeCatalogue(EditorState& state) {
    for (Kind kind : kEditorOrder) {
        engine::ObjectRef& panel = state.of(kind).panel;
        if (panel) panel->removeSelf();
        panel.reset();
    }
    for (const engine::ObjectRef& t : state.catalogueThumbnails) {
        // Thumbnails are removed one by one, apart from the panel. The list must hold no null
        // references, since they are used unchecked.
        t->onTouch = nullptr;
        t->removeSelf();
    }
    state.catalogueThumbnails.clear();
}

}  // namespace game::editor
