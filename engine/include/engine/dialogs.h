#pragma once
// Native-style dialogs and system services.
//
// An alert is drawn by the engine on the overlay layer, above everything: a dimmed screen that
// takes every touch (nothing below it can be touched while it is open), a panel with the title,
// the message and a row of buttons. It never blocks the frame loop: timers, transitions and the
// scenes go on beneath it. Choosing a button closes the alert and then calls back with the
// button's 1-based index. Every call opens another alert, on top of those already open.
// The alert group is named "alert"; its buttons "alert.button1", "alert.button2", ...
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine::dialogs {

GroupRef showAlert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, std::function<void(int)> onAnswer);
// How many alerts are open now.
std::size_t openAlerts();

// Asks the application to end after the current frame.
void requestExit();

// Opens an http or https link in the system's browser (xdg-open, started directly with the URL
// as its only argument, never through a shell). Anything else is refused with a log line.
// Returns true when the opener was started.
bool openUrl(const std::string& url);
// True for the links openUrl accepts: http:// or https://, a host, and no blanks or control
// characters.
bool isWebLink(const std::string& url);
// Replaces the way the opener is started (tests); nullptr restores xdg-open.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
void setLauncher(Launcher launcher);

}  // namespace engine::dialogs
