#pragma once
// `scenes.menu`: the main menu, the hub of the game. A small forest set under the logo (with its
// radial streak): the chosen hero runs in from beyond the left edge and stops beside the start
// button, a hand pulses at the start button, the wheel button pulses, two coins spin in a corner
// and six still heroes stand on the heroes card. The buttons lead to level select, achievements,
// the hero screen, the chosen hero's wardrobe shop, settings, the two-hourly wheel and the
// sibling game's store page. The menu writes no save record.
//
// Buttons act on release while `gameActive` is true; each accepted tap clicks first. Start,
// achievements, heroes, looks and wheel lead away only once per visit (the leave flag); settings
// and the sibling game do not look at it. A screen that is not in the game yet is not left for:
// the tap clicks, logs and leaves the menu as it was.
//
// Also here: the pieces the other menu screens share (floor strip, home button, sound switches,
// the pulsing hand).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/sprite.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "modules/avatarglue.h"
#include "modules/radialstreak.h"
#include "texts/texts.h"

namespace game {

namespace menus {
inline constexpr int64_t kFadeMs = 200;
inline constexpr int64_t kWheelFadeMs = 100;
inline constexpr double kHomeSize = 80;
inline constexpr double kGroundAboveBottom = 128;

// The floor strip: two floor tiles side by side meeting at cx along the bottom edge.
void addFloorStrip(engine::Group& parent);
// The 80 × 80 home button (images of the menu screens) centred at (x, y).
engine::ButtonRef newHomeButton(engine::Group& parent, const std::string& id, double x, double y,
                                engine::ButtonHandler onRelease);
// The click, when the audio module is there.
void click();
// Asks for a scene change; false (and a log line) when no such scene is in the game yet.
bool leaveFor(const std::string& scene, int64_t fadeMs);
// The wardrobe shop of hero 1-6 ("scenes.itemsbrek" ...); "" for any other number.
std::string shopFor(int hero);
}  // namespace menus

class MenuScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.menu";
    static constexpr double kStep = 4;      // run-in points per tick
    static constexpr int64_t kTickMs = 10;  // the run-in tick
    static constexpr int64_t kHandEveryMs = 2500;
    static constexpr int64_t kWheelEveryMs = 3000;
    static constexpr double kStopBeforeStart = 60;  // the hero stops this far left of start

    MenuScene();  // reads the checks and game records, loads the layer builders

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // ---- for tests and tools
    const Avatar& runner() const { return runner_; }
    const std::vector<Avatar>& previews() const { return previews_; }
    double legsOffset() const { return legsOffset_; }
    double footOffset() const { return footOffset_; }
    bool leaving() const { return leaving_; }
    int chosenHero() const { return hero_; }
    engine::ButtonRef button(const std::string& id) const;
    const std::shared_ptr<RadialStreak>& streak() const { return streak_; }
    engine::ObjectRef hand() const { return hand_; }

private:
    void makeHeroRunStop();
    void pulseWheel();
    // The start, achievements, heroes, looks, wheel and level editor buttons.
    void leaveOnce(const std::string& scene, int64_t fadeMs);
    engine::ButtonRef addButton(const std::string& id, double w, double h, const std::string& image,
                                const std::string& label, double size, double x, double y, double labelY,
                                std::function<void()> action);

    data::Record checks_, game_;
    std::shared_ptr<const texts::TextTable> texts_;
    int hero_ = 1;
    bool leaving_ = false;
    double legsOffset_ = 5, footOffset_ = 25;

    std::shared_ptr<RadialStreak> streak_;
    std::vector<engine::ButtonRef> buttons_;
    std::vector<Avatar> previews_;
    Avatar runner_;
    AvatarGlue glue_;
    engine::ObjectRef hand_;
    engine::TimerHandle handTimer_, wheelTimer_;
    engine::TimerHandle runInTimer_;  // the running hero's kTickMs step until it stands
};

}  // namespace game
