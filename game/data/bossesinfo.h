#pragma once
// `data.bossesinfo`: the boss roster. Built once when first loaded (the collision rules load it
// in every run and fight): it reads the checks record and takes the boss names from the text
// table of `languagechosen`. It stays loaded until the boss stage drops it; only
// `nowfrombosses` changes, and only in the loaded copy.
//
// The boss builder sets `nowfrombosses` from the level (bossForLevel): 3, 6, 9 and 12 give bosses
// 1 to 4, every other level 5, which has no entry. A number without an entry never fails: the
// fight takes boss 1 instead (current(), with a log line).
#include <string>
#include <vector>

#include "engine/modules.h"

namespace game::data {

struct BossEntry {
    std::string name;  // from the text table, key boss<n>name
    int hits = 0;      // stomps that beat the boss; also the health bar's length
    std::string sheetinfo, imagesheet;
    std::string idleframeindex;
    int idleframecount = 0, idleframetime = 0;
    std::string walkframeindex;
    int walkframecount = 0, walkframetime = 0;
};

struct BossesSettings {
    int availablebosses = 34;
    int nowfrombosses = 1;
    int extrabosses1 = 10, extrabosses2 = 0, extrabosses3 = 0, extrabosses4 = 0, extrabosses5 = 0;
    std::vector<BossEntry> mainbossesdata;  // boss n at index n - 1
};

class BossesInfo : public engine::Module {
public:
    static constexpr const char* kName = "data.bossesinfo";
    BossesInfo();  // names in the language of the checks record
    explicit BossesInfo(int languagechosen);

    BossesSettings bossessettings;

    // The entry of boss n, or nullptr when the roster has none.
    const BossEntry* entry(int n) const;
    // The entry of `nowfrombosses`; boss 1 (logged) when that number has no entry.
    const BossEntry& current() const;
};

// The boss of a level: 3 → 1, 6 → 2, 9 → 3, 12 → 4, any other level 5.
int bossForLevel(int currentlevel);
// The level whose boss is boss n (1 → 3, ... 4 → 12); 0 for any other n.
int levelForBoss(int boss);

}  // namespace game::data
