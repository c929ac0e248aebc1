#pragma once
// Texts that read on any background and fit in what holds them.
//
// A holder picture has a content area: the part of it a text may fill (a banner between its
// stars, a bubble inside its outline and above its tail). The areas of the pictures that hold
// texts are named here, as margins of the picture's box, measured on the art. holdIn() ties a
// text to its holder and makes the text's font smaller, when it must be, so that its box stays
// inside that area around the point where the text stands. Wording and colours never change.
#include "engine/display.h"
#include "engine/text.h"

namespace game::textfit {

inline constexpr engine::Insets kBanner{.left = 0.175, .top = 0.14, .right = 0.175, .bottom = 0.26};
inline constexpr engine::Insets kBubble{.left = 0.035, .top = 0.035, .right = 0.035, .bottom = 0.23};
inline constexpr engine::Insets kRibbon{.left = 0.12, .top = 0.07, .right = 0.12, .bottom = 0.35};
inline constexpr engine::Insets kWindow{.left = 0.035, .top = 0.07, .right = 0.035, .bottom = 0.07};
inline constexpr engine::Insets kTable{.left = 0.02, .top = 0.02, .right = 0.02, .bottom = 0.02};

// Ties `text` to `holder` and shrinks the text to fit the holder's content area around its
// centre. Returns true when it fits.
bool holdIn(engine::Text& text, const engine::ObjectRef& holder);

// The outline of counters, hints and names: so white reads on clouds and sand, and black on
// lava. Dark around light text, light around dark text.
inline constexpr double kOutlineWidth = 2;
void outline(engine::Text& text);

}  // namespace game::textfit
