#include "ui/framework/help_topic.h"

#include <QUrlQuery>

#include "settings/settings_store.h"
#include "ui/framework/product_info.h"
#include "ui/framework/qt_settings.h"
#include "ui/framework/url_opener.h"

namespace tactivo {

namespace {
// "/help/en/<product>/win<variant>/<topic>.html"; this build has no variant.
constexpr char16_t kHelpPathFormat[] = u"/help/en/%1/win%2/%3.html";
}  // namespace

QUrl HelpTopicUrl(std::u16string_view topic) {
    QString host = ReadSettingString(kLinksSubkey, kHelpHostValue, QString::fromUtf16(kDefaultHelpHost));
    while (host.endsWith(u'/')) host.chop(1);
    const QString path = QString::fromUtf16(kHelpPathFormat)
                             .arg(QString::fromUtf16(kHelpProduct), QString(),
                                  QString::fromUtf16(topic.data(), static_cast<qsizetype>(topic.size())));
    QUrl url(host + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), QString::fromUtf16(kVersionText));
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("linux"));
    url.setQuery(query);
    return url;
}

bool OpenHelpTopic(std::u16string_view topic) {
    WriteSettingInt(u"Software", u"HelpOpens", ReadSettingInt(u"Software", u"HelpOpens", 0) + 1);
    return OpenUrl(HelpTopicUrl(topic));
}

}  // namespace tactivo
