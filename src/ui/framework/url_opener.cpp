/*
 * Opens pages through a replaceable function and, if that fails, tells the user where the page is.
 * OpenUrl refuses an invalid URL before any opener is asked, then uses the installed function or,
 * with none set, the desktop's browser.
 */
#include "ui/framework/url_opener.h"
#include "ui/framework/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>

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
    // An open modal dialog comes first as parent, so that the box belongs to the window the user
    // is in.
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Information, Tr("UrlOpener", "No Web Browser"), NoBrowserMessage(url),
                    QMessageBox::Ok, parent);
    // The path can be selected and copied again from the box itself.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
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
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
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
