#pragma once
// One country of the dialling-code table.

#include <cstdint>
#include <string>
#include <vector>

namespace karuvel {

class ISO3166Country {
public:
    ISO3166Country(std::string name, std::string alpha2, std::string alpha3, std::int32_t numericCode,
                   std::vector<std::string> dialCodes);

    std::string Name;
    std::string Alpha2;  // ISO 3166-1 alpha-2
    std::string Alpha3;  // ISO 3166-1 alpha-3
    std::int32_t NumericCode{0};
    std::vector<std::string> DialCodes;  // international dialling codes, without "+"

    friend bool operator==(const ISO3166Country&, const ISO3166Country&) = default;
};

}  // namespace karuvel
