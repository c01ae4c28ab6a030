#pragma once
// Byte-wise comparisons for ASCII names (tags, attributes, culture names): no locale involved.

#include <cctype>
#include <cstddef>
#include <string_view>

namespace engine {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace engine
