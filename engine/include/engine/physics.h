#pragma once
// Rigid-body physics over Box2D. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Physics {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    // One world step, then the collision events, then the deferred body removals.
    void step();

private:
    Engine& engine_;
};

}  // namespace engine
