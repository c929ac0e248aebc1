#pragma once
// Timers on the frame clock. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Timers {
public:
    // Fires every timer due in this frame.
    void update(int64_t frame);
};

}  // namespace engine
