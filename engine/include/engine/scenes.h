#pragma once
// The scene manager. A scene is a module of the module cache ("scenes.menu") whose class derives
// from Scene; its constructor is the scene's load. Each scene has one view group in the scene
// layer and handlers for create, show and hide (phases "will" and "did") and destroy.
//
// A change from A to B, asked for with gotoScene, is applied between frames in this order:
//   A hide "will" → B load (module require) → B create (when B has no view) → B show "will" →
//   the effect → A hide "did" → B show "did".
//   Then the renderer drops cached textures that nothing holds any more (A's pictures).
// A change asked for while one runs waits and runs after it; only the latest request is kept, and
// a request for the scene being entered is dropped. Touches, timers and transitions go on during
// an effect. The effects are the scene manager's own animation of a holder around each view:
// they are not transitions (cancelling every transition leaves them alone), they do not show in
// the view's alpha or x, and a view fading in still takes touches.
//
// Pictures ahead: the game may give each scene the list of pictures it shows (setPictures), and
// the scene manager learns the rest: every picture asked for from a scene's create to the end of
// the change that showed it is added to what that scene shows. They are decoded ahead by the renderer's worker thread when a change to the scene is asked for, or
// earlier when preload() is called for it (during the screen before, say), and held until the
// scene has been shown (or until a minute has passed without it). A scene may also name the
// scenes it usually leads to: their pictures are preloaded when it has been shown, and dropped as
// soon as a change to another scene is asked for (preload()'s are held as said above). Between frames
// the renderer makes textures of the pictures that are ready, for a few milliseconds a frame.
//
// removeScene destroys a scene's view (destroy handler first) and drops its module, so the next
// entry loads it afresh. It is legal from the scene's own handlers: a scene that is showing or
// still hiding is removed as soon as its hide "did" has run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/renderer.h"

namespace engine {

class Engine;

// Show and hide come twice: "will" before the scene effect, "did" after it; create and destroy
// come once (none).
enum class ScenePhase { none, will, did };
// The phase's name for logs and test notes: "", "will" or "did".
const char* scenePhaseName(ScenePhase phase);

struct SceneEvent {
    ScenePhase phase = ScenePhase::none;
    std::string sceneName;  // the scene the event is for
};

class Scene : public Module {
public:
    const std::string& sceneName() const { return name_; }
    // The view group: exists from just before create until the scene is removed.
    Group& view() { return *view_; }
    const GroupRef& viewRef() const { return view_; }
    bool hasView() const { return view_ != nullptr; }

    virtual void create(const SceneEvent&) {}
    virtual void show(const SceneEvent&) {}
    virtual void hide(const SceneEvent&) {}
    virtual void destroy(const SceneEvent&) {}

private:
    friend class Scenes;
    std::string name_;
    GroupRef view_;
    GroupRef holder_;  // in the scene layer; carries the effect's offset and fade
    bool removeWhenHidden_ = false;
};

// A picture a scene shows: a file at its own size, or (sheetScale > 0) an image sheet whose
// frame table's content is sheetContentW × sheetContentH, drawn at sheetScale content units per
// unit of it (fitted as ImageSheet::setTextureFitsDrawing(true, sheetScale) fits it), or one frame
// of such a sheet.
struct ScenePicture {
    std::string path;
    double sheetScale = 0;
    int sheetContentW = 0, sheetContentH = 0;
    // (frameW > 0) one frame of the sheet, kept alone, for a sheet drawn at that frame only
    // (ImageSheet::setTextureFitsDrawing's oneFrame): its box in the sheet's content units.
    int frameX = 0, frameY = 0, frameW = 0, frameH = 0;
    // (drawW > 0, not a sheet) a file drawn by newImageRect at drawW × drawH content units:
    // decoded at the size that draws.
    double drawW = 0, drawH = 0;
    // The frames the sheet's texture packs (content units, in the sheet's order, as
    // ImageSheet::frameRects gives them): with a box, those kept within it; without, every frame of
    // a sheet fitted to its drawings (packed where the renderer packs frames).
    std::vector<SDL_Rect> frames{};
};
// The texture a scene's picture names, decoded ahead (Renderer::textureAhead and its kin).
TextureRef scenePictureAhead(Renderer& r, const ScenePicture& picture);
// Made when the pictures are wanted, so that it reads the records of that moment.
using ScenePictureList = std::function<std::vector<ScenePicture>()>;

enum class SceneEffect { none, fade, slideLeft };
// "fade", "slideLeft"; "" and "none" are none; anything else is none with a log line.
SceneEffect sceneEffectFromName(const std::string& name);

class Scenes {
public:
    explicit Scenes(Engine& engine);
    ~Scenes();
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    // Registers a scene class under a module name.
    template <class T>
    void define(const std::string& name) {
        defineFactory(name, [] { return std::make_shared<T>(); });
    }
    void defineFactory(const std::string& name, ModuleCache::Factory factory);

