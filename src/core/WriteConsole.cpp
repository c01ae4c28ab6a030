/*
 * Logs a stored exception by rethrowing it, the standard way to reach its text; the rethrown
 * exception is caught here and goes no further.
 */
#include "core/WriteConsole.h"

namespace karuvel {

void WriteConsole::Write_Console(bool on, const std::exception_ptr& error) {
    if (!on) return;
    if (!error) {
        Line("(no error)");
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Line(e.what());
    } catch (...) {
        Line("unknown error");
    }
}

void WriteConsole::Line(const std::string& text) { engine::LogInfo("{}", text); }

}  // namespace karuvel
