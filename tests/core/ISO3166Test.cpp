/*
 * Checks the fixed country table, the lookups by two-letter and three-letter code, and that
 * callers cannot change the table through the list they receive.
 */
#include "core/ISO3166.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

// The comparison includes the order, which is not alphabetical: Ecuador comes before Colombia.
// Code that picks a country by position depends on it, as index 6 for Paraguay shows.
TEST(ISO3166, TheNineCountriesInTheirOrder) {
    const std::vector<ISO3166Country> expected = {
        {"Argentina", "AR", "ARG", 32, {"54"}},  {"Bolivia (Plurinational State of)", "BO", "BOL", 68, {"591"}},
        {"Brazil", "BR", "BRA", 76, {"55"}},     {"Chile", "CL", "CHL", 152, {"56"}},
        {"Ecuador", "EC", "ECU", 218, {"593"}},  {"Colombia", "CO", "COL", 170, {"57"}},
        {"Paraguay", "PY", "PRY", 600, {"595"}}, {"Venezuela (Bolivarian Republic of)", "VE", "VEN", 862, {"58"}},
        {"Uruguay", "UY", "URY", 858, {"598"}},
    };
    EXPECT_EQ(ISO3166::GetCollection(), expected);
    EXPECT_EQ(ISO3166::GetCollection()[6].DialCodes, std::vector<std::string>{"595"});
}

TEST(ISO3166, LookupsAreExactAndCaseSensitive) {
    ASSERT_TRUE(ISO3166::FromAlpha2("PY").has_value());
    EXPECT_EQ(ISO3166::FromAlpha2("PY")->Name, "Paraguay");
    EXPECT_FALSE(ISO3166::FromAlpha2("py").has_value());
    // A three-letter code is not shortened to fit the two-letter lookup; it finds nothing.
    EXPECT_FALSE(ISO3166::FromAlpha2("PRY").has_value());
    ASSERT_TRUE(ISO3166::FromAlpha3("URY").has_value());
    EXPECT_EQ(ISO3166::FromAlpha3("URY")->NumericCode, 858);
    EXPECT_FALSE(ISO3166::FromAlpha3("ury").has_value());
}

TEST(ISO3166, EveryCallGivesItsOwnList) {
    // Both lists are taken before the first is changed, so storage shared between them would show
    // up in the second.
    auto first = ISO3166::GetCollection();
    auto second = ISO3166::GetCollection();
    first[0].Name = "changed";
    first.pop_back();
    EXPECT_EQ(second.size(), 9u);
    EXPECT_EQ(second[0].Name, "Argentina");
    EXPECT_EQ(ISO3166::GetCollection()[0].Name, "Argentina");
}

}  // namespace
}  // namespace karuvel
