// The default records: what a first start writes into each of the nine save files.
#include "data/records.h"

#include <stdexcept>

namespace game::data {
namespace {

Record numbered(const char* prefix, int first, int last, int value) {
    Record r = Record::object();
    for (int i = first; i <= last; ++i) r[prefix + std::to_string(i)] = value;
    return r;
}

Record gameDefault() {
    return {
        {"playershearts", 3},
        {"playerschosen", 1},
        {"playerscoins", 0},
        {"playersdiamonds", 0},
        {"throwed", 10},
        {"stars", 4},
        {"playercompletedlevels", 0},
        {"playercurrentlevel", 1},
        {"besttime", ""},
        {"besthours", 0},
        {"bestminutes", 0},
        {"bestseconds", 0},
        {"bestmilliseconds", 0},
        {"hardlevel", 1},
    };
}

Record checksDefault() {
    return {
        {"gdprcheckz2", 1},
        {"musiconoff", 0},
        {"soundsonoff", 0},
        {"languagechosen", 0},
        {"enablefortune", 1},
        {"keeptimefortune", 0},
        {"howhard", 0},
    };
}

Record bossesDefault() {
    Record bosses = Record::array();
    for (int i = 0; i < 80; ++i) bosses.push_back({{"beaten", 0}});
    return {
        {"gamehardness", 1},
        {"enablefortune", 0},
        {"keeptimefortune", 0},
        {"mainbossesdata", bosses},
    };
}

// Every hero owns slot 1 of every layer and nothing else, so the slot each hero wears from the
// start (1) is one they own. Hero 1's top list follows the same rule up to its 20th entry.
Record ownedList() {
    Record list = Record::array();
    for (int slot = 1; slot <= kWardrobeSlots; ++slot) list.push_back({{"isbought", slot == 1 ? 1 : 0}});
    return list;
}

Record wardrobeDefault(RecordId id) {
    Record r = Record::object();
    for (int hero = 1; hero <= 6; ++hero) r[chosenKey(id, hero)] = 1;
    for (int hero = 1; hero <= 6; ++hero) r[ownedKey(id, hero)] = ownedList();
    return r;
}

Record extraDefault() {
    Record r = {{"enablefortunemenu", 0}, {"keeptimefortunemenu", 0}};
    r.update(numbered("extra", 1, 20, 0));
    return r;
}

Record achievementsDefault() {
    return {
        {"achievesnumber", 200},
        {"achievesCoins", 220},
        {"achievesMeters", 1270},
        {"achievements", Record::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
}

Record levelDefault() {
    Record r = {{"currentlevel", 1}, {"completedlevel", 0}};
    r.update(numbered("aboutlevel", 1, 10, 0));
    return r;
}

const char* wardrobeFamily(RecordId wardrobe, bool chosen) {
    switch (wardrobe) {
        case RecordId::topItems: return chosen ? "chosencompanion" : "maincompanionsdata";
        // The head items carry hero 1's name in front for every hero.
        case RecordId::headItems: return chosen ? "BrekChosenAccessory" : "brekacce";
        case RecordId::legsItems: return chosen ? "thechosenleg" : "thelegis";
        default: throw std::invalid_argument("not a wardrobe record");
    }
}

std::string heroName(int hero) {
    if (hero < 1 || hero > 6) throw std::out_of_range("hero number out of 1-6");
    return kHeroNames[static_cast<size_t>(hero - 1)];
}

}  // namespace

std::string chosenKey(RecordId wardrobe, int hero) {
    return wardrobeFamily(wardrobe, true) + heroName(hero);
}

std::string ownedKey(RecordId wardrobe, int hero) {
    return wardrobeFamily(wardrobe, false) + heroName(hero);
}

Record defaultRecord(RecordId id) {
    switch (id) {
        case RecordId::game: return gameDefault();
        case RecordId::checks: return checksDefault();
        case RecordId::bosses: return bossesDefault();
        case RecordId::headItems:
        case RecordId::legsItems:
        case RecordId::topItems: return wardrobeDefault(id);
        case RecordId::extra: return extraDefault();
        case RecordId::achievements: return achievementsDefault();
        case RecordId::level: return levelDefault();
    }
    return Record::object();
}

}  // namespace game::data
