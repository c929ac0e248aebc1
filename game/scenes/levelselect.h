#pragma once
// `scenes.levelselect`: the eighteen levels as numbered tiles in a vertical scroll view. Level n
// is open once level n - 1 has been won (n <= `completedlevel` + 1); the others are dimmed and
// do nothing. A tap on an open level stores it as `currentlevel` in the level record and, once
// the record reads back so, starts the run; a hand pulses at the next level to win. Home leads
// back to the main menu. One level or home per visit: later taps only click.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "texts/texts.h"

namespace game {

class LevelSelectScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.levelselect";
    static constexpr const char* kRun = "scenes.game";
    static constexpr float kLockedAlpha = 0.5f;
    static constexpr float kOpenFrom = 0.8f;  // a tile reacts from this alpha up
    static constexpr int64_t kHandEveryMs = 2500;

    LevelSelectScene();  // reads the checks and level records

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // What the release of level tile n does.
    void levelReleased(int n);

    // ---- for tests and tools
    int completedlevel() const { return completed_; }
    const std::vector<engine::ButtonRef>& levelButtons() const { return buttons_; }
    const engine::ScrollViewRef& scrollView() const { return scroll_; }
    const engine::ButtonRef& homeButton() const { return home_; }
    // The hand pointing at the next level to play (none once hidden).
    const engine::ObjectRef& hand() const { return hand_; }
    bool leaving() const { return leaving_; }
    static bool isOpen(int level, int completedlevel) { return level >= 1 && level <= completedlevel + 1; }

private:
    void home();

    data::Record checks_, level_;
    std::shared_ptr<const texts::TextTable> texts_;
    int completed_ = 0;
    bool leaving_ = false;
    engine::ScrollViewRef scroll_;
    std::vector<engine::ButtonRef> buttons_;
    engine::ButtonRef home_;
    engine::ObjectRef hand_;
    engine::TimerHandle handTimer_;  // the hand's pulse
};

}  // namespace game
