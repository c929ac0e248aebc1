#include "engine/scenes.h"
namespace engine {
void Scenes::applyPending() {}
void Scenes::update() {}
}  // namespace engine
