#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace tactivo {

// The languages the user asked for, best first, each as "de_DE" then "de": LANGUAGE's list, then
// the locale of LC_ALL, LC_MESSAGES or LANG, the first that is set. A "C" or "POSIX" locale, or
// none, asks for the program's own English, as gettext does.
std::vector<std::string> UserLanguages(const std::function<const char*(const char*)>& environment);

// Loads the program's translation and Qt's own for the first language above that the program
// has; English (or a language it lacks) loads nothing. Returns the language loaded, or empty.
QString InstallTranslations();

// Where the program's .qm files are: the build tree's copy when run from it, then the installed one.
std::vector<QString> TranslationFolders();

}  // namespace tactivo
