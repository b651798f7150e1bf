#include "ui/framework/url_opener.h"

#include <QDesktopServices>

namespace tactivo {

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

bool OpenUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace tactivo
