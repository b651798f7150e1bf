#pragma once

#include <QUrl>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tactivo {

// The manual comes with the program as one HTML page a topic ("index", "presetlist", "sound",
// ...). When the value "HelpHost" of the subkey "Links" names a web host, its online manual is
// opened instead.
inline constexpr char16_t kLinksSubkey[] = u"Links";
inline constexpr char16_t kHelpHostValue[] = u"HelpHost";
inline constexpr char16_t kDefaultHelpHost[] = u"https://www.orvallesoftware.com";
inline constexpr char16_t kManualIndexTopic[] = u"index";

// Where the installed manual's pages are, best first (the build tree's copy when the program runs
// from its build tree), like the default sounds.
std::vector<std::filesystem::path> ManualFolders();
// The installed page of a topic, if there is one.
std::optional<std::filesystem::path> ManualPage(std::u16string_view topic);

// The page opened for a topic: the page on the help host when one is set; else the installed
// page (the manual's contents when the topic has none); the default host's page when no manual is
// installed at all.
QUrl HelpTopicUrl(std::u16string_view topic);
// Counts the visit in Software\HelpOpens and opens the page in the browser.
bool OpenHelpTopic(std::u16string_view topic);

}  // namespace tactivo
