#include "data/weaponstats.h"

namespace game::data {

WeaponStats::WeaponStats() {
    //          damage pen spread shots clip cooldown rarity shake barrel key
    profiles_["pistol"] = {2, 1, 1, 1, 18, 150, 0.55, 5, 36, "1"};
    profiles_["shotgun"] = {1, 1, 15, 8, 6, 350, 0.3, 10, 58, "2"};
    profiles_["rifle"] = {3, 3, 2, 1, 9, 600, 0.15, 15, 60, "3"};
}

const WeaponProfile* WeaponStats::profile(const std::string& name) const {
    auto it = profiles_.find(name);
    return it == profiles_.end() ? nullptr : &it->second;
}

}  // namespace game::data
