// Zinnoa Run: the executable. It reads the run options, starts the engine in the game's
// configuration, defines the game's modules and runs the start-up, whose splash leads to the
// language screen (or a developer's --scene opens at once); then the frame loop runs until the
// player leaves (or the run options' frame count is reached).
#include <cstdio>
#include <exception>
#include <string>

#include "config.h"
#include "engine/cli.h"
#include "engine/engine.h"
#include "engine/modules.h"
#include "registry.h"
#include "startup.h"

namespace {

int run(const engine::cli::RunOptions& opts, const game::DeveloperOptions& developer) {
    engine::Engine e(game::config::engineOptions(opts));
    game::registerModules(e.modules());
    game::startUp(developer);

    engine::cli::Script script(e, opts);  // scripted taps, keys and screenshots
    int status = e.run(opts.frames);
    return script.failedScreenshots() > 0 ? 1 : status;
}

std::string usage(const std::string& program) { return engine::cli::usage(program) + game::developerUsage(); }

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "zinnoa-run";
    engine::cli::ParseResult parsed = engine::cli::parse(argc, argv, game::kDeveloperOptionNames);
    game::DeveloperParse developer;
    if (parsed.ok) {
        // Which scenes there are, without starting anything.
        engine::ModuleCache registry;
        game::registerModules(registry);
        developer = game::developerOptions(parsed.options.extras, registry);
    }
    if (!parsed.ok || !developer.ok) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(),
                     (parsed.ok ? developer.error : parsed.error).c_str(), usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usage(program).c_str(), stdout);
        return 0;
    }
    if (std::string bad = engine::cli::checkFiles(parsed.options); !bad.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), bad.c_str());
        return 2;
    }
    try {
        return run(parsed.options, developer.options);
    } catch (const engine::NoWindowError& ex) {
        std::fprintf(stderr, "%s: %s\n%s: --headless runs the game without a window\n", program.c_str(),
                     ex.what(), program.c_str());
        return 1;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), ex.what());
        return 1;
    }
}
