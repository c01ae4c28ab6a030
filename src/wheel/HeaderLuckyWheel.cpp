/*
 * Writes the given text to the header label, if set.
 */
#include "wheel/HeaderLuckyWheel.h"

#include "platform/ui/Text.h"

namespace karuvel {

void HeaderLuckyWheel::SetTextHeader(const std::string& text) {
    if (txtHeader) txtHeader->text = text;
}

}  // namespace karuvel
