#pragma once

#include <string>
#include <string_view>

namespace tactivo::cli {

// A text as one field of a tab-separated list line: UTF-8, every control character (tabs,
// line breaks, escapes that would drive the terminal) shown as a space. Names and index
// fields come from hand-edited records and from library servers.
std::string ListField(std::u16string_view text);

}  // namespace tactivo::cli
