#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/shapes.h"

namespace engine {
namespace {
constexpr std::size_t kPassedOnLimit = 256;

bool isEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

// Depth first, front to back: the objects under the point that could take it, each before the
// groups that hold it.
void collectHits(const ObjectRef& obj, const Affine& parentToContent, float alpha, Vec2 p,
                 std::vector<ObjectRef>& out) {
    if (!obj || obj->removed() || !obj->isVisible) return;
    const auto* hg = obj->isGroup() ? dynamic_cast<const HitGroup*>(obj.get()) : nullptr;
    float a = (hg && !hg->alphaCountsForTouch()) ? alpha : alpha * obj->alpha;
    if (a <= 0) return;  // alpha 0, here or on an ancestor: no touch
    Affine toContent = parentToContent * obj->localTransform();
    Vec2 local = toContent.inverse().apply(p);
    if (obj->isGroup()) {
        if (hg && !hg->acceptsPoint(local)) return;
        if (const auto* clip = dynamic_cast<const ClipGroup*>(obj.get())) {
            // Children show only inside the box, and are touched only there.
            double l = clip->boundsLeft(), t = clip->boundsTop();
            if (local.x < l || local.y < t || local.x > l + clip->width() || local.y > t + clip->height())
                return;
        }
        const auto& kids = static_cast<const Group&>(*obj).children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, toContent, a, p, out);
        if (hg && hg->hitsOwnArea(local)) out.push_back(obj);
    } else if (obj->hitsLocal(local)) {
        out.push_back(obj);
    }
}
}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
    // Android: the back button arrives as a key instead of finishing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Each physical touch is delivered once: no mouse events made from touches and no touches
    // made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

Input::~Input() = default;

const char* toString(KeyPhase phase) { return phase == KeyPhase::Down ? "down" : "up"; }

// ---- SDL events ----------------------------------------------------------------------------

namespace {
// The keys we name beside the letters and digits (which are their own names), and their codes.
struct NamedKey {
    SDL_Keycode code;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {SDLK_ESCAPE, "back"},
    {SDLK_AC_BACK, "back"},
    {SDLK_F1, "menu"},
    {SDLK_MENU, "menu"},
    {SDLK_APPLICATION, "menu"},
    {SDLK_VOLUMEUP, "volumeUp"},
    {SDLK_VOLUMEDOWN, "volumeDown"},
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "enter"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_BACKSPACE, "deleteBack"},
    {SDLK_TAB, "tab"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
};
}  // namespace

std::string Input::keyName(int code) {
    for (const NamedKey& k : kNamedKeys)
        if (k.code == code) return k.name;
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, static_cast<char>(code));
    if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, static_cast<char>(code));
    return {};
}

bool Input::isKeyName(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return true;
    return name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'));
}

int Input::fingerFor(int64_t touchId, int64_t fingerId, bool create) {
    auto key = std::make_pair(touchId, fingerId);
    if (auto it = sdlFingers_.find(key); it != sdlFingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest number not in use, from 1 (0 is the mouse).
    int n = 1;
    while (
        std::any_of(sdlFingers_.begin(), sdlFingers_.end(), [n](const auto& kv) { return kv.second == n; }))
        ++n;
    sdlFingers_[key] = n;
    return n;
}

void Input::handleSdlEvent(const SDL_Event& e) {
    // Window pixels to content through the picture as it is shown now. A touch that begins in a
    // band beside a resized window's picture touches nothing: nothing is shown there.
    const WindowView& s = engine_.view();
    switch (e.type) {
        case SDL_QUIT: engine_.requestQuit(); break;
        // Leaving the foreground may be the last the game hears before the system ends it:
        // the stores on their way are written now.
        case SDL_APP_WILLENTERBACKGROUND: files::flushWrites(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                engine_.resize(e.window.data1, e.window.data2);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                cancelAllTouches();
                files::flushWrites();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                files::flushWrites();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                                          : e.button.which == SDL_TOUCH_MOUSEID)
                break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                if (!s.showsPicture(e.button.x, e.button.y)) break;
                mouseDown_ = true;
                Vec2 c = s.pixelToContent(e.button.x, e.button.y);
                deliver(TouchPhase::Began, c.x, c.y, 0);
            } else if (e.type == SDL_MOUSEBUTTONUP) {
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                Vec2 c = s.pixelToContent(e.button.x, e.button.y);
                deliver(TouchPhase::Ended, c.x, c.y, 0);
            } else if (mouseDown_) {
                Vec2 c = s.pixelToContent(e.motion.x, e.motion.y);
                deliver(TouchPhase::Moved, c.x, c.y, 0);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const double px = e.tfinger.x * s.pixelWidth, py = e.tfinger.y * s.pixelHeight;
            if (e.type == SDL_FINGERDOWN && !s.showsPicture(px, py)) break;
            Vec2 c = s.pixelToContent(px, py);
            int finger = fingerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                deliver(TouchPhase::Began, c.x, c.y, finger);
            } else if (e.type == SDL_FINGERMOTION) {
                deliver(TouchPhase::Moved, c.x, c.y, finger);
            } else {
                sdlFingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
                deliver(TouchPhase::Ended, c.x, c.y, finger);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) break;
            dispatchKey({e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up, name});
            break;
        }
        default: break;
    }
}

void Input::pollAndDispatch() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleSdlEvent(e);
    }
    // Injected events queued before this phase; those injected by handlers wait for the next.
    std::size_t n = pending_.size();
    for (std::size_t i = 0; i < n && !pending_.empty(); ++i) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (p.isKey) dispatchKey({p.keyPhase, p.key});
        else deliver(p.touchPhase, p.x, p.y, p.finger);
    }
}

