#pragma once
// The in-app web view. On the desktop the page is shown by the system browser (Browser::Current());
// the view keeps what it shows so the screens and tests can read it. Same address rule as the browser.

#include <string>
#include <string_view>

namespace engine::device {

class WebView {
public:
    static WebView& Get();

    // Returns false (and shows nothing) for an address that is not http or https.
    bool Open(std::string_view url);
    void Close();
    bool IsOpen() const { return m_open; }
    const std::string& CurrentUrl() const { return m_url; }

private:
    bool m_open{false};
    std::string m_url;
};

}  // namespace engine::device
