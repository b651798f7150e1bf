/*
 * Builds the Help popups and two toolbar drop-downs as flat tables of menu entries. Nesting is
 * expressed by order alone: a Submenu entry opens a level, the entries after it belong to that
 * level, and SubmenuEnd closes it, so the two must stay balanced. Each entry pairs a command id
 * with a text from the "HelpMenus" translation context; what a command does is decided elsewhere,
 * by whoever receives the id. The tables are built afresh on each call and handed over by value.
 */
#include "ui/framework/help_menus.h"

#include "ui/framework/frame_commands.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
// QT_TRANSLATE_NOOP at the callers only marks a literal for Qt's translation tools and yields it
// unchanged; the lookup happens here. The context given here must match the one in those macros,
// or the translated text is not found.
MenuEntry Item(int command, const char* text) { return MenuItem(command, TrText("HelpMenus", text)); }
}  // namespace

// Installing optional tools is left out of both menus: there are none to offer.
std::vector<MenuEntry> MainHelpMenu(const QString& distributorName) {
    // The Help level opened by the first entry is deliberately still open at the end of this list,
    // so that the entries appended below land inside it. The sharing and phone/tablet submenus are
    // closed within the list.
    std::vector<MenuEntry> menu = {
        Submenu(Tr("HelpMenus", "&Help")),
        Item(cmd::kHelpContents, QT_TRANSLATE_NOOP("HelpMenus", "&Help Contents")),
        MenuSeparator(),
        Item(cmd::kHomePage, QT_TRANSLATE_NOOP("HelpMenus", "Tactivo Home Page")),
        Submenu(Tr("HelpMenus", "Share Tactivo")),
        Item(cmd::kShareFacebook, QT_TRANSLATE_NOOP("HelpMenus", "Share on Facebook")),
        Item(cmd::kShareTwitter, QT_TRANSLATE_NOOP("HelpMenus", "Share on Twitter")),
        Item(cmd::kShareLinkedIn, QT_TRANSLATE_NOOP("HelpMenus", "Share on LinkedIn")),
        SubmenuEnd(),
        Item(cmd::kSupportPage, QT_TRANSLATE_NOOP("HelpMenus", "Technical Support Page")),
        Item(cmd::kForum, QT_TRANSLATE_NOOP("HelpMenus", "Tactivo Community Forum")),
        Item(cmd::kSuggestion, QT_TRANSLATE_NOOP("HelpMenus", "Send Improvement Suggestion or Feedback")),
        Item(cmd::kBugReport, QT_TRANSLATE_NOOP("HelpMenus", "Send Bug Report")),
        Item(cmd::kCheckForUpdate, QT_TRANSLATE_NOOP("HelpMenus", "&Check for Updated Version...")),
        Item(cmd::kNewsletter, QT_TRANSLATE_NOOP("HelpMenus", "Sign Up to Newsletter")),
        MenuSeparator(),
        Item(cmd::kMakerFacebook, QT_TRANSLATE_NOOP("HelpMenus", "Like Orvalle Software on Facebook")),
        Item(cmd::kMakerTwitter, QT_TRANSLATE_NOOP("HelpMenus", "Follow Orvalle Software on Twitter")),
        Submenu(Tr("HelpMenus", "Get Tactivo On Phone/Tablet")),
        Item(cmd::kAndroidStore, QT_TRANSLATE_NOOP("HelpMenus", "Get on Android device")),
        Item(cmd::kKindleStore, QT_TRANSLATE_NOOP("HelpMenus", "Get on Kindle device")),
        Item(cmd::kIosStore, QT_TRANSLATE_NOOP("HelpMenus", "Get on iOS device")),
        SubmenuEnd(),
        MenuSeparator(),
        Item(cmd::kCatalogue, QT_TRANSLATE_NOOP("HelpMenus", "Audio Software Download Catalog")),
        Item(cmd::kMakerHomePage, QT_TRANSLATE_NOOP("HelpMenus", "Orvalle Software Home Page")),
    };
    if (!distributorName.isEmpty()) {
        // The name is filled in after the lookup, because the translation is stored under the text
        // with its "%1"; this also lets a translator move the name within the phrase.
        menu.push_back(MenuItem(cmd::kDistributorPage, Tr("HelpMenus", "%1 Home Page").arg(distributorName)));
    }
    menu.push_back(Item(cmd::kAbout, QT_TRANSLATE_NOOP("HelpMenus", "&About Tactivo...")));
    // Closes the Help level; an entry pushed after this would fall outside the popup.
    menu.push_back(SubmenuEnd());
    return menu;
}

