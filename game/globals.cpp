/*
 * One process-wide Globals, reset in place so references from G() stay valid.
 */
#include "globals.h"

namespace game {
namespace {
Globals g_state;
}

Globals& G() { return g_state; }

void resetGlobals() { g_state = Globals{}; }

}  // namespace game
