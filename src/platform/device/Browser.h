#pragma once
// The system browser and the in-app web view. Only absolute http and https addresses are opened;
// anything else (an empty text, "javascript:", "file:", a relative path, control characters) is refused
// and logged. The real backend starts the system's opener with posix_spawn, never through a shell.

#include "platform/engine/Log.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

// True for "http://host..." or "https://host..." (scheme in any case) without white space or control
// characters.
bool IsWebAddress(std::string_view url);
// The log's one way of showing an address (scheme and host), for the callers that name it from here.
using engine::AddressForLog;

class Browser {
public:
    virtual ~Browser() = default;
    // Opens an address that IsWebAddress() accepted. Returns false when the opener could not start.
    virtual bool Launch(const std::string& url) = 0;

    // The program's backend (SystemBrowser until a test installs another).
    static Browser& Current();
    static void Install(std::unique_ptr<Browser> browser);
    // Application::OpenURL goes through OpenInBrowser from here on.
    static void InstallApplicationHook();
};

// Checks the address, then hands it to the current backend.
bool OpenInBrowser(std::string_view url);

// Runs the "browser" setting's command (default xdg-open) with the address as its one argument.
class SystemBrowser : public Browser {
public:
    bool Launch(const std::string& url) override;
};

// For tests: keeps every address instead of opening it.
class RecordingBrowser : public Browser {
public:
    bool Launch(const std::string& url) override;
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_opened;
};

}  // namespace engine::device
