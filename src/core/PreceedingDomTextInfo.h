#pragma once
// The text state of one block while converting HTML to text.

#include "core/BoolWrapper.h"

#include <memory>

namespace karuvel {

class PreceedingDomTextInfo {
public:
    explicit PreceedingDomTextInfo(std::shared_ptr<BoolWrapper> isFirstTextOfDocWritten)
        : IsFirstTextOfDocWritten(std::move(isFirstTextOfDocWritten)) {}

    bool WritePrecedingWhiteSpace{false};                  // a text may keep its leading white space
    bool LastCharWasSpace{false};                          // the previous text ended in white space
    std::shared_ptr<BoolWrapper> IsFirstTextOfDocWritten;  // shared by the whole conversion
    int ListIndex{0};                                      // next item number inside a numbered list, 0 outside
};

}  // namespace karuvel
