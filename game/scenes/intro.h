#pragma once
// `scenes.intro`: the story intro that every start shows once, after the difficulty screen. The
// six heroes run side by side in place while a forest scrolls behind them and a speech bubble
// passes six lines of dialogue from hero to hero (about 34 s); then the logo fades in, and two
// seconds later the daily wheel follows. The skip button goes there at once. The daily wheel
// decides for itself whether a day has passed; were it missing, the menu follows instead.
//
// Loading the intro publishes the audio module in `audiomodule` for every later screen. When it
// has appeared it removes the last piece of the splash (`splashMainPic2`) and starts the menu
// music; when it leaves it ends the top builder's intro mode for good (`introison` false,
// `introheronumber` 0) and drops the three layer builders, so later screens build the chosen
// hero in the outfit saved for it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "modules/avatarglue.h"
#include "texts/texts.h"

namespace game {

class IntroScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.intro";
    static constexpr const char* kNext = "scenes.fortunewheelintro";
    static constexpr const char* kFallback = "scenes.menu";
    static constexpr int64_t kFadeMs = 200;
    static constexpr double kScrollStep = -4;  // the scenery's scroll per tick, times a strip's factor
    static constexpr double kLogoW = 300, kLogoH = 153;  // the logo's size on the screen
    // The scenery's strips, back to front.
    enum StripIndex : std::size_t {
        kGround,
        kFarBackdrop,
        kNearBackdrop,
        kCeiling,
        kTree,
        kGrass,
        kStripCount
    };
    static constexpr int64_t kLineFadeMs = 1000;
    static constexpr int64_t kLeaveAfterLogoMs = 2000;
    // Who speaks line 1 to 6.
    static constexpr std::array<int, 6> kSpeakers = {4, 3, 5, 6, 2, 1};
    // The seven machine sheets built at load (never shown).
    static constexpr std::array<const char*, 7> kMachineSheets = {
        "tubegreen", "tubeblue", "gearone", "geartwo", "computer", "monitor", "termo"};

    IntroScene();

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // The scroll tick.
    void moveAllIntro();
    // The dialogue steps: line k (2-6) takes over from line k - 1; then the logo; then leaving.
    void showText(int k);
    void showTheTitle();
    void hideallStory();

    // ---- for tests and tools
    // The avatars in the order they were built (hero 1 first).
    const std::vector<Avatar>& avatars() const { return avatars_; }
    // The hero each avatar was built as (from its top layer's table).
    const std::vector<int>& builtHeroes() const { return builtHeroes_; }
    const engine::ObjectRef& bubble() const { return bubble_; }
    const std::vector<engine::TextRef>& lines() const { return lines_; }
    const engine::ObjectRef& logo() const { return logo_; }
    const engine::ButtonRef& skipButton() const { return skip_; }
    bool leaving() const { return leaving_; }
    int machineSheetsBuilt() const { return static_cast<int>(machines_.size()); }
    engine::TimerHandle leaveTimer() const { return leaveTimer_; }
    // A strip's tiles and the scenery's 1 ms scroll tick.
    const std::vector<engine::ObjectRef>& strip(StripIndex s) const { return strips_[s]; }
    const engine::TimerHandle& scrollTimer() const { return scrollTimer_; }
    // The bubble's centre for a speaker (1-6), and whether it is mirrored there.
    engine::Vec2 bubbleSpot(int speaker) const;

private:
    void leave();
    void putLineOnBubble(int line);

    data::Record checks_;
    std::shared_ptr<const texts::TextTable> texts_;
    std::vector<std::pair<engine::SheetRef, std::vector<engine::SequenceData>>> machines_;

    engine::GroupRef scenery_;
    std::array<std::vector<engine::ObjectRef>, kStripCount> strips_;
    engine::TimerHandle scrollTimer_;
    std::vector<Avatar> avatars_;
    std::vector<int> builtHeroes_;
    std::array<std::unique_ptr<AvatarGlue>, 6> glue_;
    engine::ObjectRef bubble_, logo_;
    std::vector<engine::TextRef> lines_;
    engine::ButtonRef skip_;
    engine::TimerHandle leaveTimer_;
    double heroWidth_ = 284, headW_ = 284, headH_ = 236;
    bool leaving_ = false;
};

}  // namespace game
