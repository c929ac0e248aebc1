#pragma once
// `modules.modulegpgs`: the player's game-services account and the cloud copies of the three
// wardrobe records, one snapshot each, holding the record as plain JSON:
//   "bodyitemsZN" top items (companionsalldata1.json) · "headitemsZN" head items (accedata1.json)
//   · "legsitemsZN" legs items (legsdata1.json)
// At start-up (initializeGpgs, once per process) each snapshot is synced with its local record:
// an empty or unusable snapshot receives the local record; a good one is merged with it, so
// that whatever was bought on either side stays bought. After each wardrobe purchase the shop
// hands the stored record to saveBodyItems / saveHeadItems / saveLegItems, which update a
// snapshot that the start-up sync has filled. Nothing is ever reported to the player.
//
// The client lives in `gpgs` of data.gdata; each load of the wrapper stores it there afresh.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/gdata.h"
#include "data/records.h"
#include "engine/modules.h"
#include "engine/services/gameservices.h"

namespace game {

inline constexpr const char* kBodySnapshot = "bodyitemsZN";
inline constexpr const char* kHeadSnapshot = "headitemsZN";
inline constexpr const char* kLegsSnapshot = "legsitemsZN";
// The snapshot of a wardrobe record (topItems, headItems, legsItems).
const char* snapshotName(data::RecordId wardrobe);

// The game-services client of this process: the one the settings ask for
// (engine::services::gameServicesFromSettings), made on first use; a test may hand another, or
// nullptr for none.
engine::services::GameServicesRef gameServicesClient();
void setGameServicesClient(engine::services::GameServicesRef client);

// The shape of a wardrobe record of its kind: for each of the six heroes, a chosen slot from 1
// to 20 and an owned list of exactly twenty entries whose `isbought` is 0 or 1.
bool isWardrobeRecord(data::RecordId wardrobe, const data::Record& record);
// The record that keeps both sides' purchases: a slot is owned when either side owns it; the
// chosen slots are the local ones unless the local record is still the untouched default (a new
// installation), then the cloud's. A hero only ever wears a slot that the shop sells in that
// layer (its rows) and that the merged record owns; any other choice falls back to slot 1.
// `cloud` must be a wardrobe record; an unusable local record gives way to it.
data::Record mergeWardrobe(data::RecordId wardrobe, const data::Record& local, const data::Record& cloud);
// Snapshot text as a wardrobe record, or nothing when it does not decode, nests deeper than a
// save record may (engine::kMaxRecordDepth; refused while parsing, before anything recurses),
// fails the shape check, names a key twice in one object, or has a hero wear a slot the shop
// does not sell or the snapshot does not own: a cloud copy is outside input.
std::optional<data::Record> decodeSnapshot(data::RecordId wardrobe, const std::string& text);

class ModuleGpgs : public engine::Module, public std::enable_shared_from_this<ModuleGpgs> {
public:
    static constexpr const char* kName = "modules.modulegpgs";
    static constexpr int64_t kSignInDelayMs = 200;

    // Reads the legs, head and top records, and stores the client in data.gdata.
    ModuleGpgs();

    // The start-up sync; does nothing unless `gpgsone` is 0 (it sets it to 1).
    void initializeGpgs();
    // After a purchase: the record as stored and read back.
    void saveBodyItems(const data::Record& record);
    void saveHeadItems(const data::Record& record);
    void saveLegItems(const data::Record& record);

    // The service's own views and the score board (nothing calls them yet).
    void showLeaderboard();
    void showAchievements();
    void showTheSettings();
    void submitHighscore(int64_t score);

    // The wrapper's copy of a wardrobe record.
    const data::Record& cached(data::RecordId wardrobe) const;

private:
    data::Record& copy(data::RecordId wardrobe);
    void openAll(const engine::services::GameServicesRef& client);
    void sync(data::RecordId wardrobe, engine::services::Snapshot& snap);
    void save(data::RecordId wardrobe, const data::Record& record);

    std::shared_ptr<data::GData> gdata_;
    data::Record legs_, head_, top_;
};

// The start-up's two service steps: load modules.moduleads and call initializeAds; then set
// `gpgsone` to 0, load modules.modulegpgs and call initializeGpgs.
void startAdsAndGameServices();

}  // namespace game
