#pragma once
// The nine save records: where each lives, its default, and the steps every module uses to read
// and write one. A record is a JSON object kept whole, enciphered, in a file of its own in the
// documents folder. Each module keeps its own copy of the records it reads when it is loaded,
// and after every change writes the whole copy back and reads it again (saveAndReadBack).
//
//   Record r = data::read(data::RecordId::game);        // a load-time copy
//   r["playerscoins"] = data::wholeField(data::RecordId::game, r, "playerscoins") + 1;  // recordfields.h
//   data::saveAndReadBack(data::RecordId::game, r);     // store, then read back into r
//
// Writers that must see what others stored since their copy was made use update(), which reads
// the record afresh first.
//
// This layer holds the last record read or stored of each file in memory, and reads come from
// there while the file is as this process left it (a file changed from outside is read again).
// The round trip's store is encoded at once and written by the files layer's background writer,
// so a pickup costs its frame no disk time; write() instead waits for the disk and tells whether
// the record was kept. Nothing here throws or crashes on a save file:
//   - a missing file reads as its default;
//   - a file that cannot be decoded is set aside (<name>.bad, <name>.bad.2, ...; none is ever
//     replaced) and its default put in its place;
//   - a file that exists but cannot be read (an I/O error, a folder or a device in its place) is
//     never overwritten and never moved: the game goes on with the default in memory;
//   - when stores cannot be kept the game goes on with the records in memory, and
//     takeStorageProblem() tells why, for the player to be told.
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
    RecordId::game,     RecordId::checks, RecordId::bosses,       RecordId::headItems, RecordId::legsItems,
    RecordId::topItems, RecordId::extra,  RecordId::achievements, RecordId::level};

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
// The codec in use: the build's key (derived from the pass phrase by the build) unless a test or
// tool set another.
const engine::SaveCodec& saveCodec();
void setSaveCodec(std::shared_ptr<const engine::SaveCodec> codec);  // nullptr: back to the build's
std::string encode(const Record& record);
std::optional<Record> decode(std::string_view text);

// ---- The table-to-file helper: a text value under a bare file name in the documents folder.
// A save file is far smaller than this; a larger file is not one and is never read whole.
inline constexpr std::size_t kMaxSaveFileBytes = 1u << 20;
// Nothing when no such file exists (or it cannot be read).
std::optional<std::string> fetch(const std::string& file);
// Replaces the whole file atomically (the old or the new text, never a torn one), waiting for
// the disk. False when the write failed; the old file is then left as it was.
bool store(const std::string& text, const std::string& file);

// ---- Record operations
// Every store keeps each number within its field's range (data::keepInRange, recordfields.h):
// what is held and what the file gets are the record so brought into range.
// The record as this process last read or stored it; read from its file when not yet read or
// when the file was changed from outside. A missing file reads as the default (the file is not
// made); a file that cannot be decoded is set aside and replaced by the default; a file that
// cannot be read reads as the record held before (or the default) and is left alone.
Record read(RecordId id);
// Encode the whole record and store it, waiting for the disk. True when the record is kept;
// false when it could not be (the file could not be read at its first read, or the write
// failed): the record in memory then stays as it was, and the player is told.
bool write(RecordId id, const Record& record);
// The writer's round trip after a change: store the whole copy, then read it back. The record
// in memory takes the copy at once and the file is written in the background; when that store
// cannot be kept, play goes on with the copy and the player is told.
void saveAndReadBack(RecordId id, Record& copy);
// The full round trip for writers that must not lose another module's store: read afresh into
// the copy, apply the change, store, read back.
void update(RecordId id, Record& copy, const std::function<void(Record&)>& change);

// ---- When stores cannot be kept
enum class StorageProblem {
    none,
    unreadable,  // a save file exists but could not be read; it is kept as it is
    readOnly,    // the documents folder refuses writes
    full,        // no space left
    other,       // any other failed write (a folder where a save file goes, ...)
};
// The first problem met since the last call (none when every store was kept), after taking
// what the background writer has finished. The storage notice asks once a frame.
StorageProblem takeStorageProblem();
// Waits until every store handed to the background writer is on disk (tests, exit).
void flushStores();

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
