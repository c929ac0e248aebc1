// The alert drawn by the engine, the exit request, and opening web links safely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/testing.h"
#include "engine/timers.h"
#include "engine/widgets.h"

using engine::Harness;

namespace {

// Alerts stack, and only the top one takes input. Buttons count from 1 in the order of their
// labels.
TEST(Alert, AnswersWithTheButtonsNumberAndNeverStopsTheGame) {
    Harness h;
    int below = 0, ticks = 0;
    // The area fills the whole 960 by 640 content, so a tap that gets past the alerts is bound to
    // be counted in below.
    auto area = std::make_shared<engine::DisplayObject>();
    area->setSize(960, 640);
    area->setPosition(480, 320);
    area->onTouch = [&](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Began) ++below;
        return true;
    };
    engine::newGroup()->insert(area);
    h->timers().every(1, [&](const engine::TimerEvent&) { ++ticks; });

    std::vector<int> answers;
    // The second callback adds 10 to tell the alerts apart: 12 is button 2 of the later alert, 1
    // is button 1 of the earlier.
    engine::dialogs::showAlert("Exit", "Really?", {"Yes", "No"}, [&](int b) { answers.push_back(b); });
    engine::dialogs::showAlert("Exit", "Really?", {"Yes", "No"}, [&](int b) { answers.push_back(10 + b); });
    EXPECT_EQ(engine::dialogs::openAlerts(), 2u);
    h.tap(20, 20);  // beside the panel: the alert takes it, nothing below does
    EXPECT_EQ(below, 0);

    auto no = h.find("alert.button2");
    ASSERT_TRUE(no);
    auto at = Harness::centreOf(*no);
    h.tap(at.x, at.y);  // the alert on top answers first
    EXPECT_EQ(answers, (std::vector<int>{12}));
    EXPECT_EQ(engine::dialogs::openAlerts(), 1u);
    // The lookup is made afresh because the first alert has closed and its buttons share their
    // names with this one's.
    auto yes = h.find("alert.button1");
    ASSERT_TRUE(yes);
    at = Harness::centreOf(*yes);
    h.tap(at.x, at.y);
    EXPECT_EQ(answers, (std::vector<int>{12, 1}));
    EXPECT_EQ(engine::dialogs::openAlerts(), 0u);
    // Three taps have been made so far, with two ticks during each.
    EXPECT_EQ(ticks, 6);  // the frame loop never waited
    // The same point that was blocked before now reaches the area.
    h.tap(20, 20);
    EXPECT_EQ(below, 1);

    engine::dialogs::requestExit();
    EXPECT_TRUE(h->quitRequested());
}

TEST(OpenUrl, OnlyWebLinksAndTheLinkIsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    engine::dialogs::setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme matches in any letter case, a host must follow it, and a space or line break
    // anywhere refuses the link.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://Example.com", true},
        {"https://example.com/?q=$(reboot)&x=`id`;true", true},  // no shell: passed verbatim
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Without this, a launch from an earlier row would count against the next one.
        launched.clear();
        EXPECT_EQ(engine::dialogs::openUrl(c.url), c.opens) << c.url;
        if (c.opens) {
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}})) << c.url;
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
    // The lambda refers to the local list launched, so it must not stay installed once this test
    // returns.
    engine::dialogs::setLauncher(nullptr);
}

}  // namespace
