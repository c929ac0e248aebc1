#include "libraries/textfit.h"

#include <algorithm>

namespace game::textfit {

bool holdIn(engine::Text& text, const engine::ObjectRef& holder) {
    if (!holder) return false;
    text.holder = holder;
    // The room is twice the shorter way from the text's centre to each side of the area, so a
    // text that is not centred on its holder still fits on both sides. It is measured in content
    // units and turned into the text's own units by the text's scale on screen.
    const engine::Bounds area = engine::contentBounds(*holder);
    const engine::Bounds box = engine::contentBox(text);
    const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const double scaleX = text.width() > 0 ? box.width() / text.width() : 1;
    const double scaleY = text.height() > 0 ? box.height() / text.height() : 1;
    const double roomW = 2 * std::min(cx - area.left, area.right - cx) / (scaleX > 0 ? scaleX : 1);
    const double roomH = 2 * std::min(cy - area.top, area.bottom - cy) / (scaleY > 0 ? scaleY : 1);
    if (roomW <= 0 || roomH <= 0) return false;
    return text.shrinkToFit(text.wrapWidth() > 0 ? 0 : roomW, roomH);
}

void outline(engine::Text& text) {
    const engine::Color& c = text.color;
    const bool light = c.r + c.g + c.b > 1.5f;
    text.outlineColor = light ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
    text.setOutlineWidth(kOutlineWidth);
}

}  // namespace game::textfit
