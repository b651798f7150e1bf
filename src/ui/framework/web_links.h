#pragma once

#include <QString>
#include <optional>

namespace tactivo {

// The web pages behind the link commands. Each address is a setting in the subkey "Links"
// (value named in the table in web_links.cpp) with a built-in default; the distributor's
// page is the machine-wide Distributor\URL, by default the product home page.
std::optional<QString> LinkAddress(int command);
// Opens the page of a link command; false if the command is not one.
bool OpenLinkCommand(int command);

}  // namespace tactivo
