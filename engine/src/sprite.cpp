#include "engine/sprite.h"
namespace engine {
void SpriteAnimator::update(int64_t) {}
}  // namespace engine
