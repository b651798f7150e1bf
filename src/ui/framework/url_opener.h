#pragma once

#include <QUrl>
#include <functional>

namespace tactivo {

// Every web page the program opens goes through here, so tests can watch instead of
// starting a browser. The default opens the desktop's browser.
using UrlOpener = std::function<bool(const QUrl&)>;

bool OpenUrl(const QUrl& url);
// Replaces the opener; an empty function restores the default. Returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace tactivo
