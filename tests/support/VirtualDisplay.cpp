/*
 * Starts an Xvfb child process and drives pointer and keys on an X display through functions
 * looked up at run time. Start() forks the server, learns its display number through a pipe and
 * then changes this process's environment, so it must run before the code under test opens its
 * window. The destructor ends the child, also when Start() returned false after the fork. XInput
 * opens a connection of its own to the named display; its public calls check that connection and
 * then go through Button() or KeyCode(), which send the events and sync.
 */
#include "support/VirtualDisplay.h"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace engine::test {

std::string VirtualDisplay::FindXvfb() {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        // With "/usr/bin:/bin" the first pass has end 8 and tries /usr/bin/Xvfb, the second starts
        // at 9 and ends at 13, the string's size; start then becomes 14 and the loop stops.
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool VirtualDisplay::Start(int width, int height) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // If fork fails, m_pid is -1 and the parent path still runs: with the write end closed the
    // read below meets end of file, so Start() returns false.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(fds[0]);
        // The write end is inherited across exec under the same number, which is why the number
        // can be handed over as an argument.
        const std::string fd = std::to_string(fds[1]);
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number to the pipe once it takes clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The 15 seconds apply to each wait for a byte, not to the whole start. The parent has closed
    // its own write end, so a child that exits early ends the loop by end of file instead of using
    // up the timeout.
    while (::poll(&p, 1, 15000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    m_display = ":" + number;
    ::setenv("DISPLAY", m_display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    // The check matters because kill(-1, ...) would signal every process this user may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

namespace {

using OpenFn = void* (*)(const char*);
using CloseFn = int (*)(void*);
using FlushFn = int (*)(void*);
using SyncFn = int (*)(void*, int);
using MotionFn = int (*)(void*, int, int, int, unsigned long);
using ButtonFn = int (*)(void*, unsigned, int, unsigned long);
using KeyFn = int (*)(void*, unsigned, int, unsigned long);
using KeysymToKeycodeFn = unsigned char (*)(void*, unsigned long);
using StringToKeysymFn = unsigned long (*)(const char*);

template <typename Fn>
Fn Symbol(void* library, const char* name) {
    // The cast is unchecked, so Fn must match the C signature of the named function. A null handle
    // is kept away from dlsym, since glibc takes it as RTLD_DEFAULT and would search the whole
    // process.
    return library ? reinterpret_cast<Fn>(::dlsym(library, name)) : nullptr;
}

constexpr unsigned long kShiftL = 0xffe1;  // XK_Shift_L

// ASCII characters typed with the shift key on the X server's default (US) keymap.
bool NeedsShift(char c) {
    return (c >= 'A' && c <= 'Z') || std::string_view("~!@#$%^&*()_+{}|:\"<>?").find(c) != std::string_view::npos;
}

// The unshifted character on the same key (X keysyms of printable ASCII are their codes).
char KeyOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    constexpr std::string_view shifted = "~!@#$%^&*()_+{}|:\"<>?";
    // Paired by index with the string above, so both must keep the same length and order: ':' is
    // at 16 in the first and ';' at 16 here.
    constexpr std::string_view plain = "`1234567890-=[]\\;',./";
    const size_t i = shifted.find(c);
    return i == std::string_view::npos ? c : plain[i];
}

}  // namespace

XInput::XInput(const std::string& display) {
    m_x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    m_xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
    auto open = Symbol<OpenFn>(m_x11, "XOpenDisplay");
    // Returning here leaves m_display null, which is what makes the object false and the public
    // calls refuse.
    if (!open || !m_xtst || !Symbol<MotionFn>(m_xtst, "XTestFakeMotionEvent")) return;
    m_display = open(display.c_str());
}

XInput::~XInput() {
    if (m_display)
        if (auto close = Symbol<CloseFn>(m_x11, "XCloseDisplay")) close(m_display);
    // The libraries stay loaded: SDL holds libX11 too, and unloading under it gains nothing.
}

bool XInput::Button(int x, int y, bool press) {
    if (!m_display) return false;
    auto motion = Symbol<MotionFn>(m_xtst, "XTestFakeMotionEvent");
    auto button = Symbol<ButtonFn>(m_xtst, "XTestFakeButtonEvent");
    auto sync = Symbol<SyncFn>(m_x11, "XSync");
    if (!motion || !button || !sync) return false;
    // Screen -1 means the screen the pointer is on, and the last argument is a delay of 0 ms.
    motion(m_display, -1, x, y, 0);
    button(m_display, 1, press ? 1 : 0, 0);
    // XSync sends the buffered requests and waits until the server has handled them; 0 keeps
    // events already queued.
    sync(m_display, 0);
    return true;
}

bool XInput::Press(int x, int y) { return Button(x, y, true); }
bool XInput::Release(int x, int y) { return Button(x, y, false); }

bool XInput::KeyCode(unsigned code, bool shift) {
    auto key = Symbol<KeyFn>(m_xtst, "XTestFakeKeyEvent");
    auto toCode = Symbol<KeysymToKeycodeFn>(m_x11, "XKeysymToKeycode");
    auto sync = Symbol<SyncFn>(m_x11, "XSync");
    // Keycode 0 means the keymap has no key for the keysym. KeyCode() does not check m_display
    // itself, so callers must do it first.
    if (!key || !toCode || !sync || code == 0) return false;
    const unsigned shiftCode = shift ? toCode(m_display, kShiftL) : 0;
    // Shift is held around the key: for 'A' the order is shift down, 'a' down, 'a' up, shift up.
    if (shiftCode) key(m_display, shiftCode, 1, 0);
    key(m_display, code, 1, 0);
    key(m_display, code, 0, 0);
    if (shiftCode) key(m_display, shiftCode, 0, 0);
    sync(m_display, 0);
    return true;
}

bool XInput::Type(std::string_view text) {
    if (!m_display) return false;
    auto toCode = Symbol<KeysymToKeycodeFn>(m_x11, "XKeysymToKeycode");
    if (!toCode) return false;
    for (char c : text) {
        // Stops at the first character outside printable ASCII; those before it have already been
        // typed, so "a\n" types the a and returns false.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
        const unsigned code = toCode(m_display, static_cast<unsigned long>(static_cast<unsigned char>(KeyOf(c))));
        if (!KeyCode(code, NeedsShift(c))) return false;
    }
    return true;
}

bool XInput::Key(const char* keysymName) {
    if (!m_display) return false;
    auto toKeysym = Symbol<StringToKeysymFn>(m_x11, "XStringToKeysym");
    auto toCode = Symbol<KeysymToKeycodeFn>(m_x11, "XKeysymToKeycode");
    if (!toKeysym || !toCode) return false;
    // An unknown name gives keysym 0 and from it keycode 0, which KeyCode() refuses.
    return KeyCode(toCode(m_display, toKeysym(keysymName)), false);
}

}  // namespace engine::test
