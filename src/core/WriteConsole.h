#pragma once
// Switchable diagnostic output to the debug log. Never pass secrets (token, passwords, push token).

#include "platform/engine/Log.h"

#include <exception>
#include <string>
#include <type_traits>
#include <vector>

namespace karuvel {

class WriteConsole {
public:
    WriteConsole() = delete;

    // Writes the value as one log line, only when `on`.
    template <typename T>
    requires(!std::is_base_of_v<std::exception, T>) static void Write_Console(bool on, const T& value) {
        if (on) Line(fmt::format("{}", value));
    }
    static void Write_Console(bool on, const std::exception& error) {
        if (on) Line(error.what());
    }
    static void Write_Console(bool on, const std::exception_ptr& error);

    // Writes each element as its own log line, in order, only when `on`.
    template <typename T>
    static void Write_Console(bool on, const std::vector<T>& values) {
        if (!on) return;
        for (const auto& v : values) Write_Console(true, v);
    }

private:
    static void Line(const std::string& text);
};

}  // namespace karuvel
