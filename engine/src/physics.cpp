#include "engine/physics.h"
namespace engine {
void Physics::step() {}
namespace detail {
void bodyFollowObject(DisplayObject&) {}
void releaseBody(DisplayObject& obj) { obj.detachBody(); }
}  // namespace detail
}  // namespace engine
