#pragma once
// `data.gdata`: one shared table that every loaded copy of the game-services wrapper finds.
// The module cache keeps it for the life of the process, so the client stored in `gpgs` by one
// copy of the wrapper is seen by all of them; the cloud saves act only while it holds a client.
#include <memory>

#include "engine/modules.h"
#include "engine/services/gameservices.h"

namespace game::data {

class GData : public engine::Module {
public:
    static constexpr const char* kName = "data.gdata";
    engine::services::GameServicesRef gpgs;  // the game-services client, or empty
};

}  // namespace game::data
