// The keys of the wardrobe records' per-hero fields. The defaults themselves are built from the
// field tables in recordfields.cpp.
#include "data/records.h"

#include <stdexcept>

namespace game::data {
namespace {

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

std::string chosenKey(RecordId wardrobe, int hero) { return wardrobeFamily(wardrobe, true) + heroName(hero); }

std::string ownedKey(RecordId wardrobe, int hero) { return wardrobeFamily(wardrobe, false) + heroName(hero); }

}  // namespace game::data
