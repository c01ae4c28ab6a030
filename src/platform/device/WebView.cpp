/*
 * Checks an address, remembers it as the page shown and hands it to the current browser; a refused
 * address leaves the earlier page state as it was.
 */
#include "platform/device/WebView.h"

#include "platform/device/Browser.h"
#include "platform/engine/Log.h"

namespace engine::device {

WebView& WebView::Get() {
    static WebView view;
    return view;
}

bool WebView::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        LogWarning("web view: refused to open {}: not an http or https address", AddressForLog(url));
        return false;
    }
    LogInfo("web view: showing {}", AddressForLog(url));
    m_url = std::string(url);
    m_open = true;
    // The view is already marked open here, whatever the browser answers.
    return Browser::Current().Launch(m_url);
}

void WebView::Close() {
    m_open = false;
    m_url.clear();
}

}  // namespace engine::device
