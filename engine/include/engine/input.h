#pragma once
// Touches and keys. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}
    // Turns pending window events and injected input into touch and key events.
    void pollAndDispatch();

private:
    Engine& engine_;
};

}  // namespace engine
