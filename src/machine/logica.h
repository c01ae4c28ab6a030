#pragma once
// Local draws. Here: the chance number the double-up proposes with each choice, before the server's
// own draw replaces it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <vector>

namespace karuvel {

class Config;

class logica : public engine::Component {
public:
    logica();

    engine::Ref<Config> ref_config;        // found on "dontDestroy" when created
    std::vector<std::int32_t> fig7Sorteo;  // the chance numbers 1 to 13; 7 leaves on the first draw

    // The local chance proposal: 7 with probability (c + 1) / 1300, c = sorteo7pro x 13 / 100, else one
    // of the other twelve numbers, uniformly.
    std::int32_t Sorteo7();

protected:
    void Awake() override;
};

}  // namespace karuvel
