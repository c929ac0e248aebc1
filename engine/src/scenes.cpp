#include "engine/scenes.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {
namespace {
// Holds one scene view in the scene layer. The effects fade and move the holder, never the view;
// its alpha does not make the view untouchable (a view fading in takes touches).
class EffectHolder : public HitGroup {
public:
    bool alphaCountsForTouch() const override { return false; }
};

void resetHolder(Group& h, bool visible) {
    h.alpha = 1;
    h.setPosition(0, 0);
    h.isVisible = visible;
}
}  // namespace

const char* scenePhaseName(ScenePhase phase) {
    switch (phase) {
        case ScenePhase::will: return "will";
        case ScenePhase::did: return "did";
        case ScenePhase::none: break;
    }
    return "";
}

SceneEffect sceneEffectFromName(const std::string& name) {
    if (name.empty() || name == "none") return SceneEffect::none;
    if (name == "fade") return SceneEffect::fade;
    if (name == "slideLeft") return SceneEffect::slideLeft;
    log("scene effect \"" + name + "\" is not known: changing without one");
    return SceneEffect::none;
}

Scenes::Scenes(Engine& engine) : engine_(engine) {}

Scenes::~Scenes() = default;

void Scenes::defineFactory(const std::string& name, ModuleCache::Factory factory) {
    engine_.modules().define(name, std::move(factory));
}

std::string Scenes::currentName() const { return current_ ? current_->name_ : std::string(); }

std::shared_ptr<Scene> Scenes::loaded(const std::string& name) const {
    auto& cache = engine_.modules();
    if (!cache.isLoaded(name)) return nullptr;
    return std::dynamic_pointer_cast<Scene>(cache.require(name));
}

void Scenes::gotoScene(const std::string& name, const std::string& effect, int64_t timeMs) {
    gotoScene(name, sceneEffectFromName(effect), timeMs);
}

