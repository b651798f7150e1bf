#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tactivo {

// Every web page the program opens goes through here, so tests can stand in for the browser.
// The default starts the desktop's browser. When it cannot (a machine without one), the page's
// path or address is copied to the clipboard and a message box shows it, so that Help and the
// links are never silent.
using UrlOpener = std::function<bool(const QUrl&)>;

// False when no browser took the page (the message box has been shown then). A launcher that
// starts and then finds no browser (xdg-open on a desktop without one) shows the box once it
// has ended, after this returned true.
bool OpenUrl(const QUrl& url);
// Replaces the browser; an empty function restores the default. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

// What the user is given in place of an unopened page: a local file's path, else the address.
QString UrlForPerson(const QUrl& url);
// The message box's text for an unopened page.
QString NoBrowserMessage(const QUrl& url);

}  // namespace tactivo
