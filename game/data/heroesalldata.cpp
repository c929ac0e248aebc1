/*
 * Generates the heroes' appearance records from compact item lists and loads the frame tables
 * those records name. makeRecord combines one hero's items with the shared action values, and the
 * field-name functions are used both to write a record and to read it back, so the two sides
 * cannot disagree on a key. AppearanceTable holds the finished records of one hero, and
 * FrameTableModule holds one sheet's frames. Both are reached through the module cache, where they
 * can be defined in advance by registerAppearanceData or on first request by appearanceTable and
 * frameTable.
 */
#include "data/heroesalldata.h"

#include <utility>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace game::data {
namespace {

// ---- The one design of all six tables -------------------------------------------------------

// A hero's items, slot by slot, as the wardrobe shop lists them.
struct HeroItems {
    const char* folder;
    const char* recordOneName;  // record 1's `name`, where it has one
    std::array<const char*, 9> tops;
    // A vector because the count differs by hero, from 4 to 6, while tops and legs have fixed
    // counts.
    std::vector<const char*> heads;
    std::array<const char*, 6> legs;
    int recordOneLoseFrames;  // Talvo's first outfit falls in one frame
};

// Rows are in hero-number order: hero n is at index n - 1, the same index used for kHeroNames.
// Reordering the rows would give heroes each other's clothes. List order matters as well, since an
// item's place is its slot number.
const std::array<HeroItems, kHeroCount>& heroItems() {
    static const std::array<HeroItems, kHeroCount> items = {{
        {"brek",
         "BREK",
         {"tshirtblue", "tshirtorange", "tshirtgreen", "hoodypurple", "hoodyblue", "hoodygreen",
          "blouseyellow", "blousepurple", "blousered"},
         {"hairblack", "hairblonde", "hairwhite", "hatblue", "hatorange", "hatgreen"},
         {"shortsgreen", "shortspurple", "shortsblack", "trousersbrown", "trousersyellow", "trouserspurple"},
         12},
        {"talvo",
         "TALVO",
         {"tshirtgreen", "tshirtorange", "tshirtyellow", "hoodyblue", "hoodywhite", "hoodypurple",
          "blouseyellow", "blousegreen", "blousepurple"},
         {"haircutone", "haircuttwo", "hatyellow", "hatblue", "hatpink"},
         {"shortsblue", "shortsgreen", "shortspink", "trousersblue", "trousersbrown", "trouserspurple"},
         1},
        {"pindle",
         nullptr,
         {"blousegreener", "blouseblack", "blousegreen", "tshirtblue", "tshirtyellow", "tshirtlightblue",
          "hoodygreen", "hoodypink", "hoodypurple"},
         {"beardone", "beardtwo", "hatgreen", "hatred", "hatpink"},
         {"shortspurple", "shortsred", "shortsgreen", "trousersblack", "trousersorange", "trouserspink"},
         12},
        {"hurlan",
         nullptr,
         {"tshirtorange", "tshirtblue", "tshirtpurple", "hoodyyellow", "hoodypurple", "hoodyred",
          "blousebrown", "blouseblue", "blouseblueish"},
         {"hairblack", "hairblonde", "hairwhite", "hatred", "hatpink", "hatblue"},
         {"shortsgreen", "shortsblue", "shortspurple", "trousersblack", "trousersblue", "trouserspink"},
         12},
        {"lumika",
         nullptr,
         {"blousepink", "blousegreen", "blousegreener", "hoodypurple", "hoodypink", "hoodyblue", "tshirtred",
          "tshirtgreen", "tshirtbrown"},
         {"haircutone", "haircuttwo", "handband", "tiara"},
         {"skirtonegreen", "skirtoneblue", "skirtoneblack", "skirttwopurple", "skirttwopink", "skirttwored"},
         12},
        {"ferolin",
         nullptr,
         {"hoodypink", "hoodyblue", "hoodyorange", "blouseblue", "blousepurple", "blousebluerer",
          "tshirtorange", "tshirtgreen", "tshirtyellow"},
         {"haircuttwo", "haircutone", "handband", "tiara"},
         {"skirtoneblue", "skirtonepurple", "skirtonepink", "skirttwogreen", "skirttwoyellow",
          "skirttwogreenie"},
         12},
    }};
    return items;
}

// Shared values of every record: frames per action and one pass in ms. The top and head sheets
// name their losing frames "down", the legs sheets "die". No hero sheet has attack frames, so no
// record sets the attack fields.
struct ActionValues {
    Action action;
    const char* prefix;
    const char* start;
    int count;
    int timeMs;
};
// Attack has no row, so startName returns an empty string for it and frameCount and frameTime
// return nothing. Jump and jumpdown start at the same frame and differ only in the fields they
// fill.
constexpr std::array<ActionValues, 5> kActionValues = {{
    {Action::run, "run", "Armature_run_00", 12, 1200},  // "run" always plays in 1000 ms
    {Action::stand, "stand", "Armature_idle_00", 12, 1200},
    {Action::jump, "jump", "Armature_jump_00", 12, 1000},
    {Action::jumpdown, "jumpdown", "Armature_jump_00", 12, 1000},
    {Action::lose, "lose", "Armature_down_00", 12, 900},
}};
constexpr const char* kLegsLoseStart = "Armature_die_00";

constexpr std::array<Layer, 3> kLayers = {Layer::top, Layer::head, Layer::legs};

// The top layer has no suffix, so its field names are the bare ones. The return after the switch
// covers a value outside the enum.
const char* suffix(Layer layer) {
    switch (layer) {
        case Layer::top: return "";
        case Layer::head: return "h";
        case Layer::legs: return "l";
    }
    return "";
}

const char* actionPrefix(Action a) {
    switch (a) {
        case Action::run: return "run";
        case Action::stand: return "stand";
        case Action::jump: return "jump";
        case Action::jumpdown: return "jumpdown";
        case Action::attack: return "attack";
        case Action::lose: return "lose";
    }
    return "";
}

// The item a slot wears on a layer: slot k where the hero has a row k, else item 1.
const char* itemFor(const HeroItems& h, Layer layer, int slot) {
    // Slots are 1-based. Lumika has 4 head items, so head slot 5 becomes index 4, fails the size
    // test and wears item 1, "haircutone". Slot 0 would wrap round to a huge unsigned index and
    // also end at item 1.
    std::size_t i = static_cast<std::size_t>(slot - 1);
    switch (layer) {
        case Layer::top: return i < h.tops.size() ? h.tops[i] : h.tops[0];
        case Layer::head: return i < h.heads.size() ? h.heads[i] : h.heads[0];
        case Layer::legs: return i < h.legs.size() ? h.legs[i] : h.legs[0];
    }
    return h.tops[0];
}

// Builds the record of one slot. Sheet and start-frame fields are written per layer; count and
// time are written once per action.
Record makeRecord(const HeroItems& h, int slot) {
    Record r = Record::object();
    if (slot == 1 && h.recordOneName) r["name"] = h.recordOneName;
    for (Layer layer : kLayers) {
        const std::string item = itemFor(h, layer, slot);
        // The module name and the image path are built from the same folder and item, so they
        // describe the same sheet. Brek's legs in slot 2 give
        // "graphics.spritesheets.heroes.brek.shortspurple" and
        // "graphics/spritesheets/heroes/brek/shortspurple.png".
        r[sheetInfoField(layer)] = std::string("graphics.spritesheets.heroes.") + h.folder + "." + item;
        r[imageSheetField(layer)] =
            std::string("graphics/spritesheets/heroes/") + h.folder + "/" + item + ".png";
    }
    for (const ActionValues& v : kActionValues) {
        for (Layer layer : kLayers)
            r[startField(v.action, layer)] =
                (v.action == Action::lose && layer == Layer::legs) ? kLegsLoseStart : v.start;
        int count = v.count;
        // The per-hero count applies to slot 1 alone. Talvo's record 1 gets 1 losing frame, and
        // his record 2 gets the shared 12.
        if (v.action == Action::lose && slot == 1) count = h.recordOneLoseFrames;
        r[countField(v.action)] = count;
        r[timeField(v.action)] = v.timeMs;
    }
    return r;
}

// Accepts a number stored as an integer or as a floating-point value without a fraction: 12 and
// 12.0 both give 12, while 12.5, a string or a missing field gives nothing.
std::optional<int> wholeNumber(const Record& r, const std::string& field) {
    auto it = r.find(field);
    if (it == r.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int>();
    double d = it->get<double>();
    if (d != static_cast<double>(static_cast<int>(d))) return std::nullopt;
    return static_cast<int>(d);
}

// A missing field and one of another type both read as an empty string, so callers cannot tell
// them apart.
std::string textField(const Record& r, const std::string& field) {
    auto it = r.find(field);
    return (it != r.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// A dotted module path of plain name parts only, so that it can name no file outside the
// resource folder.
bool plainDottedPath(const std::string& name) {
    // A dot at either end would leave an empty name part, just as two dots in a row would.
    if (name.empty() || name.front() == '.' || name.back() == '.') return false;
    char prev = 0;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        // Slashes and backslashes are outside the accepted characters, and ".." fails on its
        // second dot, so "a..b" and "a/b" are both refused.
        if (!ok || (c == '.' && prev == '.')) return false;
        prev = c;
    }
    return true;
}

}  // namespace

// ---- Field names ------------------------------------------------------------------------------

const char* sequenceName(Action a) { return a == Action::lose ? "herolose" : actionPrefix(a); }
std::string sheetInfoField(Layer layer) { return std::string("sheetinfo") + suffix(layer); }
std::string imageSheetField(Layer layer) { return std::string("imagesheet") + suffix(layer); }
// Uses the action's prefix, not its sequence name: losing on the legs layer is "loseframeindexl",
// although the sequence is called "herolose".
std::string startField(Action a, Layer layer) {
    return std::string(actionPrefix(a)) + "frameindex" + suffix(layer);
}
std::string countField(Action a) { return std::string(actionPrefix(a)) + "framecount"; }
std::string timeField(Action a) { return std::string(actionPrefix(a)) + "frametime"; }

std::string sheetInfo(const Record& r, Layer layer) { return textField(r, sheetInfoField(layer)); }
std::string imageSheet(const Record& r, Layer layer) { return textField(r, imageSheetField(layer)); }
std::string startName(const Record& r, Action a, Layer layer) { return textField(r, startField(a, layer)); }
std::optional<int> frameCount(const Record& r, Action a) { return wholeNumber(r, countField(a)); }
std::optional<int> frameTime(const Record& r, Action a) { return wholeNumber(r, timeField(a)); }

std::string heroFolder(int hero) {
    if (hero < 1 || hero > kHeroCount) return "";
    return heroItems()[static_cast<std::size_t>(hero - 1)].folder;
}

// ---- Appearance tables ------------------------------------------------------------------------

AppearanceTable::AppearanceTable(int hero) : hero_(hero) {
    // The hero number must already be within 1 to 6, because it is used as an index without a
    // check. appearanceTable and registerAppearanceData both keep to that range.
    const HeroItems& h = heroItems()[static_cast<std::size_t>(hero - 1)];
    nlohmann::json records = nlohmann::json::array();
    // Ten records are made for each hero, although no list has more than 9 items; itemFor fills
    // the slots that are left over.
    for (int slot = 1; slot <= kAppearanceRecords; ++slot) records.push_back(makeRecord(h, slot));
    // nlohmann::json turns a braced list of pairs that start with a string into an object, which
    // gives the nested layout without naming the types.
    table_ = {{"heroessettings", {{"availableheroes", kHeroCount}, {"mainheroesdata", std::move(records)}}}};
}

std::string AppearanceTable::moduleName(int hero) {
    if (hero < 1 || hero > kHeroCount) return "";
    return std::string("data.heroesalldata") + kHeroNames[static_cast<std::size_t>(hero - 1)];
}

int AppearanceTable::availableheroes() const { return heroessettings().value("availableheroes", kHeroCount); }

const Record* AppearanceTable::record(int k) const {
    const auto& list = heroessettings().at("mainheroesdata");
    if (k < 1 || static_cast<std::size_t>(k) > list.size()) return nullptr;
    // The pointer leads into this table's own JSON, so it is valid only while the table is alive.
    return &list[static_cast<std::size_t>(k - 1)];
}

std::shared_ptr<const AppearanceTable> appearanceTable(engine::ModuleCache& cache, int hero) {
    const std::string name = AppearanceTable::moduleName(hero);
    if (name.empty()) return nullptr;
    // An earlier definition or an already loaded copy is left alone, so repeated calls share one
    // table.
    if (!cache.defined(name) && !cache.isLoaded(name))
        cache.define(name, [hero] { return std::make_shared<AppearanceTable>(hero); });
    return cache.require<AppearanceTable>(name);
}

// ---- Frame tables -----------------------------------------------------------------------------

std::string FrameTableModule::fileFor(const std::string& moduleName) {
    // The check must come before the dots are replaced, because it is the dotted form that it
    // judges.
    if (!plainDottedPath(moduleName)) return "";
    std::string path = moduleName;
    for (char& c : path)
        if (c == '.') c = '/';
    return path + ".json";
}

// A bad name or an unreadable file does not throw. The module still exists, with valid_ false and
// an empty table, so lookups by frame name find nothing.
FrameTableModule::FrameTableModule(std::string moduleName) : name_(std::move(moduleName)) {
    const std::string file = fileFor(name_);
    if (file.empty()) {
        engine::log("frame table \"" + name_ + "\": not a module path, left empty");
        return;
    }
    std::string error;
    auto table = engine::FrameTable::load(engine::files::resource(file), &error);
    if (!table) {
        engine::log("frame table \"" + name_ + "\" could not be read (" + error + "), left empty");
        return;
    }
    // The table is stored and marked valid only after the load has succeeded.
    table_ = std::move(*table);
    valid_ = true;
}

std::shared_ptr<const FrameTableModule> frameTable(engine::ModuleCache& cache,
                                                   const std::string& moduleName) {
    // The name is captured by value because the factory is kept by the cache and can outlive the
    // caller's string.
    if (!cache.defined(moduleName) && !cache.isLoaded(moduleName))
        cache.define(moduleName, [moduleName] { return std::make_shared<FrameTableModule>(moduleName); });
    auto table = cache.require<FrameTableModule>(moduleName);
    if (!table) {
        // The name belongs to a module of another kind: hand back an empty table.
        engine::log("frame table \"" + moduleName + "\": that name is another kind of module");
        // An empty name never passes the path check, so no file is read for this module. Being
        // static, it is built once and shared by later calls that meet the same mismatch.
        static const auto empty = std::make_shared<const FrameTableModule>("");
        return empty;
    }
    return table;
}

// Registers factories only; no record is built and no sheet is read inside this function. The hero
// number and sheet name are captured by value, since the loop variables are gone by the time a
// factory runs.
void registerAppearanceData(engine::ModuleCache& cache) {
    for (int hero = 1; hero <= kHeroCount; ++hero) {
        cache.define(AppearanceTable::moduleName(hero),
                     [hero] { return std::make_shared<AppearanceTable>(hero); });
        const HeroItems& h = heroItems()[static_cast<std::size_t>(hero - 1)];
        // Joins the three layers into one list, which for Brek is 9 + 6 + 6 = 21 sheets. Slots
        // that fall back to item 1 need no extra entry, because item 1 is already in its list.
        std::vector<std::string> items(h.tops.begin(), h.tops.end());
        items.insert(items.end(), h.heads.begin(), h.heads.end());
        items.insert(items.end(), h.legs.begin(), h.legs.end());
        for (const std::string& item : items) {
            // This must match the name makeRecord writes into the sheet field, or a record would
            // point to a module that was not defined here.
            std::string name = std::string("graphics.spritesheets.heroes.") + h.folder + "." + item;
            cache.define(name, [name] { return std::make_shared<FrameTableModule>(name); });
        }
    }
}

}  // namespace game::data
