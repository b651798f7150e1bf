/*
 * Finds the page to show for a help topic and opens it. HelpTopicUrl picks the source on each
 * call, reading the help host from the settings every time, and falls back from the installed
 * pages to the default web host. ManualPage searches the folders from ManualFolders in order,
 * while WebPage composes the online address. OpenHelpTopic adds the visit count and passes the
 * result to the browser.
 */
#include "ui/framework/help_topic.h"

#include <QUrlQuery>
#include <algorithm>

#include "settings/default_sounds.h"
#include "settings/settings_store.h"
#include "ui/framework/product_info.h"
#include "ui/framework/qt_settings.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/url_opener.h"
#include "base/product_version.h"

namespace tactivo {

namespace fs = std::filesystem;

namespace {

// "/help/en/<product>/win<variant>/<topic>.html"; this build has no variant.
constexpr char16_t kHelpPathFormat[] = u"/help/en/%1/win%2/%3.html";

// The manual is documentation, so it lives in share/doc/tactivo beside share/tactivo.
constexpr const char* kManualBesideShare = "../doc/tactivo/manual";

QString TopicText(std::u16string_view topic) {
    return QString::fromUtf16(topic.data(), static_cast<qsizetype>(topic.size()));
}

// A topic names a file; nothing but lower-case letters, digits and "_" ever reaches the path.
bool IsTopicName(std::u16string_view topic) {
    return !topic.empty() && std::all_of(topic.begin(), topic.end(), [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

QUrl WebPage(QString host, std::u16string_view topic) {
    while (host.endsWith(u'/')) host.chop(1);
    // This form of arg replaces all three markers in one pass, so a "%" in a later value is not
    // taken for a marker. With the empty variant, "index" ends in "/win/index.html". The host must
    // bring its own scheme, as none is added here.
    const QString path = QString::fromUtf16(kHelpPathFormat)
                             .arg(QString::fromUtf16(kHelpProduct), QString(), TopicText(topic));
    QUrl url(host + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), QString::fromLatin1(ProductVersion()));
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("linux"));
    url.setQuery(query);
    return url;
}

}  // namespace

std::vector<fs::path> ManualFolders() {
    std::vector<fs::path> folders = ProgramShareFolders(kManualBesideShare);
    // Resolves the ".." by text alone, without touching the disk:
    // share/tactivo/../doc/tactivo/manual becomes share/doc/tactivo/manual.
    for (fs::path& folder : folders) folder = folder.lexically_normal();
    return folders;
}

std::optional<fs::path> ManualPage(std::u16string_view topic) {
    if (!IsTopicName(topic)) return std::nullopt;
    const std::string file = TopicText(topic).toStdString() + ".html";
    for (const fs::path& folder : ManualFolders()) {
        std::error_code error;
        // With the error code a missing or unreadable folder counts as "no page" instead of
        // throwing, and the search goes on.
        if (fs::is_regular_file(folder / file, error)) return folder / file;
    }
    return std::nullopt;
}

QUrl HelpTopicUrl(std::u16string_view topic) {
    const QString host = ReadSettingString(kLinksSubkey, kHelpHostValue, QString());
    if (!host.trimmed().isEmpty()) return WebPage(host.trimmed(), topic);
    std::optional<fs::path> page = ManualPage(topic);
    if (!page) page = ManualPage(kManualIndexTopic);
    if (page) {
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(page->string()));
        // The manual is English; told the program's language, its contents page says so in it.
        const QString language = Tr("HelpTopic", "en", "the language code of this translation");
        // The untranslated text is "en" itself, so without a translation no query is added; a
        // translation giving "de" yields "lang=de".
        if (language != QLatin1String("en")) url.setQuery(QStringLiteral("lang=") + language);
        return url;
    }
    return WebPage(QString::fromUtf16(kDefaultHelpHost), topic);
}

bool OpenHelpTopic(std::u16string_view topic) {
    // Counted before opening, so a visit that fails to open is included.
    WriteSettingInt(u"Software", u"HelpOpens", ReadSettingInt(u"Software", u"HelpOpens", 0) + 1);
    return OpenUrl(HelpTopicUrl(topic));
}

}  // namespace tactivo
