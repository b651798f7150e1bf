/*
 * Finds and starts a fixed set of other programs, and falls back to offering a web page.
 * StartCompanionProgram looks the command up in the table, resolves a command line from settings
 * or PATH, and passes it to the current starter; if either step fails, the current offer decides
 * whether the page is opened. The starter and the offer are process-wide function objects that can
 * be swapped, so a replacement affects later launches until it is set back.
 */
#include "ui/maker/companion_programs.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <array>

#include "ui/framework/help_topic.h"
#include "ui/framework/qt_settings.h"
#include "ui/framework/url_opener.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {

// The table's order is the order in which callers see the programs. Descriptions are only marked
// here and must be translated where they are shown.
constexpr std::array kPrograms = {
    CompanionProgram{kLaunchSonaro, u"Sonaro", u"Sonaro Audio Editor", u"sonaro",
                     QT_TRANSLATE_NOOP("CompanionPrograms", "Record, edit and clean up audio"), u"https://www.orvallesoftware.com/sonaro/"},
    CompanionProgram{kLaunchLayermix, u"Layermix", u"Layermix Multitrack Mixing Software", u"layermix",
                     QT_TRANSLATE_NOOP("CompanionPrograms", "Record and mix several tracks"), u"https://www.orvallesoftware.com/layermix/"},
    CompanionProgram{kLaunchTunerra, u"Tunerra", u"Tunerra Instrument Tuner", u"tunerra",
                     QT_TRANSLATE_NOOP("CompanionPrograms", "Tune any instrument"), u"https://www.orvallesoftware.com/tunerra/"},
    CompanionProgram{kLaunchPractisio, u"Practisio", u"Practisio Music Practice Software", u"practisio",
                     QT_TRANSLATE_NOOP("CompanionPrograms", "Slow down and loop music to practise"), u"https://www.orvallesoftware.com/practisio/"},
    CompanionProgram{kLaunchNotavo, u"Notavo", u"Notavo Music Notation Software", u"notavo",
                     QT_TRANSLATE_NOOP("CompanionPrograms", "Write and print sheet music"), u"https://www.orvallesoftware.com/notavo/"},
};

constexpr char16_t kCompanionsSubkey[] = u"Companions";

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

bool DefaultStarter(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool DefaultOffer(QWidget* parent, const CompanionProgram& program) {
    const auto answer = QMessageBox::question(
        parent, Text(program.title),
        Tr("CompanionPrograms", "%1 is not installed on this computer.\n\nOpen its web page to get it?")
            .arg(Text(program.title)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

// Created on first use and returned by reference, so that SetProcessStarter can replace the stored
// function in place.
ProcessStarter& Starter() {
    static ProcessStarter starter = DefaultStarter;
    return starter;
}

DownloadOffer& Offer() {
    static DownloadOffer offer = DefaultOffer;
    return offer;
}

// A configured program name without a folder is looked up in PATH like any other.
QString ResolveProgram(const QString& program) {
    // A name with a slash is taken as a path and never searched for in PATH. It must be an
    // executable file; an empty result means not found.
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

}  // namespace

std::span<const CompanionProgram> CompanionPrograms() { return kPrograms; }

// The pointer refers to the static table, so it stays valid and must not be freed. An unknown
// command gives null.
const CompanionProgram* FindCompanionProgram(int command) {
    for (const CompanionProgram& p : kPrograms) {
        if (p.command == command) return &p;
    }
    return nullptr;
}

std::optional<QStringList> CompanionCommandLine(const CompanionProgram& program,
                                                const QStringList& arguments) {
    // The value's name is built from the product, for example "SonaroCommand".
    const QString configured = ReadSettingString(
        kCompanionsSubkey, (Text(program.product) + QStringLiteral("Command")).toStdU16String(), QString());
    QStringList words = QProcess::splitCommand(configured);
    // An unset or blank setting splits into no words, and only then is the built-in name used. A
    // configured program that cannot be resolved yields nothing, without trying the built-in name.
    if (words.isEmpty()) words = {Text(program.executable)};
    const QString resolved = ResolveProgram(words.first());
    if (resolved.isEmpty()) return std::nullopt;
    // Only the program word is replaced, so configured options stay ahead of the caller's
    // arguments: "sonaro -n" with "a.wav" becomes the resolved path, "-n", "a.wav".
    words.first() = resolved;
    return words + arguments;
}

QString CompanionPageAddress(const CompanionProgram& program) {
    return ReadSettingString(kLinksSubkey, (Text(program.product) + QStringLiteral("Page")).toStdU16String(),
                             Text(program.pageAddress));
}

ProcessStarter SetProcessStarter(ProcessStarter starter) {
    // The old function is moved out before the slot is overwritten, so the caller can restore it
    // later. An empty function selects the default, which keeps the slot callable.
    ProcessStarter previous = std::move(Starter());
    Starter() = starter ? std::move(starter) : ProcessStarter(DefaultStarter);
    return previous;
}

DownloadOffer SetDownloadOffer(DownloadOffer offer) {
    DownloadOffer previous = std::move(Offer());
    Offer() = offer ? std::move(offer) : DownloadOffer(DefaultOffer);
    return previous;
}

LaunchResult StartCompanionProgram(int command, const QStringList& arguments, QWidget* parent) {
    const CompanionProgram* program = FindCompanionProgram(command);
    if (!program) return LaunchResult::UnknownProgram;
    if (const auto line = CompanionCommandLine(*program, arguments)) {
        // The first word is the program and the rest are its arguments. A false result falls
        // through to the offer, just as a missing program does.
        if (Starter()(line->first(), line->mid(1))) return LaunchResult::Started;
    }
    if (!Offer()(parent, *program)) return LaunchResult::Declined;
    OpenUrl(QUrl(CompanionPageAddress(*program)));
    return LaunchResult::PageOpened;
}

}  // namespace tactivo
