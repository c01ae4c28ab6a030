#include "core/PreFabs.h"

#include <gtest/gtest.h>

#include <string>

namespace karuvel {
namespace {

TEST(PreFabsEmail, AcceptedAndRefusedForms) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"ana@correo.com", true},
        {"ana.perez+club@mail.com.py", true},
        {"o'neil@correo-py.com", true},
        {"\xC3\xB1"
         "and\xC3\xBA@correo.com.py",
         true},                          // "ñandú": word characters beyond ASCII
        {"ana@correo.com otra", false},  // something left after the address
        {"@correo.com", false},          // no name before the at sign
        {"ana@correo", false},           // no dot and top-level name
        {"ana..perez@correo.com", false},
        {"ana@correo.com,", false},
        {" ana@correo.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PreFabs::CheckFormatEmail(c.text), c.accepted) << c.text;
}

// A long text built to make the matcher backtrack ends with an answer, never a hang.
TEST(PreFabsEmail, HostileTextIsRefused) {
    std::string text = "a@";
    for (int i = 0; i < 20000; ++i) text += "b.";
    text += "!";
    EXPECT_FALSE(PreFabs::CheckFormatEmail(text));
}

}  // namespace
}  // namespace karuvel
