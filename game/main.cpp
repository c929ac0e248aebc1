// Zinnoa Run: the executable. It reads the run options, starts the engine in the game's
// configuration, defines the game's modules and runs the start-up, whose splash leads to the
// language screen; then the frame loop runs until the player leaves (or the run options' frame
// count is reached).
#include <cstdio>
#include <exception>
#include <string>

#include "config.h"
#include "engine/cli.h"
#include "engine/engine.h"
#include "registry.h"
#include "startup.h"

namespace {

int run(const engine::cli::RunOptions& opts) {
    engine::Engine e(game::config::engineOptions(opts));
    game::registerModules(e.modules());
    game::startUp();

    engine::cli::Script script(e, opts);  // scripted taps, keys and screenshots
    int status = e.run(opts.frames);
    return script.failedScreenshots() > 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "zinnoa-run";
    engine::cli::ParseResult parsed = engine::cli::parse(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     engine::cli::usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::cli::usage(program).c_str(), stdout);
        return 0;
    }
    try {
        return run(parsed.options);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), ex.what());
        return 1;
    }
}
