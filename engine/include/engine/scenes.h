#pragma once
// The scene manager. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Scenes {
public:
    explicit Scenes(Engine& engine) : engine_(engine) {}
    // Applies a pending scene change (between frames).
    void applyPending();
    // Advances a running scene effect.
    void update();

private:
    Engine& engine_;
};

}  // namespace engine
