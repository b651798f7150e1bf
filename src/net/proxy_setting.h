#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tactivo {

// The proxy that plain HTTP goes through when a direct connection fails.
struct ProxyAddress {
    std::string host;
    std::uint16_t port = 80;  // when the setting names none
};

// Reads "http://host:port/", "host:port" (with or without the scheme, the slash and a
// "user@" part) or the Windows form "http=host:port;https=host:port". Empty when the text
// names no proxy for plain HTTP.
std::optional<ProxyAddress> ParseProxySetting(std::string_view text);

// The system's proxy: the environment's http_proxy, else HTTP_PROXY.
std::optional<ProxyAddress> SystemProxy();

}  // namespace tactivo
