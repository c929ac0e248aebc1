#pragma once
// `scenes.gamewon`: the won screen after a level. As it loads it advances the saved progress: the
// level just won counts as completed and the next one becomes current. It names the level won
// (or, after the last level, congratulates on the whole game) and offers one button: the next
// level in the run scene, or the main menu after the last level.
#include <memory>
#include <string>

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/display.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "texts/texts.h"

namespace game {

class GameWonScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.gamewon";

    GameWonScene();
    ~GameWonScene() override;

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    void nextLevel();

    // ---- for tests and tools
    const data::Record& levelRecord() const { return level_; }
    int levelWon() const {
        return static_cast<int>(data::wholeField(data::RecordId::level, level_, "currentlevel")) - 1;
    }
    bool lastLevelWon() const;
    engine::TextRef title() const { return title_; }
    engine::TextRef completedText() const { return completed_; }
    engine::ButtonRef nextButton() const { return next_; }
    engine::ButtonRef settingsButton() const { return settings_; }
    engine::ObjectRef hand() const { return hand_; }

private:
    void openSettings();

    data::Record level_, checks_;
    std::shared_ptr<const texts::TextTable> texts_;
    bool pressed_ = false;
    engine::TextRef title_, completed_;
    engine::ButtonRef next_, settings_;
    engine::ObjectRef hand_;
    engine::TimerHandle pulseTimer_;
};

}  // namespace game
