/*
 * Turns the spike list of a level into images with sensor bodies and sets the round ones circling.
 * The constructors only take the level in; create places the items, and for a round trap it also
 * starts a repeating timer and stores the handle in the run state. Each tick calls circleStep,
 * which keeps the heading on the trap itself, so the builder holds no state per trap.
 */
#include "modules/trapsbuilder.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "modules/levelbuilder.h"
#include "libraries/props.h"

namespace game {

TrapsBuilder::TrapsBuilder() : currentlevel_(readCurrentLevel()) {
    level_ = loadBuilderLevel(currentlevel_, kName);
}

TrapsBuilder::TrapsBuilder(int currentlevel, levels::LevelLoad level)
    : currentlevel_(currentlevel), level_(std::move(level)) {}

void TrapsBuilder::resetTimers(RunState& run) {
    // A fresh list; a timer still in the old one (a world not torn down) is stopped, not lost.
    for (engine::TimerHandle& t : run.moveRoundTrapTimer) t.cancel();
    run.moveRoundTrapTimer.clear();
    // Reset together with the list, because create derives each handle's index from this count: a
    // leftover 3 would put the first new handle at index 3.
    run.roundtrapsNmbr = 0;
}

void TrapsBuilder::circleStep(engine::DisplayObject& trap) {
    double angle = trap.getNum(prop::angle) + kTurnDegrees;
    // One subtraction is enough for a heading that starts below 360: 358 + 2 gives 360 and becomes
    // 0.
    if (angle >= 360) angle -= 360;
    trap.num[prop::angle] = angle;
    const double rad = angle * std::numbers::pi / 180;
    // A full turn takes 180 steps of 6 points, so the path closes into a ring of about 172 points
    // radius.
    trap.setPosition(trap.x() + kStride * std::cos(rad), trap.y() + kStride * std::sin(rad));
}

void TrapsBuilder::create(RunState& run, engine::Group& group) {
    // Runs before the level check, so even an unreadable level leaves the run with an empty timer
    // list; later calls on this builder add to that list.
    if (fresh_) resetTimers(run);
    fresh_ = false;
    if (!level_) {
        engine::log(std::string(kName) + ": nothing built, level " + std::to_string(currentlevel_) +
                    " could not be read");
        return;
    }
    for (const levels::LevelItem& item : level_->spikes) {
        engine::ImageRef trap = engine::newImage(&group, item.filename);
        trap->setPosition(item.position.x + kPlacementOffset, item.position.y + floorOffset());
        trap->name = "spike";
        trap->type = item.type;
        trap->num[prop::direction] = -1;
        trap->num[prop::speed] = 5;

        const bool round = item.type == "roundtrap";
        if (!round) {
            trap->anchorX = 0.5;
            trap->anchorY = 1;
        }
        engine::BodyOptions o =
            engine::BodyOptions::circle(engine::BodyType::Static, trap->width() / (round ? 4 : 2));
        o.isSensor = true;
        engine::addBody(*trap, o);
        if (!round) continue;

        trap->name = "spiker";
        trap->num[prop::angle] = 0;
        run.roundtrapsNmbr += 1;
        trap->setY(trap->y() - trap->height() / 2);  // its bottom edge on its position
        engine::TimerOptions every;
        every.iterations = 0;  // until cancelled
        every.target = trap;   // ends by itself once the trap is removed
        engine::WeakObject weak = trap;
        engine::TimerHandle timer = engine::Engine::get().timers().start(
            kCirclePeriodMs,
            [weak](const engine::TimerEvent&) {
                if (auto t = weak.lock(); t && !t->removed()) circleStep(*t);
            },
            every);
        // The count is already raised here, so the list grows by one and the first round trap's
        // handle lands at index 0.
        run.moveRoundTrapTimer.resize(static_cast<std::size_t>(run.roundtrapsNmbr));
        run.moveRoundTrapTimer[static_cast<std::size_t>(run.roundtrapsNmbr - 1)] = timer;
    }
}

}  // namespace game
