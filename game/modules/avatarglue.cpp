/*
 * Builds a hero from three sprites and keeps them together as one figure. `buildAvatar()` and
 * `buildPreview()` ask three builder modules for the layers, stack them in one group and place the
 * head and legs by the top sprite, the only one whose position counts. `AvatarGlue` repeats that
 * placement on each frame event; `attach()` names the sprites and `start()` begins the updates.
 */
#include "modules/avatarglue.h"

#include "engine/engine.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"

namespace game {
namespace {

template <class F>
void eachLayer(const Avatar& a, F f) {
    // Missing and removed layers are skipped, so a partial avatar works too. The list holds its
    // own references, which keep a sprite alive while `f` removes it.
    for (const engine::SpriteRef& s : {a.top, a.head, a.legs})
        if (s && !s->removed()) f(*s);
}

}  // namespace

void Avatar::select(const std::string& name, int frame, bool playing) const {
    // Two passes, so that each layer has its sequence and frame before the first one plays. A
    // `frame` of 1 or less leaves the frame to `setSequence`.
    eachLayer(*this, [&](engine::Sprite& s) {
        s.setSequence(name);
        if (frame > 1) s.setFrame(frame);
    });
    eachLayer(*this, [&](engine::Sprite& s) {
        if (playing) s.play();
        else s.pause();
    });
}

void Avatar::pause() const {
    eachLayer(*this, [](engine::Sprite& s) { s.pause(); });
}

void Avatar::play() const {
    eachLayer(*this, [](engine::Sprite& s) { s.play(); });
}

void Avatar::place(double legsOffset) const {
    if (!top || top->removed()) return;
    if (head && !head->removed()) head->setPosition(top->x(), top->y());
    // With the top at y 100 and an offset of 30, the legs stand at y 130.
    if (legs && !legs->removed()) legs->setPosition(top->x(), top->y() + legsOffset);
}

void Avatar::stack(engine::Group& group) const {
    // Differs from the build order (top, head, legs), hence a step of its own.
    for (const engine::SpriteRef& s : {legs, top, head})
        if (s && !s->removed()) group.insert(s);
}

void Avatar::remove() const {
    eachLayer(*this, [](engine::Sprite& s) { s.removeSelf(); });
}

Avatar buildAvatar(engine::Group& group, double legsOffset) {
    auto& cache = engine::Engine::get().modules();
    auto top = cache.require<HeroBuilder>(HeroBuilder::kName);
    auto head = cache.require<HeroBuilderH>(HeroBuilderH::kName);
    auto legs = cache.require<HeroBuilderL>(HeroBuilderL::kName);
    Avatar a;
    // The order matters: the top builder's intro mode switches `heroesData` for the other two.
    if (top) a.top = top->create(&group);
    if (head) a.head = head->create(&group);
    if (legs) a.legs = legs->create(&group);
    a.stack(group);
    a.place(legsOffset);
    return a;
}

Avatar buildAvatar(engine::Group& group) {
    auto top = engine::Engine::get().modules().require<HeroBuilder>(HeroBuilder::kName);
    // Without a top builder, hero 1's offset stands in.
    return buildAvatar(group, legsOffsetFor(top ? top->chosenHero() : 1));
}

Avatar buildPreview(engine::Group& group, int hero, double legsOffset, int frame) {
    auto& cache = engine::Engine::get().modules();
    auto top = cache.require<HeroBuilder>(HeroBuilder::kName);
    auto head = cache.require<HeroBuilderH>(HeroBuilderH::kName);
    auto legs = cache.require<HeroBuilderL>(HeroBuilderL::kName);
    Avatar a;
    if (top) a.top = top->createPreview(hero, &group);
    if (head) a.head = head->createPreview(hero, &group);
    if (legs) a.legs = legs->createPreview(hero, &group);
    a.stack(group);
    a.select("stand", frame, false);
    a.place(legsOffset);
    return a;
}

void dropHeroBuilders(engine::ModuleCache& cache) {
    cache.drop(HeroBuilder::kName);
    cache.drop(HeroBuilderH::kName);
    cache.drop(HeroBuilderL::kName);
}

// ---- AvatarGlue -------------------------------------------------------------------------------

AvatarGlue::~AvatarGlue() { stop(); }

void AvatarGlue::attach(const Avatar& avatar, double legsOffset) {
    state_->top = avatar.top;
    state_->head = avatar.head;
    state_->legs = avatar.legs;
    state_->legsOffset = legsOffset;
    // Places the layers at once, without waiting for a frame event.
    applyState(*state_);
}

void AvatarGlue::applyState(const State& s) {
    // The locks last for this call only; a sprite that is gone becomes null, which `place()`
    // skips.
    Avatar a{s.top.lock(), s.head.lock(), s.legs.lock()};
    a.place(s.legsOffset);
}

void AvatarGlue::apply() const { applyState(*state_); }

void AvatarGlue::start() {
    // Handle 0 means not started, so a second `start()` adds no second listener.
    if (handle_ != 0 || !engine::Engine::exists()) return;
    // Held weakly and without `this`, so the listener does nothing once the state is gone.
    std::weak_ptr<State> state = state_;
    handle_ = engine::Engine::get().addFrameListener([state](const engine::FrameEvent&) {
        if (auto s = state.lock()) applyState(*s);
    });
}

void AvatarGlue::stop() {
    if (handle_ == 0) return;
    // The destructor also comes here, possibly after the engine has gone.
    if (engine::Engine::exists()) engine::Engine::get().removeFrameListener(handle_);
    handle_ = 0;
}

}  // namespace game
