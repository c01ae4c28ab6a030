#pragma once
// The scene's texts of one board panel, on the parent of the panel lamp: the tag that the stop-panel
// outcome and the coconut bonus read ("CB1" to "CB5", "CBG", "C", "G", "GC", "KAR1", "KAR2"), its group
// and the fruit's name.

#include "platform/engine/Component.h"

#include <string>

namespace karuvel {

class ValorPaneles : public engine::Component {
public:
    std::string etiqueta;
    std::string grupo;
    std::string nombre;
};

}  // namespace karuvel
