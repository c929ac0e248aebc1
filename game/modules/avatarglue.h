#pragma once
// One hero avatar on screen: the three layer sprites built together, stacked legs, top, head
// (back to front), given the same sequence, and kept together: the head on the top layer's
// position, the legs on it lowered by the caller's legs offset.
//
//   game::Avatar a = game::buildAvatar(group);            // create of top, head, legs, stacked
//   a.select("run");                                       // on all three, playing
//   game::AvatarGlue glue;                                 // one per avatar caller
//   glue.attach(a, game::legsOffsetFor(hero));
//   glue.start();                                          // every frame from now until stop()
//   // ... move a.top only (by its body in a run, by its position elsewhere) ...
//   glue.stop();
//
// Legs offsets by caller: legsOffsetFor(hero) (5 or 1) in the run, the intro, the menu's running
// avatar and the hero selection screen; kMenuPreviewLegsOffset for every hero in the menu's
// previews; kBossLegsOffset in the boss stage.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/sprite.h"
#include "modules/herobuilder.h"

namespace game {

inline constexpr double kMenuPreviewLegsOffset = 5;
inline constexpr double kBossLegsOffset = 0;

struct Avatar {
    engine::SpriteRef top, head, legs;

    bool complete() const { return top && head && legs; }
    // Sequence `name` on top, head and legs in turn, at frame `frame` of it, then all three
    // playing (or all three held when `playing` is false).
    void select(const std::string& name, int frame = 1, bool playing = true) const;
    void pause() const;
    void play() const;
    // Head on the top's position, legs at the top's x and y + legsOffset.
    void place(double legsOffset) const;
    // Stacks the three in `group` (on top of what it holds): legs, then top, then head.
    void stack(engine::Group& group) const;
    // Removes the three sprites (and the top's body).
    void remove() const;
};

// Loads the three layer builders from the engine's module cache and builds the playing hero:
// create of the top, then the head, then the legs builder, into `group`, stacked legs, top, head,
// and placed together with `legsOffset`. The top carries the body "player".
Avatar buildAvatar(engine::Group& group, double legsOffset);
Avatar buildAvatar(engine::Group& group);  // with legsOffsetFor(the builders' chosen hero)
// One hero's stills (the previews of the three builders), stacked and placed with `legsOffset`,
// showing `frame` of "stand", not playing.
Avatar buildPreview(engine::Group& group, int hero, double legsOffset, int frame = 3);
// Drops the three layer builders from the module cache, so the next use reads the saves afresh.
void dropHeroBuilders(engine::ModuleCache& cache);

// Keeps one avatar's head and legs on its top layer, once a frame, after the frame's physics and
// timers. Holds the sprites weakly: a removed avatar is simply no longer followed.
class AvatarGlue {
public:
    AvatarGlue() = default;
    ~AvatarGlue();
    AvatarGlue(const AvatarGlue&) = delete;
    AvatarGlue& operator=(const AvatarGlue&) = delete;

    // What to keep together, and how far below the top the legs go; takes effect at once (the
    // layers are placed now) and for every following frame.
    void attach(const Avatar& avatar, double legsOffset);
    double legsOffset() const { return state_->legsOffset; }
    // Starts or stops the per-frame placement; both are harmless when repeated.
    void start();
    void stop();
    bool running() const { return handle_ != 0; }
    // One placement now (what every frame does).
    void apply() const;

private:
    struct State {
        std::weak_ptr<engine::Sprite> top, head, legs;
        double legsOffset = 0;
    };
    static void applyState(const State& s);
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int64_t handle_ = 0;
};

}  // namespace game
