// Zinnoa Run: the executable. For now it starts the engine with a simple screen (a title, a
// shape and a button); the game's own start-up takes this place later.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/cli.h"
#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scenes.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/widgets.h"

namespace {

// The first screen: a title, a shape, and a button that counts its presses.
class StartScene : public engine::Scene {
public:
    void create(const engine::SceneEvent&) override {
        engine::Engine& e = engine::Engine::get();
        const engine::ScreenMetrics& s = e.screen();
        engine::Group& v = view();

        auto sky = engine::newRect(&v, s.acw, s.ach);
        sky->anchorX = sky->anchorY = 0;
        sky->setPosition(s.left, s.top);
        sky->fill = engine::rgb255(120, 190, 235);

        auto title = engine::newText(&v, "Zinnoa Run", "default-bold", 72, {1, 1, 1, 1});
        title->name = "title";
        title->setPosition(s.cx, 150);

        auto sun = engine::newCircle(&v, 60);
        sun->name = "sun";
        sun->fill = engine::rgb255(255, 210, 60);
        sun->setPosition(s.cx, 300);

        engine::ButtonOptions o;
        o.id = "start";
        o.width = 250;
        o.height = 77;
        o.cornerRadius = 16;
        o.fillDefault = engine::rgb255(70, 170, 80);
        o.fillOver = engine::rgb255(50, 130, 60);
        o.strokeDefault = o.strokeOver = engine::rgb255(30, 90, 40);
        o.strokeWidth = 4;
        o.label = "Start";
        o.fontSize = 34;
        o.labelColorDefault = {1, 1, 1, 1};
        o.labelColorOver = {1, 1, 1, 0.6f};
        o.onRelease = [this](const engine::TouchEvent&) {
            ++presses_;
            button_->setLabel("Start (" + std::to_string(presses_) + ")");
        };
        button_ = engine::newButton(&v, std::move(o));
        button_->name = "startButton";
        button_->setPosition(s.cx, 470);
    }

private:
    engine::ButtonRef button_;
    int presses_ = 0;
};

int run(const engine::cli::RunOptions& opts) {
    engine::Engine::Options eo = engine::cli::engineOptions(opts);
#ifdef ZINNOA_RES_DIR
    eo.resourceDir = ZINNOA_RES_DIR;
#endif
    engine::Engine e(eo);

    // The back key opens the exit dialog on every release; everything but volume-down goes no
    // further.
    e.input().addKeyListener([](const engine::KeyEvent& k) {
        if (k.keyName == "back" && k.phase == "up") {
            engine::dialogs::showAlert("Exit", "Really?", {"Yes", "No"}, [](int button) {
                if (button == 1) engine::dialogs::requestExit();
            });
        }
        return !((k.keyName == "volumeUp" || k.keyName == "volumeDown") && k.phase == "down");
    });

    e.scenes().define<StartScene>("scenes.start");
    e.scenes().gotoScene("scenes.start");

    engine::cli::Script script(e, opts);
    int status = e.run(opts.frames);
    return script.failedScreenshots() > 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "zinnoa-run";
    engine::cli::ParseResult parsed = engine::cli::parse(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     engine::cli::usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::cli::usage(program).c_str(), stdout);
        return 0;
    }
    try {
        return run(parsed.options);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), ex.what());
        return 1;
    }
}
