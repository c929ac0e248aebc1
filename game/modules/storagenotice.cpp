#include "modules/storagenotice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/scenes.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/transitions.h"
#include "engine/widgets.h"
#include "libraries/fonts.h"
#include "texts/texts.h"

namespace game::storagenotice {
namespace {

constexpr double kMaxWidth = 760;
constexpr double kEdge = 12;  // from the screen's edge
constexpr double kClear = 6;  // kept between the notice and what it must not cover
constexpr double kStep = 10;  // between the places tried
constexpr int kRecheckFrames = 15;  // how often a shown notice looks whether something came under it

// The notice's sizes, tried in this order at each place: the texts wrap to the width, and the
// small face is for screens whose edges are crowded (the boss fight).
struct Style {
    double maxWidth, titleSize, reasonSize, padding, gap;
};
constexpr Style kStyles[] = {
    {kMaxWidth, 26, 20, 16, 6}, {620, 26, 20, 16, 6}, {520, 26, 20, 16, 6}, {440, 26, 20, 16, 6},
    {kMaxWidth, 20, 16, 8, 3},  {620, 20, 16, 8, 3},  {520, 20, 16, 8, 3},
    {kMaxWidth, 18, 14, 6, 2},  {620, 18, 14, 6, 2},  {520, 18, 14, 6, 2}, {440, 18, 14, 6, 2},
};

// Lets every touch through to what lies beneath.
class TouchlessGroup : public engine::HitGroup {
public:
    bool acceptsPoint(engine::Vec2) const override { return false; }
};

int languageChosen() {
    return static_cast<int>(
        data::wholeField(data::RecordId::checks, data::read(data::RecordId::checks), "languagechosen"));
}

// ---- what the notice must not cover

double overlapArea(const engine::Bounds& a, const engine::Bounds& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// An area such as the run's unseen jump area (the lower two thirds of the screen) or a backdrop:
// covering part of it hides nothing the player needs.
bool isArea(const engine::Bounds& b, const engine::ScreenMetrics& s) {
    return b.width() * b.height() > s.acw * s.ach / 4;
}

bool takesTouch(const engine::DisplayObject& obj) {
    return static_cast<bool>(obj.onTouch) || dynamic_cast<const engine::Button*>(&obj) != nullptr;
}

// A still picture (a heart, a coin icon); the animated figures (the hero, a boss) are play.
bool isPicture(const engine::DisplayObject& obj) { return dynamic_cast<const engine::Image*>(&obj) != nullptr; }

// The controls (buttons and whatever takes a touch), every text (counts, titles, labels), and
// the HUD: the pictures in a group that holds a control, below a screen's or a layer's top (the
// hearts and the coin icon beside the pause button). What is faded out entirely is not seen and
// takes no touch, so it does not count, unless it is fading in (the HUD, after the notice may
// have been placed) and `seenOnly` is not asked.
// Each with how much covering it weighs: a control or a piece of the HUD far more than a title.
struct Keep {
    engine::Bounds box;
    double weight;
};
constexpr double kControlWeight = 10, kTextWeight = 1;

struct Walk {
    const engine::DisplayObject* skip;
    bool seenOnly;
    const engine::ScreenMetrics& screen;
    std::vector<Keep>& out;
};

void collectKeepClear(const Walk& w, const engine::DisplayObject& obj, bool nested, bool inHud, float alpha) {
    if (&obj == w.skip || obj.removed() || !obj.isVisible) return;
    alpha *= obj.alpha;
    if (alpha <= 0) {
        if (w.seenOnly || !engine::Engine::get().transitions().fadesIn(obj)) return;
        alpha = 1;  // shown soon: what it holds counts as shown
    }
    const bool control = takesTouch(obj);
    const bool text = dynamic_cast<const engine::Text*>(&obj) != nullptr;
    if (control || text || (inHud && isPicture(obj))) {
        const engine::Bounds b = engine::contentBox(obj);
        if (!isArea(b, w.screen)) w.out.push_back({b, control || inHud ? kControlWeight : kTextWeight});
    }
    // A button's label and pictures lie inside its box.
    if (!obj.isGroup() || dynamic_cast<const engine::Button*>(&obj)) return;
    const auto& kids = static_cast<const engine::Group&>(obj).children();
    const bool holdsControl = nested && std::any_of(kids.begin(), kids.end(), [](const engine::ObjectRef& k) {
                                  return k && !k->removed() && takesTouch(*k);
                              });
    for (const engine::ObjectRef& k : kids)
        if (k) collectKeepClear(w, *k, true, holdsControl || inHud, alpha);
}

std::vector<Keep> keepClear(const engine::DisplayObject* notice, bool seenOnly) {
    engine::Engine& eng = engine::Engine::get();
    std::vector<Keep> out;
    const Walk w{notice, seenOnly, eng.screen(), out};
    // The screen's own tree, what lies below and above the scenes (the play field of a run or a
    // boss fight is above them), and the overlay.
    if (auto scene = eng.scenes().current()) collectKeepClear(w, scene->view(), false, false, 1);
    for (engine::Group* layer : {&eng.belowLayer(), &eng.aboveLayer(), &eng.overlayLayer()})
        collectKeepClear(w, *layer, false, false, 1);
    return out;
}

// How much of what must stay clear a box would cover.
double covered(const engine::Bounds& box, const std::vector<Keep>& clear) {
    const engine::Bounds grown{box.left - kClear, box.top - kClear, box.right + kClear, box.bottom + kClear};
    double area = 0;
    for (const Keep& k : clear) area += k.weight * overlapArea(grown, k.box);
    return area;
}

// ---- the notice itself

struct Built {
    engine::GroupRef group;  // centred on its origin
    double width = 0, height = 0;
};

// The panel and its two texts in a style, centred on the group's origin.
Built build(data::StorageProblem problem, int language, const Style& style) {
    engine::Engine& eng = engine::Engine::get();
    auto texts = texts::pickTable(eng.modules(), language);
    const std::string titleText = texts->text("storagetitle");
    const std::string reasonText = texts->text(reasonKey(problem));

    auto notice = std::make_shared<TouchlessGroup>();
    notice->name = kName;
    // As wide as the longer line needs, up to the style's width; the texts wrap beyond it.
    double natural = 0;
    for (const auto& [text, size] :
         {std::pair{titleText, style.titleSize}, std::pair{reasonText, style.reasonSize}}) {
        auto probe = engine::newText(notice.get(), text, fonts::kBoldItalic, size, {1, 1, 1, 1});
        natural = std::max(natural, probe->width());
        probe->removeSelf();
    }
    const double width = std::min(style.maxWidth, std::ceil(natural) + 2 * style.padding + 8);
    const double inner = width - 2 * style.padding;

    auto panel = engine::newRoundedRect(notice.get(), width, 1, 12);  // sized once the texts are
    panel->fill = engine::rgb255(30, 30, 40);
    panel->stroke = engine::rgb255(255, 196, 0);
    panel->strokeWidth = 3;
    auto title = engine::newText(notice.get(), titleText, fonts::kBoldItalic, style.titleSize,
                                 engine::rgb255(255, 196, 0), inner, engine::TextAlign::Center);
    title->name = "storageNoticeTitle";
    auto reason = engine::newText(notice.get(), reasonText, fonts::kBoldItalic, style.reasonSize, {1, 1, 1, 1},
                                  inner, engine::TextAlign::Center);
    reason->name = "storageNoticeReason";

    const double height = style.padding + title->height() + style.gap + reason->height() + style.padding;
    const double top = -height / 2;
    panel->setSize(width, height);
    panel->setPosition(0, 0);
    title->setPosition(0, top + style.padding + title->height() / 2);
    reason->setPosition(0, top + style.padding + title->height() + style.gap + reason->height() / 2);
    return {notice, width, height};
}

struct Place {
    const Style* style = &kStyles[0];
    double x = 0, y = 0;
    double covers = 0;
};

// The place where the notice covers no control, text or HUD: nearest the top edge, then the
// bottom edge, a sixth of the screen deep at most; at each depth the largest style first, then
// nearest the centre. Where every such place covers something, the one that covers least, a
// control or the HUD weighing far more than a title.
Place choosePlace(data::StorageProblem problem, int language, const engine::DisplayObject* replacing) {
    const engine::ScreenMetrics& s = engine::Engine::get().screen();
    const std::vector<Keep> clear = keepClear(replacing, false);
    struct Size {
        const Style* style;
        double w, h;
    };
    // Each style's size, measured once (a placement happens at every new screen).
    static std::map<std::tuple<data::StorageProblem, int, const Style*>, std::pair<double, double>> measured;
    std::vector<Size> sizes;
    for (const Style& style : kStyles) {
        if (style.maxWidth > s.acw - 2 * kEdge && &style != &kStyles[0]) continue;
        auto [it, fresh] = measured.try_emplace({problem, language, &style});
        if (fresh) {
            const Built probe = build(problem, language, style);
            it->second = {probe.width, probe.height};
        }
        sizes.push_back({&style, std::min(it->second.first, s.acw - 2 * kEdge), it->second.second});
    }

    Place best;
    bool any = false;
    for (double depth = 0; depth <= s.ach / 6; depth += kStep) {
        for (int band = 0; band < 2; ++band) {
            for (const Size& size : sizes) {
                const double w = size.w, h = size.h;
                const double lowest = s.left + kEdge + w / 2, highest = s.right - kEdge - w / 2;
                const double y = band == 0 ? s.top + kEdge + h / 2 + depth : s.bottom - kEdge - h / 2 - depth;
                for (double step = 0; s.cx - step >= lowest || s.cx + step <= highest; step += kStep) {
                    for (double x : {s.cx - step, s.cx + step}) {
                        if (x < lowest || x > highest) continue;
                        const double c = covered({x - w / 2, y - h / 2, x + w / 2, y + h / 2}, clear);
                        if (!any || c < best.covers) {
                            best = {size.style, x, y, c};
                            any = true;
                        }
                        if (c == 0) return best;
                        if (step == 0) break;
                    }
                }
            }
        }
    }
    return best;
}

// How much the notice, where it is, covers of what is seen now.
double coveredNow(const engine::Group& notice) {
    return covered(engine::contentBox(notice), keepClear(&notice, true));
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

engine::GroupRef show(data::StorageProblem problem, const engine::DisplayObject* replacing) {
    const int language = languageChosen();
    const Place place = choosePlace(problem, language, replacing);
    Built built = build(problem, language, *place.style);
    engine::Engine::get().overlayLayer().insert(built.group);
    built.group->setPosition(place.x, place.y);
    return built.group;
}

engine::GroupRef show(data::StorageProblem problem) { return show(problem, nullptr); }

void watch() {
    struct State {
        bool told = false;
        data::StorageProblem problem = data::StorageProblem::none;
        engine::GroupRef notice;
        int64_t shownAt = 0;
        int language = 0;           // the notice's language
        std::string scene;          // the screen it was placed over
        double covers = 0;          // how much it covered there
        int64_t listener = 0;
    };
    auto state = std::make_shared<State>();
    engine::Engine& eng = engine::Engine::get();
    auto showNow = [state](int64_t frame) {
        engine::GroupRef old = std::move(state->notice);
        state->notice = show(state->problem, old.get());
        if (old && !old->removed()) old->removeSelf();
        state->notice->alpha = 1;
        state->shownAt = frame;
        state->language = languageChosen();
        state->scene = engine::Engine::get().scenes().currentName();
        state->covers = coveredNow(*state->notice);
    };
    // Frames, not transitions: a scene change cancels every transition, and the notice must
    // outlast the screen it appeared over.
    state->listener = eng.addFrameListener([state, showNow](const engine::FrameEvent& e) {
        if (!state->told) {
            const data::StorageProblem problem = data::takeStorageProblem();
            if (problem == data::StorageProblem::none) return;
            state->told = true;
            state->problem = problem;
            showNow(e.frame);
            return;
        }
        const int64_t age = e.frame - state->shownAt;
        if (age < kShownFrames + kFadeFrames) {
            // A language chosen while it shows (kept in memory when it cannot be stored): told
            // again, in that language, for the whole time.
            if (languageChosen() != state->language) return showNow(e.frame);
            // Another screen, or something of this one come under it: placed again, its time
            // running on.
            if (engine::Engine::get().scenes().currentName() != state->scene ||
                (age % kRecheckFrames == 0 && coveredNow(*state->notice) > state->covers)) {
                const int64_t shownAt = state->shownAt;
                const float alpha = state->notice->alpha;
                showNow(e.frame);
                state->shownAt = shownAt;
                state->notice->alpha = alpha;
            }
        }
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
