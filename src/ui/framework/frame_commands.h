#pragma once

namespace tactivo {

// Commands every frame window carries out itself.
namespace cmd {
inline constexpr int kHelpContents = 9;
inline constexpr int kMoreMenu = 94;
inline constexpr int kSuite = 98;
inline constexpr int kExit = 801;          // "E&xit" in the main window, "Close" in the others
inline constexpr int kDistributorPage = 9001;
inline constexpr int kOptionalTools = 9002;  // nothing to offer: never in a menu
inline constexpr int kCheckForUpdate = 9003;
inline constexpr int kHomePage = 9005;
inline constexpr int kSupportPage = 9006;
inline constexpr int kSuggestion = 9007;
inline constexpr int kBugReport = 9008;
inline constexpr int kMakerHomePage = 9009;
inline constexpr int kNewsletter = 9010;
inline constexpr int kBetaFeedback = 9011;
inline constexpr int kCatalogue = 9012;
inline constexpr int kForum = 9014;
inline constexpr int kMakerFacebook = 9030;
inline constexpr int kMakerTwitter = 9031;
inline constexpr int kAndroidStore = 9033;
inline constexpr int kKindleStore = 9034;
inline constexpr int kIosStore = 9035;
inline constexpr int kAbout = 9090;
inline constexpr int kShareMenu = 9303;
inline constexpr int kShareFacebook = 9310;
inline constexpr int kShareTwitter = 9311;
inline constexpr int kShareLinkedIn = 9316;
inline constexpr int kLikeMakerFacebook = 9320;
inline constexpr int kFirstMakerCommand = 9000;
inline constexpr int kLastMakerCommand = 9999;
}  // namespace cmd

}  // namespace tactivo
