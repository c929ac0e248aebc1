#pragma once
// `scenes.gameover`: the lost screen after a lost boss fight (an ordinary run has its own lose
// overlay). It plays its own music track on channel 1, shows a short title and offers three ways
// on: the current level again in the run scene, level select, or the main menu. It clears
// `bossstage` as it loads, so the next run is built in its level's own theme.
//
// Its buttons keep no one-shot flag: a second quick press asks for the same scene again, and the
// scene manager drops a request for the scene being entered, so the scene changes once.
#include <string>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "texts/texts.h"

namespace game {

class GameOverScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.gameover";
    static constexpr const char* kMusic = "audio/music/mistybog.mp3";
    static constexpr const char* kClick = "audio/soundfx/touch1.mp3";

    GameOverScene();
    ~GameOverScene() override;

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // A release of retry ("repeatlevel"), other level ("movetoLevels") or menu ("movetoMenu").
    void buttonReleased(const std::string& id);

    // ---- for tests and tools
    int musicChannel() const { return musicChannel_; }
    engine::TextRef title() const { return title_; }
    engine::ButtonRef button(const std::string& id) const;
    engine::ButtonRef settingsButton() const { return settings_; }

private:
    void openSettings();

    data::Record checks_;
    std::shared_ptr<const texts::TextTable> texts_;
    engine::SoundRef music_, click_;
    int musicChannel_ = 0;
    engine::TextRef title_, memory_;
    engine::ButtonRef retry_, levels_, menu_, settings_;
    engine::TimerHandle memoryTimer_;
};

}  // namespace game
