/*
 * Fills the boss roster and maps between levels and boss numbers. The constructor picks a text
 * table by language, then appends four entries in boss order, which entry() relies on when it
 * turns a number into an index. current() looks up the selected number and falls back to the first
 * entry.
 */
#include "data/bossesinfo.h"

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "texts/texts.h"

namespace game::data {

namespace {

int languageOfChecks() {
    return static_cast<int>(wholeField(RecordId::checks, read(RecordId::checks), "languagechosen"));
}

}  // namespace

BossesInfo::BossesInfo() : BossesInfo(languageOfChecks()) {}

BossesInfo::BossesInfo(int languagechosen) {
    std::shared_ptr<const texts::TextTable> table;
    // Without an engine there is no module cache to ask, so the names stay empty while the rest of
    // the roster is still filled.
    if (engine::Engine::exists()) table = texts::pickTable(engine::Engine::get().modules(), languagechosen);
    auto name = [&](int n) {
        const std::string key = "boss" + std::to_string(n) + "name";
        return table ? table->text(key) : std::string();
    };
    const std::string tables = "graphics.spritesheets.bosses.";
    const std::string images = "graphics/spritesheets/bosses/";
    auto boss = [&](int n, int hits, const std::string& sheet, const char* idle, int idleCount, int idleMs,
                    const char* walk, int walkCount, int walkMs) {
        BossEntry e;
        e.name = name(n);
        e.hits = hits;
        e.sheetinfo = tables + sheet;
        e.imagesheet = images + sheet + ".png";
        e.idleframeindex = idle;
        e.idleframecount = idleCount;
        e.idleframetime = idleMs;
        e.walkframeindex = walk;
        e.walkframecount = walkCount;
        e.walkframetime = walkMs;
        bossessettings.mainbossesdata.push_back(std::move(e));
    };
    boss(1, 4, "franboss", "Idle_00", 10, 500, "Walk_00", 10, 700);
    // This boss uses the same frames for standing and walking.
    boss(2, 6, "bosshands", "IdleFlyandMove_00", 20, 500, "IdleFlyandMove_00", 20, 500);
    boss(3, 9, "shieldboss", "Idle_00", 10, 500, "Moving_00", 10, 500);
    boss(4, 24, "hatboss", "Attack_00", 20, 500, "Walk_00", 20, 500);
}

const BossEntry* BossesInfo::entry(int n) const {
    // Numbers are 1-based: 4 reads index 3, while 0 and 5 give nullptr.
    if (n < 1 || n > static_cast<int>(bossessettings.mainbossesdata.size())) return nullptr;
    return &bossessettings.mainbossesdata[static_cast<std::size_t>(n - 1)];
}

const BossEntry& BossesInfo::current() const {
    if (const BossEntry* e = entry(bossessettings.nowfrombosses)) return *e;
    engine::log("boss roster: no boss " + std::to_string(bossessettings.nowfrombosses) +
                "; the fight takes boss 1");
    // front() needs a non-empty roster, which the constructor provides.
    return bossessettings.mainbossesdata.front();
}

int bossForLevel(int currentlevel) {
    switch (currentlevel) {
        case 3: return 1;
        case 6: return 2;
        case 9: return 3;
        case 12: return 4;
        default: return 5;
    }
}

// Reverses bossForLevel for bosses 1 to 4 only; boss 5 stands for many levels and so gives 0.
int levelForBoss(int boss) { return boss >= 1 && boss <= 4 ? 3 * boss : 0; }

}  // namespace game::data