void Scenes::gotoScene(const std::string& name, SceneEffect effect, int64_t timeMs) {
    auto& cache = engine_.modules();
    if (!cache.defined(name) && !cache.isLoaded(name)) {
        log("scene \"" + name + "\" is not known: no scene change");
        return;
    }
    if ((running_ || inApply_) && to_ && to_->name_ == name) {
        log("scene \"" + name + "\" is being entered: request dropped");
        return;
    }
    pending_ = Request{name, effect, std::max<int64_t>(0, timeMs)};
    // The screens this one led to that the player did not choose let their pictures go now, not
    // once the change is over: else they, the screen being left and the one coming all weigh at
    // the same time.
    bool dropped = false;
    for (auto it = preloaded_.begin(); it != preloaded_.end();) {
        if (!it->second.ledFrom.empty() && it->first != name) {
            it = preloaded_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    preload(name);
    if (dropped) engine_.renderer().purgeUnusedTextures();
}

void Scenes::setPictures(const std::string& name, ScenePictureList pictures, std::vector<std::string> leadsTo) {
    pictures_[name] = PictureEntry{std::move(pictures), std::move(leadsTo)};
}

void Scenes::preload(const std::string& name) { preloadFor(name, ""); }

void Scenes::preloadFor(const std::string& name, const std::string& ledFrom) {
    auto it = pictures_.find(name);
    auto seen = learned_.find(name);
    const bool listed = it != pictures_.end() && it->second.pictures;
    if (!listed && seen == learned_.end()) return;
    Renderer& r = engine_.renderer();
    // What is asked for here belongs to the scene preloaded, not to a change running meanwhile:
    // learned as the one being entered, it would be preloaded with it every time, and handed on.
    std::vector<Renderer::PictureAsk>* recording = r.recordingPictures();
    r.recordPictures(nullptr);
    struct Resume {
        Renderer& r;
        std::vector<Renderer::PictureAsk>* into;
        ~Resume() { r.recordPictures(into); }
    } resume{r, recording};
    const bool fresh = !preloaded_.count(name);
    Preloaded& held = preloaded_[name];
    held.frame = engine_.frame();
    // Asked for by preload(), it stays held as such.
    if (fresh || !held.ledFrom.empty()) held.ledFrom = ledFrom;
    std::vector<TextureRef> before = std::move(held.textures);  // kept while the new holds are made
    held.textures.clear();
    if (seen != learned_.end())
        for (const Renderer::PictureAsk& p : seen->second) held.textures.push_back(r.pictureAhead(p));
    if (!listed) return;
    for (const ScenePicture& p : it->second.pictures())
        if (!p.path.empty()) held.textures.push_back(scenePictureAhead(r, p));
}

TextureRef scenePictureAhead(Renderer& r, const ScenePicture& p) {
    if (p.sheetScale <= 0 || p.sheetContentW <= 0 || p.sheetContentH <= 0)
        return p.drawW > 0 && p.drawH > 0 ? imageRectTextureAhead(r, p.path, p.drawW, p.drawH) : r.textureAhead(p.path);
    const double step = ImageSheet::fittedUnitPixels(p.sheetScale * r.nextPixelScale());
    if (p.frameW <= 0 || p.frameH <= 0) {
        // Every frame of the sheet, packed where the renderer packs them (as ImageSheet does).
        if (!p.frames.empty() && r.packsFrames())
            return r.packedFramesTextureAhead(p.path, p.sheetContentW, p.sheetContentH,
                                              {0, 0, p.sheetContentW, p.sheetContentH}, p.frames, step);
        return r.fittedTextureAhead(p.path, p.sheetContentW * step, p.sheetContentH * step);
    }
    const SDL_Rect box{p.frameX, p.frameY, p.frameW, p.frameH};
    if (!p.frames.empty())
        return r.packedFramesTextureAhead(p.path, p.sheetContentW, p.sheetContentH, box, p.frames, step);
    return r.sheetFrameTextureAhead(p.path, p.sheetContentW, p.sheetContentH, box, step);
}

std::size_t Scenes::preloadedCount() const {
    std::size_t n = 0;
    for (const auto& [name, held] : preloaded_) n += held.textures.size();
    return n;
}

std::vector<std::pair<std::string, std::vector<std::string>>> Scenes::preloadedPictures() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& [name, held] : preloaded_) {
        std::vector<std::string> keys;
        for (const TextureRef& t : held.textures)
            if (t) keys.push_back(t->cacheKey());
        out.emplace_back(name, std::move(keys));
    }
    return out;
}

void Scenes::releasePreloads(const std::string& shown) {
    // A minute: a screen the player did not go on to does not keep its pictures for ever.
    constexpr int64_t kHoldFrames = 60 * 60;
    for (auto it = preloaded_.begin(); it != preloaded_.end();) {
        // The screens the one before led to, which the player did not go on to, go too.
        if (it->first == shown || !it->second.ledFrom.empty() || engine_.frame() - it->second.frame > kHoldFrames)
            it = preloaded_.erase(it);
        else ++it;
    }
}

void Scenes::makeView(Scene& s) {
    auto holder = std::make_shared<EffectHolder>();
    auto view = std::make_shared<Group>();
    holder->insert(view);
    engine_.sceneLayer().insert(holder);
    s.holder_ = holder;
    s.view_ = view;
}

void Scenes::applyPending() {
    if (running_ || inApply_ || !pending_) return;
    Request r = std::move(*pending_);
    pending_.reset();
    if (current_ && current_->name_ == r.name) {
        log("scene \"" + r.name + "\" is already shown: request dropped");
        return;
    }
    inApply_ = true;
    engine_.setScenesStarted();  // objects made with no parent from now on lie above the scenes
    from_ = current_;
    if (from_) from_->hide({ScenePhase::will, from_->name_});

    auto to = std::dynamic_pointer_cast<Scene>(engine_.modules().require(r.name));
    if (!to) {
        log("module \"" + r.name + "\" is not a scene: no scene change");
        from_.reset();
        inApply_ = false;
        return;
    }
    to->name_ = r.name;
    to_ = to;
    current_ = to;
    learning_.clear();
    engine_.renderer().recordPictures(&learning_);
    if (!to->view_) {
        makeView(*to);
        to->create({ScenePhase::none, r.name});
    }
    if (to->holder_) {
        engine_.sceneLayer().insert(to->holder_);  // on top of the other views
        resetHolder(*to->holder_, true);
    }
    to->show({ScenePhase::will, r.name});

    effect_ = r.effect;
    effectTime_ = r.timeMs;
    if (effect_ == SceneEffect::none || effectTime_ <= 0) {
        finish();
    } else {
        running_ = true;
        effectStartFrame_ = engine_.frame();
        setEffectFrame(0);
    }
    inApply_ = false;
}

