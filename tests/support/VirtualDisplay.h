#pragma once
// A virtual X display (Xvfb) for window tests, and input made by the X server itself (XTest), as a
// mouse and a keyboard would make it: the events reach the program through its window's event queue.
//
//   engine::test::VirtualDisplay x;
//   if (!x.Available()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
//   ASSERT_TRUE(x.Start());          // DISPLAY now names it; stopped with the object
//   engine::test::XInput input(x.display());
//   if (input) input.Press(120, 300), input.Release(120, 300), input.Type("ana");
//
// The X client libraries are loaded at run time, so the build needs no X headers.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine::test {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The Xvfb program on PATH, or empty.
    static std::string FindXvfb();
    bool Available() const { return !FindXvfb().empty(); }

    // Starts Xvfb on a display number of its own choosing, with one screen of the size given, and
    // points DISPLAY at it (for SDL: the X11 driver, no Wayland). False when it does not come up.
    bool Start(int width = 1280, int height = 1024);
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid{-1};
    std::string m_display;
};

// Pointer and keys of one X display through XTest. False (as a bool) when the libraries or the
// display cannot be had; then every call does nothing and returns false.
class XInput {
public:
    explicit XInput(const std::string& display);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;
    explicit operator bool() const { return m_display != nullptr; }

    // Screen pixels. Each moves the pointer there first.
    bool Press(int x, int y);
    bool Release(int x, int y);
    // Each character pressed and released as its key (letters, digits, space and ASCII punctuation;
    // upper case with the shift key).
    bool Type(std::string_view text);
    // One key by its X keysym name ("Return", "BackSpace").
    bool Key(const char* keysymName);

private:
    bool Button(int x, int y, bool press);
    bool KeyCode(unsigned code, bool shift);

    void* m_x11{nullptr};
    void* m_xtst{nullptr};
    void* m_display{nullptr};
};

}  // namespace engine::test
