#pragma once
// `modules.moduleadextra`: a cross-promotion box for the maker's word game: the game's icon, a
// countdown of whole seconds and a close button, in the middle of the screen above every scene.
// A tap on the icon opens the game's store page (a configuration value, ZINNOA_SIBLING_GAME_LINK,
// and only an https link); the box closes by itself when the countdown ends. Nothing shows it yet.
#include <functional>
#include <memory>
#include <string>

#include "data/records.h"
#include "engine/display.h"
#include "engine/modules.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "texts/texts.h"

namespace game {

// The store page of the maker's word game; "" when the build gives none.
std::string siblingGameLink();

class ModuleAdExtra : public engine::Module {
public:
    static constexpr const char* kName = "modules.moduleadextra";

    ModuleAdExtra();  // reads the checks record and picks its text table
    ~ModuleAdExtra() override;

    // Shows the box for `seconds` (at least 1); does nothing while it is open.
    void showCountdownBox(int seconds = 5);
    void closeBox();
    bool isOpen() const;
    int secondsLeft() const { return seconds_; }

    // How a link is opened (the system browser unless a test sets another).
    void setLinkOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

private:
    void openLink();

    data::Record checks_;
    std::shared_ptr<const texts::TextTable> texts_;
    engine::GroupRef box_;
    engine::TextRef count_;
    engine::TimerHandle timer_;
    int seconds_ = 0;
    std::function<void(const std::string&)> opener_;
};

}  // namespace game
