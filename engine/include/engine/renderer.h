#pragma once
// Drawing the stage into a window or an offscreen surface. (Placeholder until the renderer lands.)
#include <cstdint>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

class Renderer {
public:
    Renderer(Engine& engine, const Engine::Options& options);
    ~Renderer();
    // Draws the stage into the window or the offscreen surface.
    void render(Group& stage);
    // Shows the drawn frame in the window (nothing when headless).
    void present();
    // Saves the last drawn frame as PNG.
    bool savePNG(const std::filesystem::path& file);
};

}  // namespace engine
