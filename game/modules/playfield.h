#pragma once
// The play field of a run or a boss fight: what the run controller and the boss controller build
// and take down alike. It owns the controller group (on the stage above the scenes, in no scene's
// view, so scene effects neither move nor fade it) and the field's modules: the three hero layer
// builders, the world builders (the run's level builder, the floor, backgrounds, extra strips,
// enemies and traps), the collision rules and the projectile builder. Each controller keeps only
// its own controls and movement.
//
//   PlayField field;
//   field.load("controllerGroup", PlayField::kWithLevel, {CameraModule::kName}); // the load
//   field.makeGroups(run);                      // the eight play groups, back to front
//   auto top = field.buildAvatar(run, offset, 5);
//   field.buildWorld(run);                      // level, floor, background, strips, enemies, traps
//   ...                                         // the controller's own controls
//   field.startRules(run, top);                 // last
//   ...
//   field.stopRules();                          // the teardown's first step: rules, group, glue
//   ...                                         // the controller's own timers
//   field.finish(&run);                         // projectiles, modules dropped, run state let go
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"
#include "engine/sprite.h"
#include "runstate.h"

namespace game {

class HeroBuilder;
class LayerBuilder;
class LevelBuilder;
class CollisionModule;
class BulletBuilder;

class PlayField {
public:
    static constexpr bool kWithLevel = true, kArena = false;

    PlayField() = default;
    ~PlayField();
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    // Makes the controller group named `groupName` and loads the field's modules in order: the
    // hero layers, the level builder (`withLevel`), floor, background, strips, enemies, traps,
    // then `beforeRules` (modules of the controller's own, dropped with the rest), the collision
    // rules and the projectile builder.
    void load(const std::string& groupName, bool withLevel,
              std::initializer_list<const char*> beforeRules = {});

    // The eight play groups, back to front in the controller group: background1Group,
    // extraitemsGroup, levelgfxGroup, floorGroup, heroGroup, trapsGroup, enemyGroup, buttonsGroup.
    void makeGroups(RunState& run);
    // The hero's top, head and legs layers in heroGroup, invisible, stacked legs, top, head and
    // held in the run's `hero`, `heroh`, `herol`; the legs start `legsDrop` below the top when
    // given. The glue (`keepHeroPiecesCM`) then keeps head on the top and legs `legsOffset` lower
    // every frame, and the three fade in over 500 ms after 500 ms. Returns the top layer.
    engine::SpriteRef buildAvatar(RunState& run, double legsOffset, std::optional<double> legsDrop);
    // The world: the level's items (with a level builder), then the floor before the background and
    // the extra strips, which stand on it, then the enemies and the traps.
    void buildWorld(RunState& run);
    // Installs the collision rules for the top layer; `a` and `b` are handed on (the boss's arrows).
    void startRules(RunState& run, const engine::ObjectRef& top, const engine::ObjectRef& a = nullptr,
                    const engine::ObjectRef& b = nullptr);

    // The teardown's first step: the rules' listener goes (so no rule runs on a world being taken
    // down), then the controller group with everything in it, then the glue.
    void stopRules();
    // The teardown's last step: the level builder's timers, the projectiles, the field's modules
    // dropped (so the next run reads the records afresh), and the run state's hold on the removed
    // world: the layers, the jump area, the star button and its texts, the tile lists, the groups
    // (`run` null: a field that was never built; only the modules go).
    void finish(RunState* run);

    const engine::GroupRef& group() const { return group_; }
    CollisionModule* rules() const;
    BulletBuilder* bullets() const { return bullets_.get(); }

private:
    engine::GroupRef group_;
    std::vector<const char*> names_;  // every module of the field, in the order of loading
    std::shared_ptr<HeroBuilder> top_;
    std::shared_ptr<LayerBuilder> head_, legs_;
    std::shared_ptr<LevelBuilder> level_;
    std::shared_ptr<engine::Module> floor_, bg_, extra_, enemies_, traps_, collision_;
    std::shared_ptr<BulletBuilder> bullets_;
    int64_t glue_ = 0;
};

}  // namespace game
