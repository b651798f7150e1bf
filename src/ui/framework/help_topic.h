#pragma once

#include <QUrl>
#include <string_view>

namespace tactivo {

// Where the online manual lives: the value "HelpHost" of the subkey "Links".
inline constexpr char16_t kLinksSubkey[] = u"Links";
inline constexpr char16_t kHelpHostValue[] = u"HelpHost";
inline constexpr char16_t kDefaultHelpHost[] = u"https://www.orvallesoftware.com";

// The manual page of a topic ("index", "presetlist", "sound", ...).
QUrl HelpTopicUrl(std::u16string_view topic);
// Counts the visit in Software\HelpOpens and opens the page in the browser.
bool OpenHelpTopic(std::u16string_view topic);

}  // namespace tactivo
