#pragma once
// `data.weaponStats`: the three weapon profiles of the thrown projectile. Every projectile takes
// "shotgun"; only its `damage` and `penetration` are copied onto the projectile.
#include <map>
#include <string>

#include "engine/modules.h"

namespace game::data {

struct WeaponProfile {
    double damage = 0, penetration = 0, spread = 0, shotsFired = 0, clipSize = 0, cooldown = 0, rarity = 0,
           shake = 0, barrelOffsetX = 0;
    std::string inventoryKey;
};

class WeaponStats : public engine::Module {
public:
    static constexpr const char* kName = "data.weaponStats";
    WeaponStats();
    // The profile by name ("pistol", "shotgun", "rifle"); nullptr for any other name.
    const WeaponProfile* profile(const std::string& name) const;
    const std::map<std::string, WeaponProfile>& profiles() const { return profiles_; }

private:
    std::map<std::string, WeaponProfile> profiles_;
};

}  // namespace game::data
