#include "engine/transitions.h"
namespace engine {
void Transitions::update(int64_t) {}
}  // namespace engine
