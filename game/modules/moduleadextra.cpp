/*
 * Shows a promotional box with a countdown, an icon that opens a store link and a close button.
 * showCountdownBox builds the box and starts a one-second timer; its last tick and the close
 * button both end in closeBox. A tap on the icon goes to openLink, which looks the link up again
 * each time and hands it to opener_.
 */
#include "modules/moduleadextra.h"

#include <SDL.h>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/services/gameservices.h"
#include "engine/shapes.h"
#include "engine/widgets.h"
#include "libraries/fonts.h"

#ifndef ZINNOA_SIBLING_GAME_LINK
#define ZINNOA_SIBLING_GAME_LINK ""
#endif

namespace game {
namespace {

int language(const data::Record& checks) {
    return static_cast<int>(data::wholeField(data::RecordId::checks, checks, "languagechosen"));
}

void openInBrowser(const std::string& link) {
    // SDL_OpenURL returns 0 on success; a failure is logged and the game carries on.
    if (SDL_OpenURL(link.c_str()) != 0) engine::log("adextra: the store page could not be opened");
}

}  // namespace

std::string siblingGameLink() {
    return engine::services::setting("ZINNOA_SIBLING_GAME_LINK", ZINNOA_SIBLING_GAME_LINK);
}

// The language comes from checks_, so checks_ must be declared before texts_ in the class.
ModuleAdExtra::ModuleAdExtra()
    : checks_(data::read(data::RecordId::checks)),
      texts_(texts::pickTable(engine::Engine::get().modules(), language(checks_))),
      opener_(openInBrowser) {}

ModuleAdExtra::~ModuleAdExtra() {
    // The tick handler captures this module, so it must not fire once the module is gone.
    timer_.cancel();
    if (isOpen()) box_->removeSelf();  // its handlers name this module
}

// The box can be removed while box_ still holds it, so both are checked.
bool ModuleAdExtra::isOpen() const { return box_ && !box_->removed(); }

void ModuleAdExtra::showCountdownBox(int seconds) {
    // A call while the box is showing changes nothing; the running countdown goes on.
    if (isOpen()) return;
    engine::Engine& engine = engine::Engine::get();
    // 0 or a negative count becomes 1, so the timer has at least one tick to close the box.
    seconds_ = seconds < 1 ? 1 : seconds;
    box_ = engine::newGroup(&engine.aboveLayer());
    box_->setPosition(engine.screen().cx, engine.screen().cy);
    box_->name = "promoBox";

    auto frame = engine::newRoundedRect(box_.get(), 260, 200, 10);
    frame->fill = engine::rgb255(30, 30, 40, 0.9f);
    frame->stroke = engine::rgb255(255, 255, 255);
    frame->strokeWidth = 4;

    auto icon = engine::newImageRect(box_.get(), "graphics/menugfx/zinnoask.png", 70, 66);
    icon->setPosition(0, -30);
    icon->name = "promoIcon";
    icon->onTouch = [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) openLink();
        return true;
    };

    count_ = engine::newText(box_.get(), std::to_string(seconds_), fonts::kPixel, 24);
    count_->setPosition(0, 50);
    count_->name = "promoCountdown";

    engine::ButtonOptions co;
    co.id = "promoClose";
    co.width = 44;
    co.height = 38;
    co.defaultFile = "graphics/menugfx/close.png";
    co.overFile = "graphics/menugfx/closef.png";
    co.onRelease = [this](const engine::TouchEvent&) { closeBox(); };
    auto close = engine::newButton(box_.get(), co);
    close->setPosition(110, -80);
    close->name = "promoClose";

    engine::TimerOptions options;
    options.iterations = seconds_;
    options.target = box_;
    timer_ = engine.timers().start(
        1000,
        [this](const engine::TimerEvent&) {
            // Started at 3, the box shows 3, then 2 and 1, and closes on the third tick, which is
            // also the timer's last iteration.
            if (--seconds_ <= 0) {
                closeBox();
                return;
            }
            count_->setText(std::to_string(seconds_));
        },
        options);
}

void ModuleAdExtra::closeBox() {
    timer_.cancel();
    // Removed now, released later: this may run inside the close button's own handler.
    if (isOpen()) box_->removeSelf();
}

void ModuleAdExtra::openLink() {
    const std::string link = siblingGameLink();
    // Finding the prefix at position 0 means the link starts with it; an empty link or another
    // scheme is logged and not opened.
    if (link.rfind("https://", 0) != 0) {
        engine::log("adextra: no https store page is configured");
        return;
    }
    if (opener_) opener_(link);
}

}  // namespace game
