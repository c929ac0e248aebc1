#pragma once
// `scenes.achievements`: the game's one goal on a panel. While levels remain to be won it shows
// the goal; once the player has won them all (`completedlevel` at least `maxavailablelevels`) the
// completion text takes its place. A line about new goals stands under either. Home leads back
// to the main menu (once; it does not wait for `gameActive`). The screen writes nothing.
#include <memory>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "texts/texts.h"

namespace game {

class AchievementsScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.achievements";

    AchievementsScene();  // reads the checks and level records

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // ---- for tests and tools
    bool goalReached() const;
    const engine::TextRef& goalText() const { return goal_; }
    const engine::TextRef& completedText() const { return completed_; }
    const engine::TextRef& newGoalsText() const { return newGoals_; }
    const engine::ObjectRef& panel() const { return panel_; }
    const engine::ButtonRef& homeButton() const { return home_; }
    bool leaving() const { return leaving_; }

private:
    data::Record checks_, level_;
    std::shared_ptr<const texts::TextTable> texts_;
    bool leaving_ = false;
    engine::ObjectRef panel_;
    engine::TextRef goal_, completed_, newGoals_;
    engine::ButtonRef home_;
};

}  // namespace game
