#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_limits.h"

namespace tactivo {

// Longest redirect value and redirected URL taken; a longer one fails rather than being cut
// into a different address.
inline constexpr std::size_t kMaxRedirectChars = kMaxTextChars;

struct UrlParts {
    std::string host;  // "name" or "name:port"
    std::string path;  // from the first single "/" on; "/" when the URL has none
};

// Splits "scheme://host[:port]/path"; the scheme is not looked at. Empty when the host is
// missing or longer than kMaxHostChars.
std::optional<UrlParts> SplitUrl(std::string_view url);

// The URL a Location value names, answering a request for `requestUrl`: a value with "://" as
// it is; "/x" on the request's scheme and host; anything else below the request URL taken as
// a folder, each leading "../" going one level up and "./" staying. Empty on failure.
std::optional<std::string> ResolveRedirect(std::string_view value, std::string_view requestUrl);

}  // namespace tactivo
