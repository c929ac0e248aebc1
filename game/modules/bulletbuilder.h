#pragma once
// `modules.bulletbuilder`: the projectile that the boss stage's throw button launches, a piece of
// meat flung forward and up that then falls under gravity. A dynamic sensor circle named "bullet"
// (category 4, mask 11, so projectiles never meet each other); no collision rule acts on it.
// The run controller loads this module too and calls removebullets when a run ends; in a run no
// projectile is ever made, so there it does nothing.
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "runstate.h"

namespace game {

namespace data {
class WeaponStats;
}
class HeroBuilder;

class BulletBuilder : public engine::Module {
public:
    static constexpr const char* kName = "modules.bulletbuilder";
    static constexpr const char* kImage = "graphics/levelsgfx/projectiles/meat.png";
    static constexpr double kSize = 50, kRadius = 25;
    static constexpr double kSpeedX = 600, kSpeedY = -300;  // points per second

    BulletBuilder();  // loads the top layer builder and the weapon profiles

    // One projectile at (x, y) in the group, launched to the side of the run's `moveSide`.
    void create(const RunState& run, engine::Group& group, double x, double y);
    // Removes the projectiles this module still holds. Never fails.
    void removebullets();

    std::size_t held() const;

private:
    std::shared_ptr<HeroBuilder> heroBuilder_;
    std::shared_ptr<data::WeaponStats> weapons_;
    std::vector<engine::WeakObject> bullets_;
};

}  // namespace game
