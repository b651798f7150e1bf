#pragma once

#include <QtGlobal>

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

class QWidget;

namespace tactivo {

// The commands that start the companion programs.
inline constexpr int kLaunchSonaro = 1010;
inline constexpr int kLaunchLayermix = 1011;
inline constexpr int kLaunchPractisio = 1012;
inline constexpr int kLaunchNotavo = 1013;
inline constexpr int kLaunchTunerra = 1014;

// The maker's other programs that Tactivo can start: from the "Launch" menu, the info-bar
// offers, the suite dialog, and to edit a sound file.
struct CompanionProgram {
    int command;                  // the menu command that starts it
    const char16_t* product;      // settings name, e.g. "Sonaro"
    const char16_t* title;        // "Sonaro Audio Editor"
    const char16_t* executable;   // looked up in PATH
    const char* description;      // marked for translation
    const char16_t* pageAddress;  // default of Links\<product>Page
};

std::span<const CompanionProgram> CompanionPrograms();
const CompanionProgram* FindCompanionProgram(int command);

// Program and arguments that start it, if it can be found: the configured command
// Companions\<product>Command (split like a command line, never run through a shell)
// or the executable in PATH; arguments are appended. Nothing if neither is there.
std::optional<QStringList> CompanionCommandLine(const CompanionProgram& program,
                                                const QStringList& arguments);
QString CompanionPageAddress(const CompanionProgram& program);

// How programs are started and how the download page is offered; replaceable for tests.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
using DownloadOffer = std::function<bool(QWidget* parent, const CompanionProgram& program)>;
ProcessStarter SetProcessStarter(ProcessStarter starter);
DownloadOffer SetDownloadOffer(DownloadOffer offer);

enum class LaunchResult { Started, PageOpened, Declined, UnknownProgram };

// Starts the program with the arguments, or, when it is not installed (or will not start),
// offers to open its web page.
LaunchResult StartCompanionProgram(int command, const QStringList& arguments, QWidget* parent);

}  // namespace tactivo