std::vector<MenuEntry> ModalHelpMenu() {
    // Nothing is optional here, so the popup is closed within the list itself. It has no entries
    // for sharing, updates or the newsletter, and its first and last texts name the product at
    // greater length, which makes them separate strings to translate.
    return {
        Submenu(Tr("HelpMenus", "&Help")),
        Item(cmd::kHelpContents, QT_TRANSLATE_NOOP("HelpMenus", "&Help Contents")),
        MenuSeparator(),
        Item(cmd::kHomePage, QT_TRANSLATE_NOOP("HelpMenus", "Tactivo Metronome Software Home Page")),
        Item(cmd::kSupportPage, QT_TRANSLATE_NOOP("HelpMenus", "Technical Support Page")),
        Item(cmd::kForum, QT_TRANSLATE_NOOP("HelpMenus", "Tactivo Community Forum")),
        Item(cmd::kSuggestion, QT_TRANSLATE_NOOP("HelpMenus", "Send Improvement Suggestion or Feedback")),
        Item(cmd::kBugReport, QT_TRANSLATE_NOOP("HelpMenus", "Send Bug Report")),
        Item(cmd::kMakerHomePage, QT_TRANSLATE_NOOP("HelpMenus", "Orvalle Software Home Page")),
        MenuSeparator(),
        Item(cmd::kAbout, QT_TRANSLATE_NOOP("HelpMenus", "&About Tactivo Metronome Software...")),
        SubmenuEnd(),
    };
}

std::vector<MenuEntry> MoreMenu() {
    // A drop-down has no title of its own, so the list has no Submenu or SubmenuEnd around it.
    // Some texts differ from those of the Help menu only by the missing "&", yet they count as
    // different source strings and need their own translations.
    return {
        Item(cmd::kHomePage, QT_TRANSLATE_NOOP("HelpMenus", "Tactivo Home Page")),
        Item(cmd::kSupportPage, QT_TRANSLATE_NOOP("HelpMenus", "Technical Support Page")),
        Item(cmd::kForum, QT_TRANSLATE_NOOP("HelpMenus", "Tactivo Community Forum")),
        MenuSeparator(),
        Item(cmd::kSuggestion, QT_TRANSLATE_NOOP("HelpMenus", "Send Improvement Suggestion or Feedback")),
        Item(cmd::kBugReport, QT_TRANSLATE_NOOP("HelpMenus", "Send Bug Report")),
        Item(cmd::kCheckForUpdate, QT_TRANSLATE_NOOP("HelpMenus", "Check for Updated Version...")),
        MenuSeparator(),
        Item(cmd::kAbout, QT_TRANSLATE_NOOP("HelpMenus", "About Tactivo...")),
    };
}

std::vector<MenuEntry> ShareMenu() {
    // The first entry sends kLikeMakerFacebook, while the Help menu sends kMakerFacebook under the
    // same text; handling one id does not cover the other.
    return {
        Item(cmd::kLikeMakerFacebook, QT_TRANSLATE_NOOP("HelpMenus", "Like Orvalle Software on Facebook")),
        Item(cmd::kShareFacebook, QT_TRANSLATE_NOOP("HelpMenus", "Share Tactivo on Facebook")),
        Item(cmd::kShareTwitter, QT_TRANSLATE_NOOP("HelpMenus", "Share Tactivo on Twitter")),
        Item(cmd::kShareLinkedIn, QT_TRANSLATE_NOOP("HelpMenus", "Share Tactivo on LinkedIn")),
    };
}

}  // namespace tactivo
