#pragma once
// What the heroes look like, as data: the six appearance tables (data.heroesalldataBrek ...
// data.heroesalldataFerolin) and the frame tables of the hero layer sheets
// (graphics.spritesheets.heroes.<hero>.<item>), both loaded through the module cache and kept
// there for the life of the process.
//
// An appearance table holds `heroessettings`: `availableheroes` (6) and `mainheroesdata`, ten
// appearance records. Record k is outfit slot k of all three layers: its top fields name top
// garment k, its head fields head item k, its legs fields legs item k. Per layer it names the
// sheet's frame table and image and the frame at which each action starts (no suffix = top,
// "h" = head, "l" = legs); the frame counts and pass times are shared by the three layers.
//
//   auto table = data::appearanceTable(cache, 5);          // Lumika
//   const data::Record* r = table->record(3);              // slot 3
//   data::sheetInfo(*r, data::Layer::legs);                // "graphics.spritesheets.heroes...."
//
// All six tables follow one design: each hero's item lists (the rows of the wardrobe shop) and
// the shared action values. Slots beyond a hero's rows (top slot 10, head slots past the head
// count, legs slots 7 to 10) reuse item 1, because the story intro may ask any hero for any head
// or legs slot.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/records.h"
#include "engine/modules.h"
#include "engine/sprite.h"

namespace game::data {

inline constexpr int kHeroCount = 6;
inline constexpr int kAppearanceRecords = 10;

enum class Layer { top, head, legs };
// The six actions, in the order the layer builders make their sequences.
enum class Action { run, stand, jump, jumpdown, attack, lose };
inline constexpr std::array<Action, 6> kActions = {Action::run,      Action::stand,  Action::jump,
                                                   Action::jumpdown, Action::attack, Action::lose};

// The sequence an action plays as ("run", "stand", "jump", "jumpdown", "attack", "herolose").
const char* sequenceName(Action a);
// Field names of a record: "sheetinfo"/"sheetinfoh"/"sheetinfol", "imagesheet"..., the start
// field of an action on a layer ("standframeindexh"), and the shared count and time fields.
std::string sheetInfoField(Layer layer);
std::string imageSheetField(Layer layer);
std::string startField(Action a, Layer layer);
std::string countField(Action a);
std::string timeField(Action a);

// Reading one record's fields ("" / nothing where the record lacks the field).
std::string sheetInfo(const Record& r, Layer layer);
std::string imageSheet(const Record& r, Layer layer);
std::string startName(const Record& r, Action a, Layer layer);
std::optional<int> frameCount(const Record& r, Action a);
std::optional<int> frameTime(const Record& r, Action a);

// The hero's lower-case name, which is also its sheet folder ("brek"); "" outside 1-6.
std::string heroFolder(int hero);

// One hero's appearance table.
class AppearanceTable : public engine::Module {
public:
    explicit AppearanceTable(int hero);

    // "data.heroesalldataBrek" ... "data.heroesalldataFerolin" ("" outside 1-6).
    static std::string moduleName(int hero);

    int hero() const { return hero_; }
    // {"heroessettings": {"availableheroes": 6, "mainheroesdata": [...ten records...]}}
    const nlohmann::json& table() const { return table_; }
    const nlohmann::json& heroessettings() const { return table_.at("heroessettings"); }
    int availableheroes() const;
    // Record k (1-based), or nullptr for an index without a record.
    const Record* record(int k) const;

private:
    int hero_;
    nlohmann::json table_;
};

// The table of hero 1-6 through the cache (defined there when it is not yet); nullptr outside 1-6.
std::shared_ptr<const AppearanceTable> appearanceTable(engine::ModuleCache& cache, int hero);

// One sprite sheet's frame table, read from the resource folder: module
// "graphics.spritesheets.heroes.brek.tshirtblue" reads
// graphics/spritesheets/heroes/brek/tshirtblue.json (the image's path with ".json").
class FrameTableModule : public engine::Module {
public:
    explicit FrameTableModule(std::string moduleName);

    const std::string& moduleName() const { return name_; }
    // False when the file was missing or malformed (logged); the table is then empty.
    bool valid() const { return valid_; }
    // The sheet description that the engine makes an image sheet from.
    const engine::FrameTable& getSheet() const { return table_; }
    // The 1-based frame number of a name; nothing for a name the table does not have.
    std::optional<int> getFrameIndex(const std::string& frameName) const {
        return table_.getFrameIndex(frameName);
    }

    // The resource file of a frame-table module ("" for a name that is not a plain dotted path).
    static std::string fileFor(const std::string& moduleName);

private:
    std::string name_;
    engine::FrameTable table_;
    bool valid_ = false;
};

// A frame table by its dotted name through the cache, defined there on first use. Never
// nullptr: a table that cannot be read is an empty, invalid one (logged once, at its load).
std::shared_ptr<const FrameTableModule> frameTable(engine::ModuleCache& cache, const std::string& moduleName);

// Defines the six appearance tables and the frame table of every hero sheet they name.
void registerAppearanceData(engine::ModuleCache& cache);

}  // namespace game::data
