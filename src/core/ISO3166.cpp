#include "core/ISO3166.h"

#include <algorithm>

namespace karuvel {

std::vector<ISO3166Country> ISO3166::GetCollection() {
    return {
        {"Argentina", "AR", "ARG", 32, {"54"}},  {"Bolivia (Plurinational State of)", "BO", "BOL", 68, {"591"}},
        {"Brazil", "BR", "BRA", 76, {"55"}},     {"Chile", "CL", "CHL", 152, {"56"}},
        {"Ecuador", "EC", "ECU", 218, {"593"}},  {"Colombia", "CO", "COL", 170, {"57"}},
        {"Paraguay", "PY", "PRY", 600, {"595"}}, {"Venezuela (Bolivarian Republic of)", "VE", "VEN", 862, {"58"}},
        {"Uruguay", "UY", "URY", 858, {"598"}},
    };
}

namespace {

// The member pointer selects the code to compare: with Alpha2, "BR" finds Brazil while "br" finds
// nothing. The match is returned as a copy because the searched list is local.
std::optional<ISO3166Country> FirstWith(std::string ISO3166Country::*code, std::string_view text) {
    auto all = ISO3166::GetCollection();
    auto it = std::find_if(all.begin(), all.end(), [&](const ISO3166Country& c) { return c.*code == text; });
    if (it == all.end()) return std::nullopt;
    return *it;
}

}  // namespace

std::optional<ISO3166Country> ISO3166::FromAlpha2(std::string_view alpha2) {
    return FirstWith(&ISO3166Country::Alpha2, alpha2);
}

std::optional<ISO3166Country> ISO3166::FromAlpha3(std::string_view alpha3) {
    return FirstWith(&ISO3166Country::Alpha3, alpha3);
}

}  // namespace karuvel
