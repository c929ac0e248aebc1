/*
 * Stands two copies of one 1152 by 864 picture on the bottom edge, either meeting at the centre or
 * running from the left edge, and starts a single shrink on a hand object. Both pulse overloads
 * share the same check and the same transition spec, and differ only in who runs the transition:
 * the engine's own manager or the caller's scope.
 */
#include "scenes/menushared.h"

#include "engine/engine.h"
#include "engine/image.h"
#include "globals.h"

namespace game {
namespace {
constexpr const char* kMenuPicture = "graphics/menugfx/menuimage.png";
constexpr double kMenuPictureW = 1152, kMenuPictureH = 864;
constexpr int64_t kHandPulseMs = 2000;
constexpr double kHandPulseScale = 0.7;
}  // namespace

void addMenuBackdrop(engine::Group& parent) {
    const Globals& g = G();
    for (double anchor : {1.0, 0.0}) {  // the left copy ends at cx, the right one starts there
        auto pic = engine::newImageRect(&parent, kMenuPicture, kMenuPictureW, kMenuPictureH);
        pic->name = "menuBackdrop";
        pic->anchorX = anchor;
        pic->anchorY = 1;
        // Both copies get the same point; anchors 1 and 0 spread them from cx - 1152 to cx + 1152.
        pic->setPosition(g.cx, g.bottom);
    }
}

void addMenuPicturesFromLeft(engine::Group& parent) {
    const Globals& g = G();
    for (int i = 0; i < 2; ++i) {
        auto bg = engine::newImageRect(&parent, kMenuPicture, kMenuPictureW, kMenuPictureH);
        bg->anchorX = 0;
        bg->anchorY = 1;
        bg->setPosition(g.left + kMenuPictureW * i, g.bottom);
    }
}

namespace {
// Readies the hand for a pulse; false when it is gone.
bool pulseReady(const engine::ObjectRef& hand) {
    if (!hand || hand->removed()) return false;
    // A hand left at 0.7 by an earlier pulse would otherwise start at its target and show no
    // movement.
    hand->xScale = hand->yScale = 1;
    return true;
}

engine::TransitionSpec handPulse() {
    return engine::TransitionSpec().toScale(kHandPulseScale).over(kHandPulseMs).eased(engine::Easing::inQuad);
}
}  // namespace

engine::TransitionHandle pulseHand(const engine::ObjectRef& hand) {
    if (!pulseReady(hand)) return {};
    return engine::Engine::get().transitions().to(hand, handPulse());
}

engine::TransitionHandle pulseHand(const engine::ObjectRef& hand, engine::TimerScope& scope) {
    if (!pulseReady(hand)) return {};
    return scope.to(hand, handPulse());
}

}  // namespace game
