#pragma once
// The nine save records: where each lives, its default, and the steps every module uses to read
// and write one. A record is a JSON object kept whole, enciphered, in a file of its own in the
// documents folder. There is no shared copy: a module reads the records it needs when it is
// loaded, keeps its own copy, and after every change writes the whole copy back and reads it
// again (saveAndReadBack).
//
//   Record r = data::read(data::RecordId::game);        // a load-time copy
//   r["playerscoins"] = data::wholeField(data::RecordId::game, r, "playerscoins") + 1;  // recordfields.h
//   data::saveAndReadBack(data::RecordId::game, r);     // store, then read back into r
//
// Writers that must see what others stored since their copy was made use update(), which reads
// the record afresh first. Nothing here shows a message to the player or throws: a file that is
// missing reads as its default, a file that cannot be decoded is set aside as <name>.bad and its
// default put in its place (one log line each).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/modules.h"
#include "engine/savecodec.h"

namespace game::data {

using Record = nlohmann::json;

// In the order the start-up makes sure of them (the checks record comes before the bosses
// record, whose default module reads it).
enum class RecordId {
    game,          // gamedata1.json          data.gamedata          gamesdata
    checks,        // checksdata1.json        data.checksdata        checkdata
    bosses,        // bossesdata01.json       data.bossesdata        bossessettings
    headItems,     // accedata1.json          data.accedata          accedataTable
    legsItems,     // legsdata1.json          data.legsdata          legsdataTable
    topItems,      // companionsalldata1.json data.companionsalldata companionssettings
    extra,         // extradata1.json         data.extradata         extrasettings
    achievements,  // achievedata1.json       data.achievedata       achievedataTable
    level,         // leveldata1.json         data.leveldata         levelsdata
};

inline constexpr std::array<RecordId, 9> kAllRecords = {
    RecordId::game,  RecordId::checks, RecordId::bosses,       RecordId::headItems, RecordId::legsItems,
    RecordId::topItems, RecordId::extra, RecordId::achievements, RecordId::level};

struct RecordInfo {
    RecordId id;
    const char* file;    // bare file name in the documents folder
    const char* module;  // name of the default module in the module cache
    const char* field;   // the default module's field that holds the record
};
const RecordInfo& info(RecordId id);
inline std::string fileName(RecordId id) { return info(id).file; }
std::optional<RecordId> recordForFile(std::string_view file);

// The record a first start begins with, built from the record's field table (recordfields.h).
Record defaultRecord(RecordId id);

// ---- Heroes and the wardrobe records' keys
inline constexpr std::array<const char*, 6> kHeroNames = {"Brek",   "Talvo",  "Pindle",
                                                          "Hurlan", "Lumika", "Ferolin"};
inline constexpr int kWardrobeSlots = 20;
// The key of the slot hero (1-6) wears in a wardrobe record (topItems, headItems, legsItems):
// "chosencompanionTalvo", "BrekChosenAccessoryTalvo", "thechosenlegTalvo".
std::string chosenKey(RecordId wardrobe, int hero);
// The key of the hero's owned list, 20 entries {"isbought": 0|1}: "maincompanionsdataTalvo",
// "brekacceTalvo", "thelegisTalvo".
std::string ownedKey(RecordId wardrobe, int hero);

// ---- The save encoding
// The codec in use: the build's pass phrase unless a test or tool set another. Its key is
// derived once, the first time it is needed.
const engine::SaveCodec& saveCodec();
void setSaveCodec(std::shared_ptr<const engine::SaveCodec> codec);  // nullptr: back to the build's
std::string encode(const Record& record);
std::optional<Record> decode(std::string_view text);

// ---- The table-to-file helper: a text value under a bare file name in the documents folder.
// Nothing when no such file exists (or it cannot be read).
std::optional<std::string> fetch(const std::string& file);
// Replaces the whole file atomically (the old or the new text, never a torn one). False when the
// write failed; the old file is then left as it was.
bool store(const std::string& text, const std::string& file);

// ---- Record operations
// Fetch and decode. A missing file reads as the default (the file is not made); a file that
// cannot be decoded is moved aside as <name>.bad and replaced by the default.
Record read(RecordId id);
// Encode the whole record and store it. False when the store failed.
bool write(RecordId id, const Record& record);
// The writer's round trip after a change: store the whole copy, then read the file back into it.
void saveAndReadBack(RecordId id, Record& copy);
// The full round trip for writers that must not lose another module's store: read afresh into
// the copy, apply the change, store, read back.
void update(RecordId id, Record& copy, const std::function<void(Record&)>& change);

// ---- Default modules and the start-up bootstrap
// `data.gamedata` ... `data.leveldata`: loading one yields its default record in its field.
// Loading `data.bossesdata` also reads the checks record.
class DefaultRecordModule : public engine::Module {
public:
    explicit DefaultRecordModule(RecordId id);
    RecordId id() const { return id_; }
    const char* field() const { return info(id_).field; }
    Record& record() { return record_; }
    const Record& record() const { return record_; }

private:
    RecordId id_;
    Record record_;
};

// Defines the nine default modules in the cache (an existing definition is replaced).
void registerDataModules(engine::ModuleCache& cache);

// Makes sure every save file exists, in the order of kAllRecords: a missing file is written from
// its default; a file that exists is left unchanged (a damaged one is set aside and replaced by
// the default). Afterwards the default modules hold the records as stored. Runs once at start-up,
// before any other module reads a record; defines the data modules when they are not yet.
void bootstrap(engine::ModuleCache& cache);

}  // namespace game::data
