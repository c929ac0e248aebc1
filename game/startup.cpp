#include "startup.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "config.h"
#include "data/records.h"
#include "engine/audio.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/transitions.h"
#include "globals.h"
#include "libraries/ease.h"
#include "modules/audiomodule.h"
#include "modules/modulegpgs.h"
#include "modules/storagenotice.h"
#include "scenes/howhard.h"
#include "scenes/intro.h"
#include "scenes/languagez.h"
#include "scenes/scenepictures.h"

namespace game {
namespace {

// Diagnostic lines stay off unless ZINNOA_LOG asks for them (for a look at a problem).
bool logAskedFor() {
    const char* v = std::getenv("ZINNOA_LOG");
    return v && *v && std::strcmp(v, "0") != 0;
}

// Steps 1 to 3 and 10: the phone's bars, touch and idle timer, as far as a desktop has them.
void prepareDisplayAndInput() {
    // 1. No status bar on the desktop: a window has none, so there is nothing to hide.
    engine::log("start-up: status bar hidden (none on this platform)");
    // 2. The system bars' mode. A desktop reports no API level: "immersiveSticky", which a
    // window keeps as it is.
    engine::log("start-up: system UI mode " + systemUiModeFor(reportedAndroidApiLevel()));
    // 3. Multitouch: the engine takes every finger of a touch screen as one of its own.
    engine::log("start-up: multitouch on");
    // 10. The screen may dim and lock after the usual idle time, also during a run (SDL keeps
    // the screen saver off unless told otherwise).
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EnableScreenSaver();
}

}  // namespace

// ---- the system bars

std::string systemUiModeFor(std::optional<int> androidApiLevel) {
    if (androidApiLevel && *androidApiLevel < 19) return "lowProfile";
    return "immersiveSticky";
}

std::optional<int> reportedAndroidApiLevel() {
#if defined(__ANDROID__)
    return SDL_GetAndroidSDKVersion();
#else
    return std::nullopt;
#endif
}

// ---- the key handler

bool keyConsumed(const engine::KeyEvent& key) {
    const bool volume = key.keyName == "volumeUp" || key.keyName == "volumeDown";
    return !(volume && key.phase == engine::KeyPhase::Down);
}

namespace {
// The exit dialog while it is open: one at a time.
engine::WeakObject g_exitDialog;
}  // namespace

bool handleKey(const engine::KeyEvent& key) {
    if (key.keyName == "back" && key.phase == engine::KeyPhase::Up) {
        // Back while the dialog shows answers it as "No" would: it closes, nothing else.
        if (auto open = g_exitDialog.lock(); open && !open->removed()) {
            open->removeSelf();
            g_exitDialog.reset();
        } else {
            openExitDialog();
        }
    }
    return keyConsumed(key);
}

engine::GroupRef openExitDialog() {
    if (auto open = g_exitDialog.lock(); open && !open->removed())
        return std::static_pointer_cast<engine::Group>(open);
    engine::GroupRef dialog = engine::dialogs::showAlert("Exit", "Really?", {"Yes", "No"}, [](int button) {
        if (button == 1) engine::dialogs::requestExit();
        // "No": the alert has closed; nothing else happens.
    });
    g_exitDialog = dialog;
    return dialog;
}

// ---- the globals

void setScreenGlobals(const engine::ScreenMetrics& s) {
    Globals& g = G();
    g._W = s.contentWidth;
    g._H = s.contentHeight;
    g.cx = s.cx;
    g.cy = s.cy;
    g.acw = s.acw;
    g.ach = s.ach;
    g.left = s.left;
    g.top = s.top;
    g.right = s.right;
    g.bottom = s.bottom;
}

void setGameStateGlobals() {
    Globals& g = G();
    g.gameActive = true;
    g.runSpeed = g.acw / 250;
    g.memhide = false;
    g.bossstage = false;
    g.bossdefeated = false;
    g.sendfromsettings = false;
    g.introison = true;
    g.introheronumber = 1;
}

// ---- the splash

namespace {
constexpr const char* kStudioLogoFile = "graphics/intro/brindlemoorstudio.png";
constexpr const char* kPartnerLogoFile = "graphics/intro/quenmarrowadvertising.png";
}  // namespace

void buildSplash() {
    using namespace splash;
    engine::Engine& e = engine::Engine::get();
    engine::Group* below = &e.belowLayer();  // outside every scene, beneath them
    const Globals& g = G();

    auto white = [&](const char* name) {
        auto r = engine::newRect(below, g.acw, g.ach);
        r->name = name;
        r->fill = {1, 1, 1, 1};
        r->setPosition(g.cx, g.cy);
        return r;
    };
    auto background = white(kBackground);
    G().splashMainPic2 = white(kBackground2);

    // The studio logo left of the centre and the partner logo right of it, the pair centred on
    // the screen; "powered by" above them and the studio's name on the logo's plain lower band.
    const engine::Color ink{0.2f, 0.2f, 0.22f, 1};
    auto studio =
        engine::newImageRect(below, kStudioLogoFile, kStudioLogoW, kStudioLogoH);
    studio->name = kStudioLogo;
    studio->setPosition(g.cx - 95, g.cy + 10);
    auto partner =
        engine::newImageRect(below, kPartnerLogoFile, kPartnerLogoW, kPartnerLogoH);
    partner->name = kPartnerLogo;
    partner->setPosition(g.cx + 215, g.cy - 25);  // level with the studio logo's round emblem
    auto poweredBy = engine::newText(below, "powered by", "default", 30, ink);
    poweredBy->name = kPoweredBy;
    poweredBy->setPosition(g.cx, g.cy - 140);
    auto studioName = engine::newText(below, "Brindlemoor Studio", "default", 20, ink);
    studioName->name = kStudioName;
    studioName->setPosition(g.cx - 95, g.cy + 80);

    const engine::ObjectRef fading[] = {studio, partner, poweredBy, studioName};
    for (const auto& obj : fading) {
        obj->alpha = 0;
        e.transitions().to(obj, engine::TransitionSpec().toAlpha(1).over(kFadeInMs));
        e.transitions().to(obj, engine::TransitionSpec().toAlpha(0).over(kFadeOutMs).after(kFadeOutDelayMs));
    }

    // The end: everything but the second white rectangle goes, and the language screen opens.
    std::vector<engine::WeakObject> toRemove = {background, studio, partner, poweredBy, studioName};
    e.timers().after(kLengthMs, [toRemove](const engine::TimerEvent&) {
        for (const auto& weak : toRemove)
            if (auto obj = weak.lock(); obj && !obj->removed()) obj->removeSelf();
        engine::Engine& en = engine::Engine::get();
        en.transitions().cancelAll();
        en.scenes().gotoScene(LanguageScene::kName);
    });
}

// ---- the developer's way in

DeveloperParse developerOptions(const std::vector<engine::cli::ExtraOption>& extras,
                                const engine::ModuleCache& registry) {
    DeveloperParse r;
    for (const engine::cli::ExtraOption& o : extras) {
        if (o.name == "--scene") {
            if (o.value.rfind("scenes.", 0) != 0 || !registry.defined(o.value)) {
                r.ok = false;
                r.error = "--scene wants a scene of the game (scenes.boss1, scenes.levelmaker, ...), not \"" +
                          o.value + "\"";
                return r;
            }
            r.options.scene = o.value;
        } else if (o.name == "--boss") {
            if (o.value.size() != 1 || o.value[0] < '1' || o.value[0] > '4') {
                r.ok = false;
                r.error = "--boss wants a boss from 1 to 4, not \"" + o.value + "\"";
                return r;
            }
            r.options.boss = o.value[0] - '0';
        }
    }
    return r;
}

std::string developerUsage() {
    return "  --scene NAME             open that scene right after start-up (scenes.boss1,\n"
           "                           scenes.levelmaker, ...) instead of the splash and menus\n"
           "  --boss N                 fight boss N (1-4) in the boss stage; nothing is stored\n";
}

namespace {

// Leaves the game as the story intro would before the developer's scene opens: the audio module
// loaded, the avatar out of intro mode. The splash and its white layer are not made.
void openDeveloperScene(const std::string& scene) {
    engine::Engine& e = engine::Engine::get();
    Globals& g = G();
    if (!g.audiomodule) g.audiomodule = e.modules().require<AudioModule>(AudioModule::kName);
    if (scene != IntroScene::kName) {
        g.introison = false;
        g.introheronumber = 0;
    }
    e.scenes().gotoScene(scene);
}

}  // namespace

// ---- the whole start-up

void startUp(const DeveloperOptions& developer) {
    engine::Engine& e = engine::Engine::get();
    if (!config::engineMatches(e))
        engine::log("start-up: the engine's design area differs from the game's configuration");

    // The splash's logos are decoded by the picture workers while the steps before the splash
    // run, so that its first frame does not wait for them; held here until the splash has them.
    std::vector<engine::TextureRef> splashLogos;
    if (developer.scene.empty())
        for (const char* file : {kStudioLogoFile, kPartnerLogoFile})
            splashLogos.push_back(e.renderer().textureAhead(file));

    prepareDisplayAndInput();      // 1-3 (and 10, below)
    e.audio().reserveChannels(1);  // 4. channel 1 carries the music only
    e.audio().setVolume(engine::kMusicChannel, 1);
    setScreenGlobals(e.screen());                                   // 5
    setGameStateGlobals();                                          // 6
    G().ease = e.modules().require<EaseHelper>(EaseHelper::kName);  // 7
    std::srand(static_cast<unsigned>(std::time(nullptr)));          // 8
    engine::setLogEnabled(logAskedFor());                           // 9
    // 10: the idle timer stays enabled (prepareDisplayAndInput).
    e.input().addKeyListener(handleKey);  // 11. for the life of the game
    (void)data::saveCodec();              // 12. with the key the build derived
    data::bootstrap(e.modules());         // 13
    storagenotice::watch();               // the player hears when progress cannot be saved
    G().maxavailablelevels = 18;          // 14
    // 15: modules.moduleads initializeAds; 16: gpgsone = 0, modules.modulegpgs initializeGpgs.
    // Both return at once; their answers come later through the wrappers' own callbacks.
    startAdsAndGameServices();
    G().developerboss = developer.boss;
    registerScenePictures(e.scenes());  // what the screens show, decoded ahead of them
    if (developer.scene.empty()) {
        buildSplash();  // 17
        // The next screens' pictures are decoded while the splash shows, from its second frame
        // on, so that their decoding does not hold up its first.
        e.afterFirstFrame([&e] { preloadFirstScreens(e.scenes()); });
    } else {
        openDeveloperScene(developer.scene);
    }
}

}  // namespace game
