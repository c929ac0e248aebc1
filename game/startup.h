#pragma once
// The start-up: what runs once when the game is launched, before any screen exists. It lays the
// screen and game-state globals, installs the key handler with its exit dialog (live for the
// whole run), makes sure every save file exists, starts the advertising and game-services
// wrappers and shows the four-second splash, whose end opens the language screen.
//
//   engine::Engine e(game::config::engineOptions(run));
//   game::registerModules(e.modules());
//   game::startUp();     // all steps at once; the splash then runs on the frame clock
//   e.run();
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/cli.h"
#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/modules.h"

namespace game {

// ---- the system bars
// The bar mode a phone asks for: "lowProfile" below API level 19, "immersiveSticky" from 19 and
// when the device reports no level (every desktop).
std::string systemUiModeFor(std::optional<int> androidApiLevel);
// The level the device reports; nothing off Android.
std::optional<int> reportedAndroidApiLevel();

// ---- the key handler
// Whether a key event stops here (true) or goes on to the system (false): only the volume keys'
// "down" go on, so the volume still changes.
bool keyConsumed(const engine::KeyEvent& key);
// The handler the start-up installs, the first key listener of the game: a release of the back
// key opens the exit dialog, or closes it as "No" would while it shows; returns whether the
// event was consumed. As it consumes every event but the volume keys' "down", a listener added
// after it sees no other key.
bool handleKey(const engine::KeyEvent& key);
// "Exit" / "Really?" with "Yes" (ends the game) and "No" (closes it, nothing else). It never
// holds up the frame loop, and opening it changes no game state. At most one is open: while one
// shows, this gives that one.
engine::GroupRef openExitDialog();

// ---- the globals
// `_W`, `_H`, `cx`, `cy`, `acw`, `ach`, `left`, `top`, `right`, `bottom` from the screen as it
// really is.
void setScreenGlobals(const engine::ScreenMetrics& screen);
// The game-state flags at their starting values, `gameActive` to `introheronumber`; `runSpeed`
// is acw / 250, so the screen globals come first.
void setGameStateGlobals();

// ---- the splash
namespace splash {
inline constexpr int64_t kFadeInMs = 1500;
inline constexpr int64_t kFadeOutDelayMs = 2000;
inline constexpr int64_t kFadeOutMs = 1500;
inline constexpr int64_t kLengthMs = 4000;  // then the language screen, with no effect
inline constexpr double kStudioLogoW = 400, kStudioLogoH = 218;
inline constexpr double kPartnerLogoW = 150, kPartnerLogoH = 162;
// Object names, for looking them up.
inline constexpr const char* kBackground = "splashMainPic";
inline constexpr const char* kBackground2 = "splashMainPic2";
inline constexpr const char* kStudioLogo = "splashStudioLogo";
inline constexpr const char* kPartnerLogo = "splashPartnerLogo";
inline constexpr const char* kPoweredBy = "splashPoweredBy";
inline constexpr const char* kStudioName = "splashStudioName";
}  // namespace splash
// Builds the splash below the scenes and starts its timeline.
void buildSplash();

// ---- the developer's way in
// Two options for the people who make the game, reachable from no player's screen:
//   --scene NAME   opens that registered scene right after the start-up steps, in place of the
//                  splash and the road through the menus (scenes.boss1, scenes.levelmaker, ...)
//   --boss N       the boss (1 to 4) of the boss stage's fights; nothing is stored
inline const std::vector<std::string> kDeveloperOptionNames = {"--scene", "--boss"};
struct DeveloperOptions {
    std::string scene;  // "": the splash, then the menus
    int boss = 0;       // 0: the boss of `currentlevel`
};
struct DeveloperParse {
    bool ok = true;
    std::string error;
    DeveloperOptions options;
};
// Checks the developer's options among the run options' extras (the last of each counts): the
// scene must be one that `registry` defines under "scenes.".
DeveloperParse developerOptions(const std::vector<engine::cli::ExtraOption>& extras,
                                const engine::ModuleCache& registry);
std::string developerUsage();

// ---- the whole start-up
// Steps 1 to 17 in their order, in one go; the engine must be running and the game's modules
// defined (registerModules). Its last act is the splash, which opens `scenes.languagez`
// 4000 ms later; a developer's scene opens at once instead, with the game as the story intro
// leaves it (the audio module loaded, the avatar out of intro mode).
void startUp(const DeveloperOptions& developer = {});

}  // namespace game
