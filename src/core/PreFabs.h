#pragma once
// Input format checks. Stateless, class-wide.

#include <string_view>

namespace karuvel {

class PreFabs {
public:
    PreFabs() = delete;

    // True when the whole text is one or more addresses of the form name@domain.tld (Unicode word
    // characters, with "-", "+", "." or "'" between parts of the name and "-" or "." in the domain).
    // A text the matcher gives up on (its work limit) is not an address.
    static bool CheckFormatEmail(std::string_view text);
};

}  // namespace karuvel
