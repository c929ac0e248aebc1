#pragma once
// `modules.herobuilderl`: the legs layer of the hero avatar (shorts, trousers or skirts). Built
// right after the head layer, from the table in `heroesData` at the legs slot stored for the
// chosen hero. No name, no body. Its caller keeps it a few points below the top layer
// (legsOffsetFor). See modules/herobuilder.h.
#include "modules/herobuilder.h"

namespace game {

class HeroBuilderL : public LayerBuilder {
public:
    static constexpr const char* kName = "modules.herobuilderl";
    HeroBuilderL() : LayerBuilder(data::Layer::legs, data::RecordId::legsItems) {}
};

}  // namespace game
