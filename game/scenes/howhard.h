#pragma once
// `scenes.howhard`: the difficulty screen. It shows the menu backdrop and no control, and hands
// on to the story intro at once (a 200 ms fade); `howhard` of the checks record keeps its value.
#include <cstdint>

#include "engine/scenes.h"

namespace game {

class HowHardScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.howhard";
    static constexpr const char* kNext = "scenes.intro";
    static constexpr int64_t kFadeMs = 200;

    void create(const engine::SceneEvent&) override;
    void show(const engine::SceneEvent&) override;
};

}  // namespace game
