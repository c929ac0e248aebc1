/*
 * Shows modal alerts built from the engine's own shapes and buttons, and opens web links in the
 * desktop's browser. An alert is an ordinary group on the overlay layer, known by its name, that
 * removes itself when a button is released and then reports the button's number. Links are checked
 * first and then go to a launcher, which can be replaced, or else to a separate process.
 */
#include "engine/dialogs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/widgets.h"

extern char** environ;

namespace engine::dialogs {
namespace {
constexpr double kPanelWidth = 560;
constexpr double kPadding = 28;
constexpr double kButtonHeight = 56;

// While this is empty, openUrl starts the process itself.
Launcher g_launcher;

// Needs at least the program's name in argv. The program is looked up in PATH and gets its
// arguments as they are, with no shell in between. True means that it started, not that it
// succeeded.
bool spawnDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reap the opener when it ends, without holding up the frame loop.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
}  // namespace

GroupRef showAlert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, std::function<void(int)> onAnswer) {
    Engine& engine = Engine::get();
    const ScreenMetrics& s = engine.screen();
    auto alert = newGroup(&engine.overlayLayer());
    // openAlerts counts by this name.
    alert->name = "alert";

    // The dimmed screen: every touch stops here while the alert is open.
    auto dim = newRect(alert.get(), s.acw, s.ach);
    dim->anchorX = dim->anchorY = 0;
    dim->setPosition(s.left, s.top);
    dim->fill = {0, 0, 0, 0.45f};
    // Returning true marks the touch as handled, so it goes no further.
    dim->onTouch = [](const TouchEvent&) { return true; };

    const double inner = kPanelWidth - 2 * kPadding;
    auto panel = newRoundedRect(alert.get(), kPanelWidth, 1, 14);  // sized once the texts are
    panel->fill = {0.96f, 0.96f, 0.96f, 1};
    auto titleText =
        newText(alert.get(), title, "default-bold", 30, {0.1f, 0.1f, 0.1f, 1}, inner, TextAlign::Center);
    auto messageText = newText(alert.get(), message, "", 24, {0.2f, 0.2f, 0.2f, 1}, inner, TextAlign::Center);
    // An empty text takes no room, whatever height its object reports, and an empty title drops
    // the gap below it as well.
    const double titleH = title.empty() ? 0 : titleText->height();
    const double titleGap = titleH > 0 ? 12 : 0;
    const double messageH = message.empty() ? 0 : messageText->height();
    // With a title 36 high and a message 60 high: 28 + 36 + 12 + 60 + 28 + 56 + 28 = 248.
    const double panelH = kPadding + titleH + titleGap + messageH + kPadding + kButtonHeight + kPadding;
    const double top = s.cy - panelH / 2;
    panel->setSize(kPanelWidth, panelH);
    panel->setPosition(s.cx, s.cy);
    titleText->setPosition(s.cx, top + kPadding + titleH / 2);
    messageText->setPosition(s.cx, top + kPadding + titleH + titleGap + messageH / 2);

    // At least 1, so that the width below is not divided by zero when there are no buttons.
    const std::size_t n = std::max<std::size_t>(1, buttons.size());
    const double gap = 16;
    // The inner width is 504. Two buttons could be 244 wide and are held to 220; three share it at
    // about 157 each.
    const double bw = std::min(220.0, (inner - gap * static_cast<double>(n - 1)) / static_cast<double>(n));
    const double rowW = bw * static_cast<double>(n) + gap * static_cast<double>(n - 1);
    const double by = top + panelH - kPadding - kButtonHeight / 2;
    auto answer = std::make_shared<std::function<void(int)>>(std::move(onAnswer));
    // The alert holds its buttons and they hold their handlers; a strong reference here would
    // close the circle and keep the alert in memory.
    WeakObject weakAlert = alert;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ButtonOptions o;
        o.id = "alert.button" + std::to_string(i + 1);
        o.width = bw;
        o.height = kButtonHeight;
        o.cornerRadius = 10;
        o.fillDefault = {0.2f, 0.45f, 0.85f, 1};
        o.fillOver = {0.13f, 0.32f, 0.65f, 1};
        o.label = buttons[i];
        o.fontSize = 24;
        o.labelColorDefault = {1, 1, 1, 1};
        o.labelColorOver = {1, 1, 1, 0.7f};
        // Answers count from 1, in the order of `buttons`.
        const int index = static_cast<int>(i + 1);
        o.onRelease = [answer, weakAlert, index](const TouchEvent&) {
            auto a = weakAlert.lock();
            // An alert already closed ignores further releases, so it answers at most once.
            if (!a || a->removed()) return;
            a->removeSelf();  // closed first: the answer may open another alert
            if (*answer) (*answer)(index);
        };
        auto b = newButton(alert.get(), std::move(o));
        b->name = b->id;
        // The row is centred on the screen: two buttons of 220 with a gap of 16 sit 118 to the
        // left and right of the middle.
        b->setPosition(s.cx - rowW / 2 + bw / 2 + static_cast<double>(i) * (bw + gap), by);
    }
    // Without buttons the alert stays up until the caller removes the returned group.
    return alert;
}

std::size_t openAlerts() {
    if (!Engine::exists()) return 0;
    const auto& kids = Engine::get().overlayLayer().children();
    return static_cast<std::size_t>(std::count_if(
        kids.begin(), kids.end(), [](const ObjectRef& o) { return o->name == "alert" && !o->removed(); }));
}

void requestExit() {
    if (Engine::exists()) Engine::get().requestQuit();
}

bool isWebLink(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::size_t rest = 0;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/' || url.size() > 2048) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // Spaces and control characters are refused; bytes above 0x7f pass.
        return u <= 0x20 || u == 0x7f;
    });
}

bool openUrl(const std::string& url) {
    if (!isWebLink(url)) {
        log("not opening a link that is not http or https");
        return false;
    }
    std::vector<std::string> argv{"xdg-open", url};
    bool started = g_launcher ? g_launcher(argv) : spawnDetached(argv);
    if (!started) log("the link opener could not be started");
    return started;
}

// An empty launcher brings back the separate process.
void setLauncher(Launcher launcher) { g_launcher = std::move(launcher); }

}  // namespace engine::dialogs