void Scenes::setEffectFrame(double f) {
    Group* out = from_ && from_->holder_ ? from_->holder_.get() : nullptr;
    Group* in = to_ && to_->holder_ ? to_->holder_.get() : nullptr;
    f = std::clamp(f, 0.0, 1.0);
    if (effect_ == SceneEffect::fade) {
        // Out over the first half, then in over the second: not a cross-fade.
        float outAlpha = f < 0.5 ? static_cast<float>(1 - f * 2) : 0.0f;
        float inAlpha = f < 0.5 ? 0.0f : static_cast<float>((f - 0.5) * 2);
        if (out) out->alpha = outAlpha;
        if (in) in->alpha = inAlpha;
    } else if (effect_ == SceneEffect::slideLeft) {
        double w = engine_.screen().acw;
        if (out) out->setX(-w * f);
        if (in) in->setX(w * (1 - f));
    }
}

void Scenes::update() {
    // Textures of the pictures decoded ahead are made between frames, a few milliseconds' worth.
    constexpr double kTextureBudgetMs = 4;
    engine_.renderer().finishReadyTextures(kTextureBudgetMs);
    if (!running_) return;
    // Counted in whole frames from the change, so an effect lasts the same number of frames always.
    int64_t elapsed = (engine_.frame() - effectStartFrame_) * 1000 / 60;
    if (elapsed >= effectTime_) {
        running_ = false;
        inApply_ = true;
        finish();
        inApply_ = false;
        return;
    }
    setEffectFrame(static_cast<double>(elapsed) / static_cast<double>(effectTime_));
}

void Scenes::finish() {
    std::shared_ptr<Scene> from = from_, to = to_;
    if (to && to->holder_) resetHolder(*to->holder_, true);
    if (from && from != to) {
        if (from->holder_) resetHolder(*from->holder_, false);
        from->hide({ScenePhase::did, from->name_});
    }
    from_.reset();
    if (from && from != to && from->removeWhenHidden_) removeNow(from);
    if (to) to->show({ScenePhase::did, to->name_});
    to_.reset();
    engine_.renderer().recordPictures(nullptr);
    if (to) {
        auto& known = learned_[to->name_];
        for (auto& p : learning_)
            if (std::find(known.begin(), known.end(), p) == known.end()) known.push_back(std::move(p));
        learning_.clear();
        releasePreloads(to->name_);
        if (auto it = pictures_.find(to->name_); it != pictures_.end())
            for (const std::string& next : it->second.leadsTo) preloadFor(next, to->name_);
    }
    // The pictures only the scene that went used are not kept for later (once the last hold on
    // that scene here has gone).
    from.reset();
    engine_.renderer().purgeUnusedTextures();
}

void Scenes::removeScene(const std::string& name) {
    auto s = loaded(name);
    if (!s) {
        engine_.modules().drop(name);
        return;
    }
    if (s == current_ || s == from_ || s == to_) {
        s->removeWhenHidden_ = true;  // it still shows or hides: goes after its hide "did"
        return;
    }
    removeNow(s);
}

void Scenes::removeNow(const std::shared_ptr<Scene>& s) {
    s->removeWhenHidden_ = false;
    if (s->view_) {
        s->destroy({ScenePhase::none, s->name_});
        if (s->holder_) s->holder_->removeSelf();
        if (s->view_) s->view_->removeSelf();
        s->view_.reset();
        s->holder_.reset();
    }
    // Drop only this instance: a fresh one loaded meanwhile stays.
    if (loaded(s->name_) == s) engine_.modules().drop(s->name_);
}

}  // namespace engine
