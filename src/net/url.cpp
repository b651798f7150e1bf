/*
 * Splits URLs into host and path and works out the address that a redirect leads to. Both work on
 * the text alone, without decoding or checking the scheme. Relative redirects are resolved by
 * climbing the request URL one segment at a time, with an empty parent marking the host level.
 */
#include "net/url.h"

#include "net/socket.h"

namespace tactivo {

namespace {

// The URL without its last "/"-segment (a trailing "/" dropped first). Empty when only the
// "//" after the scheme is left; nothing at all for a URL that ends in "//".
std::optional<std::string> ParentUrl(std::string_view url) {
    if (url.ends_with("//")) return std::nullopt;
    if (url.ends_with('/')) url.remove_suffix(1);
    const auto slash = url.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    if (slash > 0 && url[slash - 1] == '/') return std::string();
    return std::string(url.substr(0, slash));
}

std::optional<std::string> Bounded(std::string url) {
    if (url.size() > kMaxRedirectChars) return std::nullopt;
    return url;
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
    UrlParts parts;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '/') {
            parts.host.push_back(url[i]);
            continue;
        }
        if (i + 1 < url.size() && url[i + 1] == '/') {
            parts.host.clear();
            ++i;
            continue;
        }
        parts.path = url.substr(i);
        break;
    }
    if (parts.host.empty() || parts.host.size() > kMaxHostChars) return std::nullopt;
    // A request line needs a path; a bare host means its root.
    if (parts.path.empty()) parts.path = "/";
    return parts;
}

std::optional<std::string> ResolveRedirect(std::string_view value, std::string_view requestUrl) {
    if (value.size() > kMaxRedirectChars) return std::nullopt;
    if (value.find("://") != std::string_view::npos) return std::string(value);
    if (value.starts_with('/')) {
        std::string root(requestUrl);
        for (;;) {
            const auto parent = ParentUrl(root);
            if (!parent) return std::nullopt;
            if (parent->empty()) break;
            root = *parent;
        }
        if (root.ends_with('/')) root.pop_back();
        return Bounded(root + std::string(value));
    }
    std::string base(requestUrl);
    for (;;) {
        if (value.starts_with("../")) {
            auto parent = ParentUrl(base);
            // More "../" than the URL has levels is a failure, not a stop at the root.
            if (!parent || parent->empty()) return std::nullopt;
            base = std::move(*parent);
            value.remove_prefix(3);
        } else if (value.starts_with("./")) {
            value.remove_prefix(2);
        } else {
            break;
        }
    }
    if (!base.ends_with('/')) base.push_back('/');
    return Bounded(base + std::string(value));
}

}  // namespace tactivo
