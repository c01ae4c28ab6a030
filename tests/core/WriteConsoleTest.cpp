/*
 * Each test builds a harness, calls Write_Console with its on/off flag and several value types,
 * then checks the log entries the harness holds.
 */
#include "core/WriteConsole.h"

#include "support/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace karuvel {
namespace {

// Keeps log order, so comparing the result checks sequence and count as well as text.
std::vector<std::string> Lines(const engine::test::Harness& h) {
    std::vector<std::string> out;
    for (const auto& r : h.logs()) out.push_back(r.text);
    return out;
}

TEST(WriteConsole, SwitchedOffWritesNothing) {
    engine::test::Harness h;
    WriteConsole::Write_Console(false, "uno");
    WriteConsole::Write_Console(false, std::vector<int>{1, 2});
    WriteConsole::Write_Console(false, std::runtime_error("fallo"));
    EXPECT_TRUE(h.logs().empty());
}

TEST(WriteConsole, SwitchedOnWritesEachValueAsALine) {
    engine::test::Harness h;
    WriteConsole::Write_Console(true, "uno");
    // A vector gives one entry per element, so four calls make five lines.
    WriteConsole::Write_Console(true, std::vector<int>{2, 3});
    WriteConsole::Write_Console(true, std::runtime_error("fallo"));
    // The message comes from the exception held by the pointer.
    WriteConsole::Write_Console(true, std::make_exception_ptr(std::logic_error("otro")));
    EXPECT_EQ(Lines(h), (std::vector<std::string>{"uno", "2", "3", "fallo", "otro"}));
}

}  // namespace
}  // namespace karuvel
