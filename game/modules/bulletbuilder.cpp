/*
 * Launches sensor projectiles and keeps weak references to them, so those still on stage can be
 * counted or removed together. Damage and penetration are read from the "shotgun" profile at each
 * launch. A projectile removed elsewhere drops out of both the count and the removal.
 */
#include "modules/bulletbuilder.h"

#include "data/weaponstats.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/physics.h"
#include "engine/shapes.h"
#include "modules/herobuilder.h"
#include "libraries/props.h"

namespace game {

BulletBuilder::BulletBuilder() {
    auto& cache = engine::Engine::get().modules();
    heroBuilder_ = cache.require<HeroBuilder>(HeroBuilder::kName);
    weapons_ = cache.require<data::WeaponStats>(data::WeaponStats::kName);
    // Without this fallback, create would call profile() through a null pointer when the module
    // cache yields no stats.
    if (!weapons_) weapons_ = std::make_shared<data::WeaponStats>();
}

void BulletBuilder::create(const RunState& run, engine::Group& group, double x, double y) {
    const data::WeaponProfile* shotgun = weapons_->profile("shotgun");
    auto meat = engine::newImageRect(&group, kImage, kSize, kSize);
    meat->setPosition(x, y);
    meat->alpha = 0.9f;
    meat->tint = engine::rgb255(198, 159, 165);
    engine::BodyOptions body = engine::BodyOptions::circle(engine::BodyType::Dynamic, kRadius);
    body.isSensor = true;
    body.isBullet = true;
    body.filter.categoryBits = 4;
    body.filter.maskBits = 11;
    engine::Engine::get().physics().addBody(*meat, body);
    meat->name = "bullet";
    meat->num[prop::damage] = shotgun ? shotgun->damage : 1;
    meat->num[prop::penetration] = shotgun ? shotgun->penetration : 1;
    // Only "left" launches left; every other value of moveSide, an empty one included, launches
    // right.
    const double vx = run.moveSide == "left" ? -kSpeedX : kSpeedX;
    if (meat->body()) meat->body()->setLinearVelocity(vx, kSpeedY);
    bullets_.push_back(meat);
}

void BulletBuilder::removebullets() {
    for (auto& w : bullets_)
        if (auto b = w.lock(); b && !b->removed()) b->removeSelf();
    // Drops expired references too, so the list does not grow from run to run.
    bullets_.clear();
}

std::size_t BulletBuilder::held() const {
    std::size_t n = 0;
    for (auto& w : bullets_)
        if (auto b = w.lock(); b && !b->removed()) ++n;
    return n;
}

}  // namespace game
