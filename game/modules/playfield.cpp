/*
 * Assembles and dismantles the world a run and a boss fight share, leaving the objects themselves
 * to builder modules taken from the engine's cache. Loading fills the module pointers and the list
 * of names; the build steps then fill the caller's RunState, groups first, because the builders
 * are handed those groups. Teardown goes through the same state in two halves: first what still
 * runs or shows, then the modules and the references to what they made. An absent part is a null
 * pointer, which the steps skip.
 */
#include "modules/playfield.h"

#include "engine/engine.h"
#include "engine/transitions.h"
#include "modules/bgbuilder.h"
#include "modules/bulletbuilder.h"
#include "modules/collisionmodule.h"
#include "modules/enemiesbuilder.h"
#include "modules/extrabuilder.h"
#include "modules/floorbuilder.h"
#include "modules/herobuilder.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "modules/levelbuilder.h"
#include "modules/trapsbuilder.h"

namespace game {

namespace {

engine::Engine& eng() { return engine::Engine::get(); }

template <class T>
std::shared_ptr<T> as(const std::shared_ptr<engine::Module>& m) {
    return std::dynamic_pointer_cast<T>(m);
}

}  // namespace

// Covers a field destroyed without stopRules. The engine check matters at shutdown, when the
// engine may already be gone and its display tree must not be touched.
PlayField::~PlayField() {
    if (group_ && !group_->removed() && engine::Engine::exists()) group_->removeSelf();
}

// ---- load ------------------------------------------------------------------------------------

void PlayField::load(const std::string& groupName, bool withLevel,
                     std::initializer_list<const char*> beforeRules) {
    group_ = std::make_shared<engine::Group>();
    group_->name = groupName;
    eng().aboveLayer().insertAt(0, group_);

    auto& cache = eng().modules();
    // Assigned, not appended, so the list starts afresh at each load. It stores bare pointers, so
    // names passed in `beforeRules` must stay valid until finish has dropped them.
    names_ = {HeroBuilder::kName, HeroBuilderH::kName, HeroBuilderL::kName};
    top_ = cache.require<HeroBuilder>(HeroBuilder::kName);
    head_ = cache.require<HeroBuilderH>(HeroBuilderH::kName);
    legs_ = cache.require<HeroBuilderL>(HeroBuilderL::kName);
    // Without a level builder level_ stays null, and buildWorld and finish pass over it.
    if (withLevel) {
        names_.push_back(LevelBuilder::kName);
        level_ = cache.require<LevelBuilder>(LevelBuilder::kName);
    }
    for (const char* name : {FloorBuilder::kName, BgBuilder::kName, ExtraBuilder::kName,
                             EnemiesBuilder::kName, TrapsBuilder::kName})
        names_.push_back(name);
    floor_ = cache.require(FloorBuilder::kName);
    bg_ = cache.require(BgBuilder::kName);
    extra_ = cache.require(ExtraBuilder::kName);
    enemies_ = cache.require(EnemiesBuilder::kName);
    traps_ = cache.require(TrapsBuilder::kName);
    // These modules are only loaded and listed; no pointer is kept here, so the controller fetches
    // them itself.
    for (const char* name : beforeRules) {
        names_.push_back(name);
        cache.require(name);
    }
    names_.push_back(CollisionModule::kName);
    names_.push_back(BulletBuilder::kName);
    collision_ = cache.require(CollisionModule::kName);
    bullets_ = cache.require<BulletBuilder>(BulletBuilder::kName);
}

// ---- build -----------------------------------------------------------------------------------

void PlayField::makeGroups(RunState& run) {
    // Creation order is stacking order, so moving an entry changes what is drawn over what. The
    // groups hang under group_, so load must have run.
    for (engine::GroupRef* grp :
         {&run.background1Group, &run.extraitemsGroup, &run.levelgfxGroup, &run.floorGroup, &run.heroGroup,
          &run.trapsGroup, &run.enemyGroup, &run.buttonsGroup})
        *grp = engine::newGroup(group_.get());
}

engine::SpriteRef PlayField::buildAvatar(RunState& run, double legsOffset, std::optional<double> legsDrop) {
    engine::SpriteRef top = top_ ? top_->create(run.heroGroup.get()) : nullptr;
    engine::SpriteRef head = head_ ? head_->create(run.heroGroup.get()) : nullptr;
    engine::SpriteRef legs = legs_ ? legs_->create(run.heroGroup.get()) : nullptr;
    // Only the starting height: from its first frame the glue places the legs by legsOffset
    // instead.
    if (legs && top && legsDrop) legs->setY(top->y() + *legsDrop);
    run.hero = top;
    run.heroh = head;
    run.herol = legs;
    // Inserting in this order sets the stacking, whatever order the builders ran in above.
    for (const engine::SpriteRef& s : {legs, top, head})
        if (s) {
            s->alpha = 0;
            run.heroGroup->insert(s);
        }

    // The glue: head on the top layer, legs that much lower, every frame.
    {
        // Weak references, because the closure lives on in the run and in the frame listener and
        // must not keep removed layers alive. Once the top layer is gone the glue does nothing.
        std::weak_ptr<engine::Sprite> wt = top, wh = head, wl = legs;
        run.keepHeroPiecesCM = [wt, wh, wl, legsOffset] {
            auto t = wt.lock();
            if (!t || t->removed()) return;
            if (auto h = wh.lock(); h && !h->removed()) h->setPosition(t->x(), t->y());
            if (auto l = wl.lock(); l && !l->removed()) l->setPosition(t->x(), t->y() + legsOffset);
        };
        // The listener gets its own copy, so a later change to the run's function does not alter
        // what runs each frame.
        auto glue = run.keepHeroPiecesCM;
        glue_ = eng().addFrameListener([glue](const engine::FrameEvent&) { glue(); });
    }

    for (const engine::SpriteRef& s : {top, head, legs})
        if (s) eng().transitions().to(s, engine::TransitionSpec().toAlpha(1).over(500).after(500));
    return top;
}

void PlayField::buildWorld(RunState& run) {
    if (level_) level_->create(run, *run.levelgfxGroup);
    // The floor, background, strips, enemies and traps are held as plain modules and cast here;
    // one that is missing or of another type gives null and its step is skipped.
    if (auto b = as<FloorBuilder>(floor_)) b->create(run, *run.floorGroup);
    if (auto b = as<BgBuilder>(bg_)) b->create(run, *run.background1Group);
    if (auto b = as<ExtraBuilder>(extra_)) b->create(run, *run.extraitemsGroup);
    if (auto b = as<EnemiesBuilder>(enemies_)) b->create(*run.enemyGroup);
    if (auto b = as<TrapsBuilder>(traps_)) b->create(run, *run.trapsGroup);
}

void PlayField::startRules(RunState& run, const engine::ObjectRef& top, const engine::ObjectRef& a,
                           const engine::ObjectRef& b) {
    if (auto* r = rules()) r->create(run, top, a, b);
}

// Null before load, after finish, or if the cached module is of another type; startRules and
// stopRules both test for that.
CollisionModule* PlayField::rules() const { return dynamic_cast<CollisionModule*>(collision_.get()); }

// ---- teardown --------------------------------------------------------------------------------

void PlayField::stopRules() {
    if (auto* r = rules()) r->removecollision();
    // The group is removed but group_ still points to it, so group() can return a removed group
    // after this.
    if (group_ && !group_->removed()) group_->removeSelf();
    if (glue_ != 0) eng().removeFrameListener(glue_);
    // Zero stands for no listener, so a repeated call does not remove the same id twice.
    glue_ = 0;
}

void PlayField::finish(RunState* run) {
    // The level and the projectiles are cleared while their modules are still held; after the
    // drops and resets below there would be nothing to call.
    if (level_) level_->destroy();
    if (bullets_) bullets_->removebullets();
    for (const char* name : names_) eng().modules().drop(name);
    // Dropping a module from the cache does not free it while these pointers hold it, so they are
    // let go too.
    top_.reset();
    head_.reset();
    legs_.reset();
    level_.reset();
    floor_.reset();
    bg_.reset();
    extra_.reset();
    enemies_.reset();
    traps_.reset();
    collision_.reset();
    bullets_.reset();
    if (!run) return;
    for (engine::ObjectRef* o : {&run->hero, &run->heroh, &run->herol, &run->jumpButton, &run->starButton,
                                 &run->starnmbr, &run->showtime})
        o->reset();
    run->ground1.clear();
    run->bg1.clear();
    run->bg2.clear();
    run->extra1.clear();
    for (engine::GroupRef* grp :
         {&run->background1Group, &run->extraitemsGroup, &run->levelgfxGroup, &run->floorGroup,
          &run->heroGroup, &run->trapsGroup, &run->enemyGroup, &run->buttonsGroup})
        grp->reset();
}

}  // namespace game
