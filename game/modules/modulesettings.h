#pragma once
// `modules.modulesettings`: the in-game settings box, a small overlay in the top right corner
// with a title, a Music switch, a Sounds switch and a close button. It lies above whatever
// screen shows (a run, the won or lost screen, a boss fight) until it is closed. The opening
// buttons play their click, clear `gameActive` and call setbox(); closing sets `gameActive` again.
//
// The switches are stored in the checks record (0 on, 1 off): Music pauses or resumes channel 1,
// Sounds sets channels 2 to 8 to volume 0 or 1 (9 to 12 stay as they are). The audio module
// learns each change at once. A switch whose store fails changes nothing (the storage notice
// tells the player).
#include <string>

#include "data/records.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/modules.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/widgets.h"

namespace game {

class ModuleSettings : public engine::Module {
public:
    static constexpr const char* kName = "modules.modulesettings";

    ModuleSettings() = default;
    ~ModuleSettings() override;  // takes an open box down with it: its handlers name this module

    // The title for a `languagechosen` (0 none yet, 1 Greek, 2 English).
    static std::string title(int languagechosen);

    // Builds the box (reading the checks record afresh). Does nothing while a box is open.
    void setbox();
    bool isOpen() const;

    // The three button handlers; each acts on the phase "ended" only.
    void stopMusic(const engine::TouchEvent& e);
    void stopSound(const engine::TouchEvent& e);
    void removesetbox(const engine::TouchEvent& e);

    // The objects of the box last built (removed once it is closed; nullptr before the first),
    // and the box's copy of the checks record.
    engine::RectRef frame() const { return frame_; }
    engine::TextRef titleText() const { return title_; }
    engine::ButtonRef musicButton() const { return music_; }
    engine::ButtonRef soundsButton() const { return sounds_; }
    engine::ButtonRef closeButton() const { return close_; }
    const data::Record& checks() const { return checks_; }

private:
    void click();
    void takeDown();

    data::Record checks_;
    engine::SoundRef click_;
    engine::RectRef frame_;
    engine::TextRef title_;
    engine::ButtonRef music_, sounds_, close_;
};

}  // namespace game
