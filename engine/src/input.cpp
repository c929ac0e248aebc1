#include "engine/input.h"
namespace engine {
void Input::pollAndDispatch() {}
}  // namespace engine
