#include "ui/framework/url_opener.h"
#include "ui/framework/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace tactivo {

namespace {
// The static inside the function is built on first use, so it does not depend on the
// initialization order of other files.
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

void ShowWhereThePageIs(const QUrl& url) {
    QApplication::clipboard()->setText(UrlForPerson(url));
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Information, Tr("UrlOpener", "No Web Browser"), NoBrowserMessage(url),
                    QMessageBox::Ok, parent);
    // The path can be selected and copied again from the box itself.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
// xdg-open reports a missing browser only through its exit status, which Qt's own opener,
// starting it detached, never sees; so it runs here and its end is watched. It may run as long
// as the browser it started, so nothing waits for it.
bool StartXdgOpen(const QString& program, const QUrl& url) {
    auto* process = new QProcess(QApplication::instance());
    QObject::connect(process, &QProcess::finished, process, [process, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) ShowWhereThePageIs(url);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        ShowWhereThePageIs(url);
        process->deleteLater();
    });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(program, {url.toString(QUrl::FullyEncoded)});
    return true;
}

bool OpenWithTheDesktop(const QUrl& url) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) return StartXdgOpen(xdgOpen, url);
    return QDesktopServices::openUrl(url);
}
}  // namespace

QString UrlForPerson(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }

QString NoBrowserMessage(const QUrl& url) {
    if (url.isLocalFile()) {
        return Tr("UrlOpener", "No web browser could be started to show this page of the manual:\n\n%1\n\n"
                              "Its path has been copied to the clipboard: open it in a browser.")
            .arg(UrlForPerson(url));
    }
    return Tr("UrlOpener", "No web browser could be started to open this page:\n\n%1\n\n"
                          "Its address has been copied to the clipboard: open it in a browser.")
        .arg(UrlForPerson(url));
}

bool OpenUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const bool opened = Opener() ? Opener()(url) : OpenWithTheDesktop(url);
    if (!opened) ShowWhereThePageIs(url);
    return opened;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    // The move leaves the held function unspecified, so it is assigned anew at once.
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace tactivo
