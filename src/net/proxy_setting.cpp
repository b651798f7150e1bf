/*
 * Finds the proxy for plain HTTP in the environment and reduces the setting's various spellings to
 * a host and a port. A list of "kind=" entries is first narrowed to its "http=" entry, then the
 * same trimming steps serve both forms. An empty result means that there is no usable proxy.
 */
#include "net/proxy_setting.h"

#include <cstdlib>

#include "net/socket.h"

namespace tactivo {

namespace {

// The "http=" entry of a "kind=host:port;..." list.
std::optional<std::string_view> HttpEntry(std::string_view list) {
    while (!list.empty()) {
        const auto end = list.find(';');
        std::string_view entry = list.substr(0, end);
        while (entry.starts_with(' ')) entry.remove_prefix(1);
        if (entry.starts_with("http=")) return entry.substr(5);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProxyAddress> ParseProxySetting(std::string_view text) {
    if (text.find('=') != std::string_view::npos) {
        const auto entry = HttpEntry(text);
        if (!entry) return std::nullopt;
        text = *entry;
    }
    if (const auto scheme = text.find("://"); scheme != std::string_view::npos)
        text.remove_prefix(scheme + 3);
    text = text.substr(0, text.find('/'));
    if (const auto at = text.rfind('@'); at != std::string_view::npos) text.remove_prefix(at + 1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    while (text.starts_with(' ')) text.remove_prefix(1);

    ProxyAddress proxy;
    const auto colon = text.find(':');
    proxy.host = std::string(text.substr(0, colon));
    if (proxy.host.empty()) return std::nullopt;
    // Without a colon the default port stays; a colon followed by anything but a valid port, even
    // by nothing, rejects the whole setting.
    if (colon != std::string_view::npos && !ParsePort(text.substr(colon + 1), proxy.port))
        return std::nullopt;
    return proxy;
}

std::optional<ProxyAddress> SystemProxy() {
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, but the first non-empty one decides: if it cannot be
        // parsed, the other is not tried.
        if (value != nullptr && *value != '\0') return ParseProxySetting(value);
    }
    return std::nullopt;
}

}  // namespace tactivo
