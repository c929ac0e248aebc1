#include "engine/timers.h"
namespace engine {
void Timers::update(int64_t) {}
}  // namespace engine
