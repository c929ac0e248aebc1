#include "modules/storagenotice.h"

#include <algorithm>
#include <memory>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "libraries/fonts.h"
#include "texts/texts.h"

namespace game::storagenotice {
namespace {

constexpr double kMaxWidth = 760;
constexpr double kPadding = 16;

// Lets every touch through to what lies beneath.
class TouchlessGroup : public engine::HitGroup {
public:
    bool acceptsPoint(engine::Vec2) const override { return false; }
};

int languageChosen() {
    return static_cast<int>(
        data::wholeField(data::RecordId::checks, data::read(data::RecordId::checks), "languagechosen"));
}

}  // namespace

const char* reasonKey(data::StorageProblem problem) {
    switch (problem) {
        case data::StorageProblem::unreadable: return "storageunreadable";
        case data::StorageProblem::readOnly: return "storagereadonly";
        case data::StorageProblem::full: return "storagefull";
        case data::StorageProblem::other:
        case data::StorageProblem::none: break;
    }
    return "storageother";
}

engine::GroupRef show(data::StorageProblem problem) {
    engine::Engine& eng = engine::Engine::get();
    const engine::ScreenMetrics& s = eng.screen();
    auto texts = texts::pickTable(eng.modules(), languageChosen());

    auto notice = std::make_shared<TouchlessGroup>();
    eng.overlayLayer().insert(notice);
    notice->name = kName;

    const double width = std::min(kMaxWidth, s.acw - 40);
    const double inner = width - 2 * kPadding;
    auto panel = engine::newRoundedRect(notice.get(), width, 1, 12);  // sized once the texts are
    panel->fill = engine::rgb255(30, 30, 40);
    panel->stroke = engine::rgb255(255, 196, 0);
    panel->strokeWidth = 3;
    auto title = engine::newText(notice.get(), texts->text("storagetitle"), fonts::kBoldItalic, 26,
                                 engine::rgb255(255, 196, 0), inner, engine::TextAlign::Center);
    title->name = "storageNoticeTitle";
    auto reason = engine::newText(notice.get(), texts->text(reasonKey(problem)), fonts::kBoldItalic, 20,
                                  {1, 1, 1, 1}, inner, engine::TextAlign::Center);
    reason->name = "storageNoticeReason";

    const double height = kPadding + title->height() + 6 + reason->height() + kPadding;
    const double top = s.top + 12;
    panel->setSize(width, height);
    panel->setPosition(s.cx, top + height / 2);
    title->setPosition(s.cx, top + kPadding + title->height() / 2);
    reason->setPosition(s.cx, top + kPadding + title->height() + 6 + reason->height() / 2);
    return notice;
}

void watch() {
    struct State {
        bool told = false;
        engine::GroupRef notice;
        int64_t shownAt = 0;
        int64_t listener = 0;
    };
    auto state = std::make_shared<State>();
    engine::Engine& eng = engine::Engine::get();
    // Frames, not transitions: a scene change cancels every transition, and the notice must
    // outlast the screen it appeared over.
    state->listener = eng.addFrameListener([state](const engine::FrameEvent& e) {
        if (!state->told) {
            const data::StorageProblem problem = data::takeStorageProblem();
            if (problem == data::StorageProblem::none) return;
            state->told = true;
            state->notice = show(problem);
            state->shownAt = e.frame;
            return;
        }
        const int64_t age = e.frame - state->shownAt;
        if (age <= kShownFrames) return;
        if (age < kShownFrames + kFadeFrames) {
            state->notice->alpha = 1.0f - static_cast<float>(age - kShownFrames) / kFadeFrames;
            return;
        }
        if (!state->notice->removed()) state->notice->removeSelf();
        state->notice.reset();
        engine::Engine::get().removeFrameListener(state->listener);  // told once per start
    });
}

}  // namespace game::storagenotice
