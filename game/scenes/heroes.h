#pragma once
// `scenes.heroes`: the hero selection screen. Six heroes side by side in a horizontally scrolling
// list, each a still in its stored outfit with its name and a choose button; the chosen hero is
// framed and its button says so, and it runs in once more as a live avatar that stands in the
// middle of the screen. A choice stores `playerschosen` at once, says the hero's name, moves the
// mark and swaps the avatar: the old hero runs off to the right (4 points a tick), the builders
// are loaded afresh and the new hero runs in from the left. Home leads back to the main menu.
//
// Choices during a swap only store, speak and mark; the hero who runs in is the one stored last.
// Once the screen is leaving (Home tapped, or hiding), a choice does nothing. The replaced avatar
// is removed when the swap ends.
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/modules.h"
#include "engine/scenes.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "modules/avatarglue.h"
#include "texts/texts.h"

namespace game {

class HeroesScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.heroes";
    static constexpr double kStep = 4;           // points per tick, running in and off
    static constexpr int kTickMs = 10;           // one tick per frame
    static constexpr double kAboveBottom = 100;  // the avatar's feet line above the bottom edge

    HeroesScene();

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // What a choose button's release does (hero 1-6).
    void choose(int hero);

    // ---- for tests and tools
    const Avatar& avatar() const { return avatar_; }
    double legsOffset() const { return legsOffset_; }
    bool swapping() const { return swap_; }
    bool leaving() const { return leaving_; }
    bool runningIn() const { return runIn_.active(); }
    bool runningOff() const { return runOff_.active(); }
    int savedHero() const;
    const std::vector<engine::ButtonRef>& chooseButtons() const { return buttons_; }
    const std::vector<engine::ObjectRef>& frames() const { return frames_; }
    const engine::ScrollViewRef& list() const { return list_; }
    const engine::ButtonRef& homeButton() const { return home_; }

private:
    void buildAvatarAndRunIn();
    void runInTick();
    void runOffTick();
    void markChosen();
    void home();
    void start();

    data::Record checks_, game_;
    std::shared_ptr<const texts::TextTable> texts_;
    int columns_ = 6;

    engine::GroupRef avatarGroup_;
    Avatar avatar_;
    double legsOffset_ = 5;
    AvatarGlue glue_;
    engine::TimerHandle runIn_, runOff_;
    bool swap_ = false;
    bool leaving_ = false;

    engine::ScrollViewRef list_;
    std::vector<engine::ButtonRef> buttons_;
    std::vector<engine::ObjectRef> frames_;
    engine::ButtonRef home_, start_;
};

}  // namespace game
