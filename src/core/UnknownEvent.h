#pragma once
// Panel and button operations take an event word from their listeners and act on the words they
// know. Any other word is a wiring slip (a listener bound with a misspelt word): it is logged the way
// a call by an unknown method name is, and the operation does nothing else.

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

#include <string_view>

namespace karuvel {

inline void LogUnknownEvent(const engine::Component& who, std::string_view operation, std::string_view word) {
    engine::LogWarning("\"{}\": {} of unknown event \"{}\"", who.name(), operation, word);
}

}  // namespace karuvel
