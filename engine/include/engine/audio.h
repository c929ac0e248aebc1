#pragma once
// Numbered audio channels over SDL_mixer. (Placeholder.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Audio {
public:
    explicit Audio(bool openDevice) : open_(openDevice) {}

private:
    bool open_;
};

}  // namespace engine
