#pragma once
// `config`: the engine's configuration for this game. The design area is given the way phone
// builds give it, short side first (640 × 960); the game runs in landscape, so its content is
// 960 units wide and 640 high, letter-boxed into the real screen, at 60 frames a second.
#include <string>

#include "engine/cli.h"
#include "engine/engine.h"

namespace game::config {

struct Metadata {
    std::string productName = "Zinnoa Run";
    std::string version = "1.04";
    std::string mode = "release";
    std::string packageId;  // a configuration value: ZINNOA_PACKAGE_ID, else the build's default
};

struct EngineConfig {
    int contentWidth = 640;   // short side
    int contentHeight = 960;  // long side
    std::string orientation = "landscape";
    std::string scale = "letterbox";
    int fps = 60;
    Metadata metadata;

    // The design area as the game sees it: 960 × 640 in landscape.
    int designWidth() const;
    int designHeight() const;
};

const EngineConfig& engineConfig();

// The engine options for a run of the game: the run options' window, documents folder and
// headless switch, the product name as the window title and the build's resource folder.
engine::Engine::Options engineOptions(const engine::cli::RunOptions& run);

// True when the running engine lays out exactly this configuration (design area, scale mode,
// frame rate). The start-up logs a line when it does not.
bool engineMatches(const engine::Engine& engine);

}  // namespace game::config