// ---- touches -------------------------------------------------------------------------------

void Input::injectTouch(TouchPhase phase, double x, double y, int finger) {
    pending_.push_back({false, phase, KeyPhase::Down, {}, x, y, finger});
}

bool Input::dispatchTouch(TouchPhase phase, double x, double y, int finger) {
    return deliver(phase, x, y, finger);
}

std::vector<ObjectRef> Input::hitTest(double x, double y) const {
    std::vector<ObjectRef> hits;
    auto stage = engine_.stage().shared_from_this();
    collectHits(stage, Affine{}, 1.0f, {x, y}, hits);
    // Each hit object, then its ancestors; every object with a handler once.
    std::vector<ObjectRef> order;
    std::unordered_set<const DisplayObject*> seen;
    for (const auto& hit : hits) {
        for (DisplayObject* o = hit.get(); o; o = o->parent()) {
            if (!o->onTouch || !seen.insert(o).second) continue;
            order.push_back(o->shared_from_this());
        }
    }
    return order;
}

bool Input::callHandler(DisplayObject& obj, const TouchEvent& ev) {
    TouchHandler h = obj.onTouch;  // a copy: the handler may remove its own object
    if (!h) return false;
    TouchEvent e = ev;
    e.target = &obj;
    return h(e);
}

bool Input::deliver(TouchPhase phase, double x, double y, int finger) {
    Finger& f = fingers_[finger];
    if (phase == TouchPhase::Began || !f.down) {
        f.xStart = x;
        f.yStart = y;
    }
    f.down = !isEnd(phase);
    f.x = x;
    f.y = y;
    const TouchEvent ev{phase, x, y, f.xStart, f.yStart, finger, nullptr};
    const bool ending = isEnd(phase);
    if (phase == TouchPhase::Began) focus_.erase(finger);  // a new touch of that finger starts free

    bool consumed = false;
    bool toFocus = false;
    if (auto it = focus_.find(finger); it != focus_.end()) {
        auto owner = it->second.lock();
        if (owner && !owner->removed() && owner->onTouch) {
            toFocus = true;
            callHandler(*owner, ev);
            consumed = true;
        } else {
            focus_.erase(it);  // its object is gone: hit test as usual
        }
    }
    if (!toFocus) {
        for (const auto& obj : hitTest(x, y)) {
            if (obj->removed()) continue;  // removed by an earlier handler of this touch
            if (callHandler(*obj, ev)) {
                consumed = true;
                break;
            }
        }
    }
    if (ending) {
        focus_.erase(finger);
        fingers_.erase(finger);
    }
    return consumed;
}

void Input::setFocus(DisplayObject* object, int finger) {
    if (!object) {
        focus_.erase(finger);
        return;
    }
    WeakObject w = object->weak_from_this();
    if (w.expired() || object->removed()) return;
    ObjectRef prev;
    if (auto it = focus_.find(finger); it != focus_.end()) prev = it->second.lock();
    focus_[finger] = w;
    if (!prev || prev.get() == object || prev->removed()) return;
    // Taken over: the previous owner hears the touch is cancelled for it. Whatever it does with
    // the focus meanwhile (most owners release it), the new owner keeps the finger.
    auto fit = fingers_.find(finger);
    Finger f = fit != fingers_.end() ? fit->second : Finger{};
    callHandler(*prev, {TouchPhase::Cancelled, f.x, f.y, f.xStart, f.yStart, finger, nullptr});
    if (!object->removed()) focus_[finger] = w;
}

DisplayObject* Input::focus(int finger) const {
    auto it = focus_.find(finger);
    if (it == focus_.end()) return nullptr;
    auto obj = it->second.lock();
    return (obj && !obj->removed()) ? obj.get() : nullptr;
}

void Input::cancelAllTouches() {
    std::vector<std::pair<int, Finger>> down;
    for (const auto& [n, f] : fingers_)
        if (f.down) down.emplace_back(n, f);
    for (const auto& [n, f] : down) deliver(TouchPhase::Cancelled, f.x, f.y, n);
    mouseDown_ = false;
    sdlFingers_.clear();
}

// ---- keys ----------------------------------------------------------------------------------

int64_t Input::addKeyListener(KeyListener fn) {
    int64_t h = nextKeyListener_++;
    keyListeners_.push_back({h, std::move(fn)});
    return h;
}

void Input::removeKeyListener(int64_t handle) {
    keyListeners_.erase(std::remove_if(keyListeners_.begin(), keyListeners_.end(),
                                       [handle](const KeyEntry& k) { return k.handle == handle; }),
                        keyListeners_.end());
}

void Input::injectKey(KeyPhase phase, const std::string& keyName) {
    pending_.push_back({true, TouchPhase::Began, phase, keyName, 0, 0, 0});
}

bool Input::dispatchKey(const KeyEvent& ev) {
    // A copy: listeners may add or remove listeners.
    std::vector<KeyEntry> listeners = keyListeners_;
    for (const auto& l : listeners) {
        bool stillThere = std::any_of(keyListeners_.begin(), keyListeners_.end(),
                                      [&](const KeyEntry& k) { return k.handle == l.handle; });
        if (stillThere && l.fn && l.fn(ev)) return true;
    }
    passedOn_.push_back(ev);
    if (passedOn_.size() > kPassedOnLimit) passedOn_.erase(passedOn_.begin());
    return false;
}

}  // namespace engine
