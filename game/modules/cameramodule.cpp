/*
 * Eases a vertical offset from the hero's height and applies it to seven groups, once per frame.
 * create stores weak references and installs the listener that calls follow; destroy uninstalls
 * it.
 */
#include "modules/cameramodule.h"

#include "engine/engine.h"
#include "globals.h"

namespace game {

CameraModule::CameraModule() : referenceLine_(G().ach / 1.2) {}

CameraModule::~CameraModule() { destroy(); }

void CameraModule::create(const RunState& run) {
    // Drops an earlier listener first, otherwise follow would run twice per frame.
    destroy();
    hero_ = run.hero;
    groups_ = {run.background1Group, run.extraitemsGroup, run.floorGroup, run.levelgfxGroup,
               run.heroGroup,        run.enemyGroup,      run.trapsGroup};
    cameraPositionX_ = SmoothedValue{0, 0};
    cameraPositionY_ = SmoothedValue{0, 0};
    // The module outlives its listener (destroy removes it, and so does the destructor).
    listener_ = engine::Engine::get().addFrameListener([this](const engine::FrameEvent&) { follow(); });
}

void CameraModule::follow() {
    auto hero = hero_.lock();
    if (!hero || hero->removed()) return;
    // With a reference line of 600 and the hero at y 400 the target is 200, so the groups settle
    // 10 points down (5 %).
    cameraPositionY_.actual = -hero->y() + referenceLine_;
    cameraPositionY_.ease(kSmoothing);
    for (auto& w : groups_) {
        if (auto grp = w.lock(); grp && !grp->removed()) {
            grp->setX(cameraPositionX_.eased);
            grp->setY(kFollow * cameraPositionY_.eased);
        }
    }
}

void CameraModule::destroy() {
    if (listener_ != 0 && engine::Engine::exists()) engine::Engine::get().removeFrameListener(listener_);
    listener_ = 0;
}

}  // namespace game
