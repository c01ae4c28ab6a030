#pragma once
// The fixed table of the countries whose dialling codes the telephone fields offer.

#include "core/ISO3166Country.h"

#include <optional>
#include <string_view>
#include <vector>

namespace karuvel {

class ISO3166 {
public:
    ISO3166() = delete;

    // A new list on every call, always in the same order (not alphabetical: Ecuador is before Colombia).
    static std::vector<ISO3166Country> GetCollection();
    // The first country whose code equals the text exactly (case-sensitive).
    static std::optional<ISO3166Country> FromAlpha2(std::string_view alpha2);
    static std::optional<ISO3166Country> FromAlpha3(std::string_view alpha3);
};

}  // namespace karuvel
