#pragma once
// The names of the properties game objects carry in their `num` and `str` bags, one constant
// each, so a misspelt name fails to compile instead of reading silently as 0 or "".
namespace game::prop {

// Enemies and traps
inline constexpr const char* speed = "speed";                      // walk or swing speed, per tick
inline constexpr const char* travelled = "travelled";              // how far a walker has gone this leg
inline constexpr const char* allowedMovement = "allowedMovement";  // how far it may go each way
inline constexpr const char* direction = "direction";              // +1 or -1: where a mover heads
inline constexpr const char* angle = "angle";                      // a round trap's swing angle
inline constexpr const char* costHeart = "costheart";              // this enemy has cost the hero a heart
inline constexpr const char* spent = "spent";                      // this round trap has killed the hero once
// Hearts of the HUD
inline constexpr const char* lost = "lost";  // a lost heart, until a continue
// Hero layers
inline constexpr const char* blinking = "blinking";  // the layer blinks (star power, safe time)
// Projectiles
inline constexpr const char* damage = "damage";
inline constexpr const char* penetration = "penetration";
// Controls
inline constexpr const char* dir = "dir";  // an arrow's side: "left" or "right"
// Menus
inline constexpr const char* level = "level";    // the level a level-select button opens
inline constexpr const char* wrap = "wrap";      // an intro strip tile: where it wraps round
inline constexpr const char* factor = "factor";  // an intro strip tile: its share of the scroll
// Level editor: a placed item
inline constexpr const char* numberI = "numberI";  // its entry number
inline constexpr const char* stored = "stored";    // it is in the stored level
inline constexpr const char* isFocus = "isFocus";  // it is being dragged
inline constexpr const char* finger = "finger";    // by this finger
inline constexpr const char* markX = "markX";      // from here
inline constexpr const char* markY = "markY";

}  // namespace game::prop
