#include "modules/modulegpgs.h"

#include <set>
#include <vector>

#include "data/prices.h"
#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/savecodec.h"
#include "engine/timers.h"
#include "globals.h"
#include "modules/moduleads.h"

// The score board the service's views name: a build setting, overridable at run time.
#ifndef ZINNOA_LEADERBOARD_ID
#define ZINNOA_LEADERBOARD_ID ""
#endif

namespace game {

using data::Record;
using data::RecordId;
using engine::services::GameServicesRef;

namespace {

GameServicesRef g_client;
bool g_clientChosen = false;

// A wardrobe record is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxSnapshotText = 256 * 1024;

constexpr RecordId kWardrobes[] = {RecordId::legsItems, RecordId::headItems, RecordId::topItems};

std::string leaderboardId() {
    return engine::services::setting("ZINNOA_LEADERBOARD_ID", ZINNOA_LEADERBOARD_ID);
}

// The rows the shop sells of the record's layer for the hero: the slots that may be worn.
int shopRows(RecordId wardrobe, int hero) {
    static const data::PriceTable tops(data::ShopColumn::tops), legs(data::ShopColumn::legs),
        head(data::ShopColumn::head);
    switch (wardrobe) {
        case RecordId::topItems: return tops.rows(hero);
        case RecordId::legsItems: return legs.rows(hero);
        default: return head.rows(hero);
    }
}

// A slot the hero may wear by the record's owned list: one the shop sells, and owned.
bool wearable(RecordId wardrobe, int hero, const Record& chosen, const Record& record) {
    if (!chosen.is_number_integer()) return false;
    const int64_t slot = chosen.get<int64_t>();
    if (slot < 1 || slot > shopRows(wardrobe, hero)) return false;
    const std::vector<int64_t> owned = data::listField(wardrobe, record, data::ownedKey(wardrobe, hero));
    return static_cast<size_t>(slot) <= owned.size() && owned[static_cast<size_t>(slot - 1)] == 1;
}

// The JSON text as a record; nothing when it does not parse, when it nests deeper than a save
// record may, or when some object in it names a key twice: such a text means different records
// to different readers, so it is not taken. The parser keeps its own stack, and the depth is
// refused as it is met, so nothing deeper than a record is ever built (copying, comparing and
// writing a value all recurse).
std::optional<Record> parseWithoutRepeatedKeys(const std::string& text) {
    struct TooDeep {};
    std::vector<std::set<std::string>> open;
    bool repeated = false;
    Record::parser_callback_t watch = [&](int depth, nlohmann::json::parse_event_t event, Record& parsed) {
        using E = nlohmann::json::parse_event_t;
        // The depth counts the levels around a value, as the save records' reader counts them.
        if (depth >= engine::kMaxRecordDepth) throw TooDeep{};
        if (event == E::object_start) open.emplace_back();
        else if (event == E::object_end && !open.empty()) open.pop_back();
        else if (event == E::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second)
            repeated = true;
        return true;
    };
    try {
        Record r = Record::parse(text, watch, false);
        if (r.is_discarded() || repeated) return std::nullopt;
        return r;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

// The keys the wardrobe check looks at, and nothing else.
Record wardrobePart(RecordId wardrobe, const Record& r) {
    Record out = Record::object();
    for (int hero = 1; hero <= 6; ++hero)
        for (const std::string& key : {data::chosenKey(wardrobe, hero), data::ownedKey(wardrobe, hero)})
            if (r.is_object() && r.contains(key)) out[key] = r[key];
    return out;
}

std::string asJson(const Record& r) { return r.dump(-1, ' ', false, Record::error_handler_t::replace); }

void upload(engine::services::Snapshot& snap, const Record& record) {
    snap.setContents(asJson(record));
    snap.save("saved");  // the result is not looked at
}

}  // namespace

const char* snapshotName(RecordId wardrobe) {
    switch (wardrobe) {
        case RecordId::topItems: return kBodySnapshot;
        case RecordId::headItems: return kHeadSnapshot;
        case RecordId::legsItems: return kLegsSnapshot;
        default: return "";
    }
}

GameServicesRef gameServicesClient() {
    if (!g_clientChosen) {
        g_client = engine::services::gameServicesFromSettings();
        g_clientChosen = true;
    }
    return g_client;
}

void setGameServicesClient(GameServicesRef client) {
    g_client = std::move(client);
    g_clientChosen = true;
}

bool isWardrobeRecord(RecordId wardrobe, const Record& record) {
    if (!record.is_object()) return false;
    for (int hero = 1; hero <= 6; ++hero)
        if (!data::fieldFits(wardrobe, record, data::chosenKey(wardrobe, hero)) ||
            !data::fieldFits(wardrobe, record, data::ownedKey(wardrobe, hero)))
            return false;
    return true;
}

Record mergeWardrobe(RecordId wardrobe, const Record& local, const Record& cloud) {
    const bool localUsable = isWardrobeRecord(wardrobe, local);
    const bool fresh = !localUsable ||
                       wardrobePart(wardrobe, local) == wardrobePart(wardrobe, data::defaultRecord(wardrobe));
    Record merged = localUsable ? local : data::defaultRecord(wardrobe);
    for (int hero = 1; hero <= 6; ++hero) {
        const std::string chosen = data::chosenKey(wardrobe, hero);
        const std::string owned = data::ownedKey(wardrobe, hero);
        const std::vector<int64_t> ours = data::listField(wardrobe, local, owned);
        const std::vector<int64_t> theirs = data::listField(wardrobe, cloud, owned);
        Record list = Record::array();
        for (std::size_t slot = 0; slot < theirs.size(); ++slot) {
            const bool mine = localUsable && ours[slot] == 1;
            list.push_back({{"isbought", mine || theirs[slot] == 1 ? 1 : 0}});
        }
        merged[owned] = std::move(list);
        // The hero wears only a slot that the shop sells and the merged record owns.
        if (fresh && wearable(wardrobe, hero, cloud[chosen], merged)) merged[chosen] = cloud[chosen];
        if (!wearable(wardrobe, hero, merged[chosen], merged)) merged[chosen] = 1;
    }
    return merged;
}

std::optional<Record> decodeSnapshot(RecordId wardrobe, const std::string& text) {
    if (text.empty() || text.size() > kMaxSnapshotText) return std::nullopt;
    std::optional<Record> r = parseWithoutRepeatedKeys(text);
    if (!r || !isWardrobeRecord(wardrobe, *r)) return std::nullopt;
    for (int hero = 1; hero <= 6; ++hero)
        if (!wearable(wardrobe, hero, (*r)[data::chosenKey(wardrobe, hero)], *r)) return std::nullopt;
    return r;
}

// ---- the wrapper

ModuleGpgs::ModuleGpgs()
    : legs_(data::read(RecordId::legsItems)),
      head_(data::read(RecordId::headItems)),
      top_(data::read(RecordId::topItems)) {
    gdata_ = engine::Engine::get().modules().require<data::GData>(data::GData::kName);
    if (!gdata_) gdata_ = std::make_shared<data::GData>();  // not registered: a table of our own
    gdata_->gpgs.reset();
    gdata_->gpgs = gameServicesClient();
}

Record& ModuleGpgs::copy(RecordId wardrobe) {
    switch (wardrobe) {
        case RecordId::legsItems: return legs_;
        case RecordId::headItems: return head_;
        default: return top_;
    }
}

const Record& ModuleGpgs::cached(RecordId wardrobe) const {
    return const_cast<ModuleGpgs*>(this)->copy(wardrobe);
}

void ModuleGpgs::initializeGpgs() {
    if (G().gpgsone != 0) return;
    G().gpgsone = 1;
    GameServicesRef client = gdata_->gpgs;
    if (!client) return;
    auto self = shared_from_this();
    client->init([self, client](const engine::services::GameServicesEvent& e) {
        if (e.isError) return;  // no account in this process
        engine::TimerOptions options;
        options.keepAlive = self;
        engine::Engine::get().timers().start(
            kSignInDelayMs, [self, client](const engine::TimerEvent&) { self->openAll(client); }, options);
        client->login(true);
    });
}

// The three opens are in flight together; each answer touches only its own record.
void ModuleGpgs::openAll(const GameServicesRef& client) {
    auto self = shared_from_this();
    for (RecordId wardrobe : kWardrobes) {
        client->openSnapshot(snapshotName(wardrobe), true,
                             [self, client, wardrobe](const engine::services::SnapshotOpenEvent& e) {
                                 if (e.isError) return;
                                 if (auto snap = client->snapshot(e.snapshotId)) self->sync(wardrobe, *snap);
                             });
    }
}

void ModuleGpgs::sync(RecordId wardrobe, engine::services::Snapshot& snap) {
    // Read the local record afresh: a purchase may have been stored since this copy was made.
    Record& local = copy(wardrobe);
    local = data::read(wardrobe);
    std::optional<Record> cloud = decodeSnapshot(wardrobe, snap.contents());
    if (!cloud) {
        // Empty (made just now) or unusable: the local record becomes the cloud copy.
        upload(snap, local);
        return;
    }
    Record merged = mergeWardrobe(wardrobe, local, *cloud);
    if (merged != local) {
        local = std::move(merged);
        data::saveAndReadBack(wardrobe, local);
    }
    if (wardrobePart(wardrobe, local) != wardrobePart(wardrobe, *cloud)) upload(snap, local);
}

void ModuleGpgs::save(RecordId wardrobe, const Record& record) {
    GameServicesRef client = gdata_->gpgs;
    if (!client) return;
    if (!isWardrobeRecord(wardrobe, record)) {
        engine::log("gpgs: a wardrobe record that fails its check is not sent to the cloud");
        return;
    }
    auto self = shared_from_this();
    client->openSnapshot(snapshotName(wardrobe), true,
                         [self, client, wardrobe, record](const engine::services::SnapshotOpenEvent& e) {
                             if (e.isError) return;
                             auto snap = client->snapshot(e.snapshotId);
                             if (!snap) return;
                             // Only the start-up sync fills a snapshot; an unusable one waits for it.
                             std::optional<Record> cloud = decodeSnapshot(wardrobe, snap->contents());
                             if (!cloud) return;
                             // Keep what the cloud owns that this device has not heard of yet.
                             upload(*snap, mergeWardrobe(wardrobe, record, *cloud));
                         });
}

void ModuleGpgs::saveBodyItems(const Record& record) { save(RecordId::topItems, record); }
void ModuleGpgs::saveHeadItems(const Record& record) { save(RecordId::headItems, record); }
void ModuleGpgs::saveLegItems(const Record& record) { save(RecordId::legsItems, record); }

void ModuleGpgs::showLeaderboard() {
    if (gdata_->gpgs) gdata_->gpgs->showLeaderboard(leaderboardId());
}
void ModuleGpgs::showAchievements() {
    if (gdata_->gpgs) gdata_->gpgs->showAchievements();
}
void ModuleGpgs::showTheSettings() {
    if (gdata_->gpgs) gdata_->gpgs->showSettings();
}
void ModuleGpgs::submitHighscore(int64_t score) {
    if (gdata_->gpgs) gdata_->gpgs->submitScore(leaderboardId(), score);
}

void startAdsAndGameServices() {
    engine::ModuleCache& cache = engine::Engine::get().modules();
    if (auto ads = cache.require<ModuleAds>(ModuleAds::kName)) ads->initializeAds();
    G().gpgsone = 0;
    if (auto gpgs = cache.require<ModuleGpgs>(ModuleGpgs::kName)) gpgs->initializeGpgs();
}

}  // namespace game
