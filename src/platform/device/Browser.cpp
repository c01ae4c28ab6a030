/*
 * Checks web addresses and hands accepted ones to a replaceable backend, which in a normal run
 * starts an external opener process. OpenInBrowser is the gate: it tests the address, logs it
 * through AddressForLog and then calls Launch on the backend that Slot() holds. Launch does not
 * test the address again, so code that calls a backend directly must have done so first.
 */
#include "platform/device/Browser.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine::device {
namespace {

std::unique_ptr<Browser>& Slot() {
    static std::unique_ptr<Browser> browser;
    return browser;
}

// Only `text` is lower-cased, so `prefix` must be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithIgnoreCase(url, "https://")) rest = 8;
    else if (StartsWithIgnoreCase(url, "http://")) rest = 7;
    else return false;
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and would be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    // A host must follow: "http://" alone or "http:///x" is not an address.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

Browser& Browser::Current() {
    if (!Slot()) Slot() = std::make_unique<SystemBrowser>();
    return *Slot();
}

// Destroys the previous backend, so a reference from Current() must not be kept across this call.
// After a null one, the next Current() makes a SystemBrowser.
void Browser::Install(std::unique_ptr<Browser> browser) { Slot() = std::move(browser); }

void Browser::InstallApplicationHook() {
    Application::SetOpenUrlHook([](const std::string& url) { OpenInBrowser(url); });
}

bool OpenInBrowser(std::string_view url) {
    if (!IsWebAddress(url)) {
        LogWarning("browser: refused to open {}: not an http or https address", AddressForLog(url));
        return false;
    }
    LogInfo("browser: opening {}", AddressForLog(url));
    return Browser::Current().Launch(std::string(url));
}

bool SystemBrowser::Launch(const std::string& url) {
    std::string command = Settings::Get().GetString("browser");
    if (command.empty()) command = "xdg-open";
    // argv is exactly {command, url}: no shell sees the address, so nothing in it is interpreted.
    std::vector<char*> argv{command.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The setting is looked up whole on PATH and is not split at spaces, so it cannot carry
    // options. The error comes back as the return value, not in errno.
    const int error = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        LogError("browser: cannot start {}: {}", command, std::strerror(error));
        return false;
    }
    // Reap the opener when it ends so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        // waitpid blocks until the opener ends, hence the separate thread; a wait broken by a
        // signal is taken up again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

bool RecordingBrowser::Launch(const std::string& url) {
    std::lock_guard lock(m_mutex);
    m_opened.push_back(url);
    return true;
}

std::vector<std::string> RecordingBrowser::Opened() const {
    std::lock_guard lock(m_mutex);
    return m_opened;
}

}  // namespace engine::device
