/*
 * Builds one country record, taking its strings and dial codes by value and moving them in to
 * spare a second copy.
 */
#include "core/ISO3166Country.h"

#include <utility>

namespace karuvel {

ISO3166Country::ISO3166Country(std::string name, std::string alpha2, std::string alpha3, std::int32_t numericCode,
                               std::vector<std::string> dialCodes)
    : Name(std::move(name)),
      Alpha2(std::move(alpha2)),
      Alpha3(std::move(alpha3)),
      NumericCode(numericCode),
      DialCodes(std::move(dialCodes)) {}

}  // namespace karuvel