    // Asks for a change; it is applied between frames. An unknown name gives a log line and no
    // change.
    void gotoScene(const std::string& name, SceneEffect effect = SceneEffect::none, int64_t timeMs = 0);
    void gotoScene(const std::string& name, const std::string& effect, int64_t timeMs);
    void removeScene(const std::string& name);

    // The pictures a scene shows, and the scenes whose pictures to preload once it has been shown.
    void setPictures(const std::string& name, ScenePictureList pictures, std::vector<std::string> leadsTo = {});
    // Starts decoding a scene's pictures ahead (nothing for a scene without a list).
    void preload(const std::string& name);
    // Preloaded pictures held for scenes not shown yet.
    std::size_t preloadedCount() const;
    // The pictures each scene's preload holds now (the textures' cache keys), for memory reports.
    std::vector<std::pair<std::string, std::vector<std::string>>> preloadedPictures() const;

    // The scene shown now, or being entered during a change ("" before the first change).
    std::string currentName() const;
    std::shared_ptr<Scene> current() const { return current_; }
    // A scene in the module cache, or nullptr (never loads one).
    std::shared_ptr<Scene> loaded(const std::string& name) const;
    bool effectRunning() const { return running_; }
    // True while a change is running or waiting to be applied.
    bool busy() const { return running_ || inApply_ || pending_.has_value(); }

    // Applies a pending scene change (between frames).
    void applyPending();
    // Advances a running scene effect.
    void update();

private:
    struct Request {
        std::string name;
        SceneEffect effect = SceneEffect::none;
        int64_t timeMs = 0;
    };
    void makeView(Scene& s);
    void setEffectFrame(double fraction);
    void finish();
    void removeNow(const std::shared_ptr<Scene>& s);
    void releasePreloads(const std::string& shown);
    // ledFrom: the scene whose leadsTo asked for it ("" for preload()).
    void preloadFor(const std::string& name, const std::string& ledFrom);

    struct PictureEntry {
        ScenePictureList pictures;
        std::vector<std::string> leadsTo;
    };
    struct Preloaded {
        std::vector<TextureRef> textures;
        int64_t frame = 0;
        // The scene whose leadsTo asked for them: dropped when the next scene shown is another.
        std::string ledFrom;
    };
    std::unordered_map<std::string, PictureEntry> pictures_;
    std::unordered_map<std::string, Preloaded> preloaded_;
    std::unordered_map<std::string, std::vector<Renderer::PictureAsk>> learned_;
    std::vector<Renderer::PictureAsk> learning_;

    Engine& engine_;
    std::optional<Request> pending_;
    std::shared_ptr<Scene> current_;
    std::shared_ptr<Scene> from_, to_;  // during a change
    bool inApply_ = false;
    bool running_ = false;
    SceneEffect effect_ = SceneEffect::none;
    int64_t effectStartFrame_ = 0, effectTime_ = 0;
};

}  // namespace engine
