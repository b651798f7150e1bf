#include "ui/framework/help_menus.h"

#include "ui/framework/frame_commands.h"

namespace tactivo {

namespace {
MenuEntry Item(int command, const char* text) { return MenuItem(command, QString::fromUtf8(text)); }
}  // namespace

// Installing optional tools is left out of both menus: there are none to offer.
std::vector<MenuEntry> MainHelpMenu(const QString& distributorName) {
    std::vector<MenuEntry> menu = {
        Submenu(QStringLiteral("&Help")),
        Item(cmd::kHelpContents, "&Help Contents"),
        MenuSeparator(),
        Item(cmd::kHomePage, "Tactivo Home Page"),
        Submenu(QStringLiteral("Share Tactivo")),
        Item(cmd::kShareFacebook, "Share on Facebook"),
        Item(cmd::kShareTwitter, "Share on Twitter"),
        Item(cmd::kShareLinkedIn, "Share on LinkedIn"),
        SubmenuEnd(),
        Item(cmd::kSupportPage, "Technical Support Page"),
        Item(cmd::kForum, "Tactivo Community Forum"),
        Item(cmd::kSuggestion, "Send Improvement Suggestion or Feedback"),
        Item(cmd::kBugReport, "Send Bug Report"),
        Item(cmd::kCheckForUpdate, "&Check for Updated Version..."),
        Item(cmd::kNewsletter, "Sign Up to Newsletter"),
        MenuSeparator(),
        Item(cmd::kMakerFacebook, "Like Orvalle Software on Facebook"),
        Item(cmd::kMakerTwitter, "Follow Orvalle Software on Twitter"),
        Submenu(QStringLiteral("Get Tactivo On Phone/Tablet")),
        Item(cmd::kAndroidStore, "Get on Android device"),
        Item(cmd::kKindleStore, "Get on Kindle device"),
        Item(cmd::kIosStore, "Get on iOS device"),
        SubmenuEnd(),
        MenuSeparator(),
        Item(cmd::kCatalogue, "Audio Software Download Catalog"),
        Item(cmd::kMakerHomePage, "Orvalle Software Home Page"),
    };
    if (!distributorName.isEmpty()) {
        menu.push_back(MenuItem(cmd::kDistributorPage, QStringLiteral("%1 Home Page").arg(distributorName)));
    }
    menu.push_back(Item(cmd::kAbout, "&About Tactivo..."));
    menu.push_back(SubmenuEnd());
    return menu;
}

std::vector<MenuEntry> ModalHelpMenu() {
    return {
        Submenu(QStringLiteral("&Help")),
        Item(cmd::kHelpContents, "&Help Contents"),
        MenuSeparator(),
        Item(cmd::kHomePage, "Tactivo Metronome Software Home Page"),
        Item(cmd::kSupportPage, "Technical Support Page"),
        Item(cmd::kForum, "Tactivo Community Forum"),
        Item(cmd::kSuggestion, "Send Improvement Suggestion or Feedback"),
        Item(cmd::kBugReport, "Send Bug Report"),
        Item(cmd::kMakerHomePage, "Orvalle Software Home Page"),
        MenuSeparator(),
        Item(cmd::kAbout, "&About Tactivo Metronome Software..."),
        SubmenuEnd(),
    };
}

std::vector<MenuEntry> MoreMenu() {
    return {
        Item(cmd::kHomePage, "Tactivo Home Page"),
        Item(cmd::kSupportPage, "Technical Support Page"),
        Item(cmd::kForum, "Tactivo Community Forum"),
        MenuSeparator(),
        Item(cmd::kSuggestion, "Send Improvement Suggestion or Feedback"),
        Item(cmd::kBugReport, "Send Bug Report"),
        Item(cmd::kCheckForUpdate, "Check for Updated Version..."),
        MenuSeparator(),
        Item(cmd::kAbout, "About Tactivo..."),
    };
}

std::vector<MenuEntry> ShareMenu() {
    return {
        Item(cmd::kLikeMakerFacebook, "Like Orvalle Software on Facebook"),
        Item(cmd::kShareFacebook, "Share Tactivo on Facebook"),
        Item(cmd::kShareTwitter, "Share Tactivo on Twitter"),
        Item(cmd::kShareLinkedIn, "Share Tactivo on LinkedIn"),
    };
}

}  // namespace tactivo
