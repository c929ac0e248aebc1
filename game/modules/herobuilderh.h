#pragma once
// `modules.herobuilderh`: the head layer of the hero avatar (hair, hat, beard, hair band or
// tiara). Built right after the top layer, from the table in `heroesData` (so that in the story
// intro it follows the hero the top builder has just switched to) at the head slot stored for the
// chosen hero. No name, no body. See modules/herobuilder.h.
#include "modules/herobuilder.h"

namespace game {

class HeroBuilderH : public LayerBuilder {
public:
    static constexpr const char* kName = "modules.herobuilderh";
    HeroBuilderH() : LayerBuilder(data::Layer::head, data::RecordId::headItems) {}
};

}  // namespace game
