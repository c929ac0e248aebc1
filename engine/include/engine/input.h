#pragma once
// Touches and keys. Window events (the mouse as finger 0, touch-screen fingers as 1, 2, ...) and
// injected events (tests, scripted runs) become touch and key events in the input phase of a
// frame, in the order they arrived.
//
// Hit testing goes front to back over the stage (overlay, above the scenes, the scene layer,
// below the scenes). Only objects with a touch handler receive touches; objects without one never
// block. An object that is hidden or whose effective alpha is 0 takes no touch (alpha 0.01 does).
// A touch on an object goes to its handler, then to its ancestors' handlers, then on to the next
// object underneath, until a handler returns true. A handler may keep a finger (setFocus): the
// finger's later phases then go to that object only, wherever the finger is; when another object
// takes the finger over, the previous owner gets Cancelled.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.h"

union SDL_Event;

namespace engine {

class Engine;

// A group with a say in hit testing: scroll views clip their children and take touches on their
// own empty area; scene effect holders fade without making their view untouchable.
class HitGroup : public Group {
public:
    // False: neither the group nor its children take a touch at this point (local coordinates).
    virtual bool acceptsPoint(Vec2 local) const { return true; }
    // True: the group takes a touch at this point when none of its children does.
    virtual bool hitsOwnArea(Vec2 local) const { return false; }
    // False: this group's alpha does not count when deciding whether its content takes touches.
    virtual bool alphaCountsForTouch() const { return true; }
};

enum class KeyPhase { Down, Up };
// The phase's name for logs and test notes: "down" or "up".
const char* toString(KeyPhase phase);

struct KeyEvent {
    KeyPhase phase = KeyPhase::Down;
    std::string keyName;  // "back", "menu", "volumeUp", "volumeDown", "a", "1", "space", ...
};
// Returns true when the listener consumed the key.
using KeyListener = std::function<bool(const KeyEvent&)>;

class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Turns pending window events and injected input into touch and key events.
    void pollAndDispatch();

    // ---- touches
    // Queues a touch for the next input phase, at content coordinates.
    void injectTouch(TouchPhase phase, double x, double y, int finger = 0);
    // Dispatches a touch at once (from outside any handler). Returns true when it was consumed.
    bool dispatchTouch(TouchPhase phase, double x, double y, int finger = 0);
    // Keeps a finger for `object` (nullptr releases it). Taking a finger from another object
    // sends that object Cancelled.
    void setFocus(DisplayObject* object, int finger);
    DisplayObject* focus(int finger) const;
    // Sends Cancelled for every finger that is down (the window lost focus).
    void cancelAllTouches();
    // The objects that would be offered a touch at this point, front to back (for tests).
    std::vector<ObjectRef> hitTest(double x, double y) const;

    // ---- keys
    int64_t addKeyListener(KeyListener fn);
    void removeKeyListener(int64_t handle);
    void injectKey(KeyPhase phase, const std::string& keyName);
    // Offers a key to the listeners in the order they were added, until one consumes it.
    bool dispatchKey(const KeyEvent& ev);
    // Keys that no listener consumed (the operating system would handle them), oldest first.
    const std::vector<KeyEvent>& passedOnKeys() const { return passedOn_; }
    void clearPassedOnKeys() { passedOn_.clear(); }
    // Our name for an SDL key code ("" for keys we do not name).
    static std::string keyName(int sdlKeycode);
    // Whether a key of ours has this name (names are case-sensitive: "back", not "Back").
    static bool isKeyName(std::string_view name);

private:
    struct Finger {
        double x = 0, y = 0, xStart = 0, yStart = 0;
        bool down = false;
    };
    struct Pending {
        bool isKey = false;
        TouchPhase touchPhase = TouchPhase::Began;
        KeyPhase keyPhase = KeyPhase::Down;
        std::string key;
        double x = 0, y = 0;
        int finger = 0;
    };
    void handleSdlEvent(const SDL_Event& e);
    int fingerFor(int64_t touchId, int64_t fingerId, bool create);
    bool deliver(TouchPhase phase, double x, double y, int finger);
    bool callHandler(DisplayObject& obj, const TouchEvent& ev);

    Engine& engine_;
    std::map<int, Finger> fingers_;
    std::map<int, WeakObject> focus_;
    std::map<std::pair<int64_t, int64_t>, int> sdlFingers_;
    int nextFinger_ = 1;
    bool mouseDown_ = false;
    std::deque<Pending> pending_;

    struct KeyEntry {
        int64_t handle;
        KeyListener fn;
    };
    std::vector<KeyEntry> keyListeners_;
    int64_t nextKeyListener_ = 1;
    std::vector<KeyEvent> passedOn_;
};

}  // namespace engine
