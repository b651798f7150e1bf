/*
 * Finds the web address behind a link command and opens it. OpenLinkCommand asks LinkAddress,
 * which answers the distributor's command separately and looks the others up in kLinks, reading
 * the row's setting with the built-in address as default. A command found in neither place gives
 * nullopt, which OpenLinkCommand turns into false.
 */
#include "ui/framework/web_links.h"

#include <QUrl>
#include <array>

#include "ui/framework/frame_commands.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_settings.h"
#include "ui/framework/url_opener.h"

namespace tactivo {

namespace {

// The command is the key. Value names may repeat: kMakerFacebook and kLikeMakerFacebook read the
// same setting, so changing it moves both.
struct Link {
    int command;
    const char16_t* valueName;
    const char16_t* defaultAddress;
};

constexpr char16_t kHomePage[] = u"https://www.orvallesoftware.com/tactivo/";

// The share addresses carry the product page inside their query, so it is percent-encoded there:
// %3A for a colon, %2F for a slash.
constexpr std::array kLinks = {
    Link{cmd::kCheckForUpdate, u"UpdatePage", u"https://www.orvallesoftware.com/tactivo/download.html"},
    Link{cmd::kHomePage, u"HomePage", kHomePage},
    Link{cmd::kSupportPage, u"SupportPage", u"https://www.orvallesoftware.com/support/"},
    Link{cmd::kSuggestion, u"SuggestionPage", u"https://www.orvallesoftware.com/suggest.html?product=tactivo"},
    Link{cmd::kBugReport, u"BugReportPage", u"https://www.orvallesoftware.com/bugreport.html?product=tactivo"},
    Link{cmd::kMakerHomePage, u"MakerHomePage", u"https://www.orvallesoftware.com/"},
    Link{cmd::kNewsletter, u"NewsletterPage", u"https://www.orvallesoftware.com/newsletter.html"},
    Link{cmd::kBetaFeedback, u"BetaFeedbackPage", u"https://www.orvallesoftware.com/beta.html?product=tactivo"},
    Link{cmd::kCatalogue, u"CataloguePage", u"https://www.orvallesoftware.com/audio.html"},
    Link{cmd::kForum, u"ForumPage", u"https://forum.orvallesoftware.com/tactivo/"},
    Link{cmd::kMakerFacebook, u"MakerFacebookPage", u"https://www.facebook.com/OrvalleSoftware"},
    Link{cmd::kMakerTwitter, u"MakerTwitterPage", u"https://twitter.com/OrvalleSoftware"},
    Link{cmd::kAndroidStore, u"AndroidPage", u"https://play.google.com/store/search?q=tactivo"},
    Link{cmd::kKindleStore, u"KindlePage", u"https://www.amazon.com/s?k=tactivo+metronome"},
    Link{cmd::kIosStore, u"IosPage", u"https://apps.apple.com/search?term=tactivo"},
    Link{cmd::kShareFacebook, u"ShareFacebook",
         u"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fwww.orvallesoftware.com%2Ftactivo%2F"},
    Link{cmd::kShareTwitter, u"ShareTwitter",
         u"https://twitter.com/intent/tweet?url=https%3A%2F%2Fwww.orvallesoftware.com%2Ftactivo%2F"},
    Link{cmd::kShareLinkedIn, u"ShareLinkedIn",
         u"https://www.linkedin.com/sharing/share-offsite/?url=https%3A%2F%2Fwww.orvallesoftware.com%2Ftactivo%2F"},
    Link{cmd::kLikeMakerFacebook, u"MakerFacebookPage", u"https://www.facebook.com/OrvalleSoftware"},
};

// Reads the same setting and default as the kHomePage row; the two must stay in step.
QString HomePage() {
    return ReadSettingString(kLinksSubkey, u"HomePage", QString::fromUtf16(kHomePage));
}

}  // namespace

std::optional<QString> LinkAddress(int command) {
    if (command == cmd::kDistributorPage) {
        // The empty default makes a missing value look like a blank one, and both lead to the
        // product home page, which is itself a setting.
        const QString address = ReadMachineString(u"Distributor", u"URL", QString());
        return address.isEmpty() ? HomePage() : address;
    }
    for (const Link& link : kLinks) {
        if (link.command == command) {
            return ReadSettingString(kLinksSubkey, link.valueName,
                                     QString::fromUtf16(link.defaultAddress));
        }
    }
    return std::nullopt;
}

bool OpenLinkCommand(int command) {
    const auto address = LinkAddress(command);
    if (!address) return false;
    // The result is dropped on purpose: true means that the command was a link command, not that a
    // page opened. OpenUrl itself tells the user when no browser starts.
    OpenUrl(QUrl(*address));
    return true;
}

}  // namespace tactivo
