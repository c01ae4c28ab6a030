#pragma once
// Error-level log lines are faults. The engine keeps running when a hook, call, routine or callback
// throws: it logs the escape at error level and ends only that piece of work. So a test can pass
// while the program is quietly broken, unless its error lines are read. Every test binary's main
// watches the log: at the end of each test, an error line the test did not declare fails it.
//
// A test that provokes an error on purpose (a refused reply, a bad input, a failed write) declares
// it, before or after the fact:
//
//     engine::test::ExpectErrorLog("cannot write");   // or h.ExpectErrorLog(...) on a Harness
//
// A declaration allows any number of error lines that contain its text, and fails the test if no
// such line is written by the test's end: a declaration that nothing matches is stale. A line that a
// race may or may not write before the test ends (a reply the test does not wait for) is allowed
// with AllowErrorLog, which asks for no line.

#include "platform/engine/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

// Allows error lines containing `text` in the running test, and asks for at least one.
void ExpectErrorLog(std::string_view text);
// Allows error lines containing `text` in the running test; none need come.
void AllowErrorLog(std::string_view text);

// Notes one log line for the running test (only error lines are kept). The watching sink and the
// Harness's sink call it; a test that installs a sink of its own can pass its lines on here.
void NoteLogLine(LogLevel level, std::string_view text);

// A sink for a test that reads the log: keeps each line's text in `lines` (one thread at a time) and
// notes it for the watch.
LogSink KeepingSink(std::vector<std::string>& lines);

// Fails the running test (ADD_FAILURE) naming every error line noted so far that no declaration
// allows; each line is reported once. The Harness calls it when it goes.
void ReportUndeclaredErrorLogs();

// The end of a test: reports undeclared lines, then every declaration that matched nothing, and
// forgets both.
void EndErrorLogWatch();

// The watch for a whole binary: a log sink that notes every line (and writes it to stderr, as the
// default sink does) and a listener that ends the watch after each test. The test main installs it.
void InstallErrorLogWatch();

}  // namespace engine::test
