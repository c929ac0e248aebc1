/*
 * Builds the game's engine configuration once and derives from it the design size, the engine's
 * start options and a check of the running engine.
 */
#include "config.h"

#include <algorithm>
#include <cstdlib>

namespace game::config {
namespace {

constexpr const char* kDefaultPackageId = "run.zinnoa.game";

EngineConfig makeConfig() {
    EngineConfig c;
    const char* id = std::getenv("ZINNOA_PACKAGE_ID");
    // An unset variable and an empty one both lead to the default id.
    c.metadata.packageId = (id && *id) ? id : kDefaultPackageId;
    return c;
}

}  // namespace

int EngineConfig::designWidth() const {
    // Any orientation other than "landscape" is treated as portrait. For 640 by 960, landscape
    // gives a width of 960.
    return orientation == "landscape" ? std::max(contentWidth, contentHeight)
                                      : std::min(contentWidth, contentHeight);
}

int EngineConfig::designHeight() const {
    return orientation == "landscape" ? std::min(contentWidth, contentHeight)
                                      : std::max(contentWidth, contentHeight);
}

const EngineConfig& engineConfig() {
    // Built on the first call, so a later change to the environment has no effect.
    static const EngineConfig c = makeConfig();
    return c;
}

engine::Engine::Options engineOptions(const engine::cli::RunOptions& run) {
    engine::Engine::Options o = engine::cli::engineOptions(run);
    o.title = engineConfig().metadata.productName;
#ifdef ZINNOA_RES_DIR
    // Replaces the resource folder that came with the run options.
    o.resourceDir = ZINNOA_RES_DIR;
#endif
    return o;
}

bool engineMatches(const engine::Engine& engine) {
    const EngineConfig& c = engineConfig();
    const engine::ScreenMetrics& s = engine.screen();
    // The engine steps a fixed 1/60 s and letter-boxes the design area; only the area is its
    // to differ in.
    return c.scale == "letterbox" && c.fps == 60 && s.contentWidth == c.designWidth() &&
           s.contentHeight == c.designHeight();
}

}  // namespace game::config
