/*
 * Turns the locale variables into an ordered list of language names without repeats, then installs
 * the first translation that loads. InstallTranslations walks the list and has LoadTranslator try
 * each name in the folders in order; Qt's own texts are looked for only once the program's are in.
 * The application object must exist by then, since it becomes the translators' parent.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "settings/default_sounds.h"

namespace tactivo {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE"
std::string WithoutCodeset(std::string name) {
    // With neither sign present the search gives npos, and substr keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    return name;
}

bool IsPlainC(const std::string& locale) {
    const std::string name = WithoutCodeset(locale);
    return name.empty() || name == "C" || name == "POSIX";
}

void AddLanguage(std::vector<std::string>& languages, const std::string& entry) {
    const std::string full = WithoutCodeset(entry);
    if (full.empty()) return;
    const std::string bare = full.substr(0, full.find('_'));
    // "de_DE" followed by "de_AT" gives de_DE, de, de_AT. A name without a country makes both
    // values equal, and the check adds it once.
    for (const std::string& name : {full, bare}) {
        bool known = false;
        for (const std::string& have : languages) known = known || have == name;
        if (!known) languages.push_back(name);
    }
}

// QTranslator objects live as long as the application that uses them.
QTranslator* LoadTranslator(const QString& file, const std::vector<QString>& folders) {
    for (const QString& folder : folders) {
        // The unique_ptr deletes a translator that fails to load; after release the parent owns
        // it.
        auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (translator->load(file, folder)) {
            QCoreApplication::installTranslator(translator.get());
            return translator.release();
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> UserLanguages(const std::function<const char*(const char*)>& environment) {
    auto value = [&](const char* name) {
        const char* text = environment(name);
        return std::string(text ? text : "");
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    std::vector<std::string> languages;
    // Returning before LANGUAGE is read lets LC_ALL=C turn translation off even when LANGUAGE
    // names other languages.
    if (IsPlainC(locale)) return languages;
    const std::string list = value("LANGUAGE");
    // "de:fr" is cut at 0 and 3, then start becomes 6, past the size of 5, and the loop ends. An
    // empty list makes one pass, whose empty entry AddLanguage drops.
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        AddLanguage(languages, list.substr(start, end - start));
        start = end + 1;
    }
    AddLanguage(languages, locale);
    return languages;
}

std::vector<QString> TranslationFolders() {
    std::vector<QString> folders;
    for (const auto& path : ProgramShareFolders("translations"))
        folders.push_back(QString::fromStdString(path.string()));
    return folders;
}

QString InstallTranslations() {
    const std::vector<std::string> languages =
        UserLanguages([](const char* name) { return std::getenv(name); });
    const std::vector<QString> folders = TranslationFolders();
    for (const std::string& language : languages) {
        const QString name = QString::fromStdString(language);
        // English is what the program is written in: asking for it first means no translation.
        if (name == QLatin1String("en") || name.startsWith(QLatin1String("en_"))) return {};
        if (!LoadTranslator(QStringLiteral("tactivo_") + name, folders)) continue;
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The result is ignored: without Qt's file the program's translation still counts as
        // loaded.
        LoadTranslator(QStringLiteral("qtbase_") + name, {qtFolder});
        return name;
    }
    return {};
}

}  // namespace tactivo
