#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

#include "support/temp_dir.h"

namespace tactivo {
namespace {

using Environment = std::map<std::string, std::string>;

std::vector<std::string> LanguagesFor(const Environment& environment) {
    return UserLanguages([&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

struct LanguageCase {
    Environment environment;
    std::vector<std::string> expected;
};

TEST(UserLanguages, FollowTheLocaleVariablesAsGettextDoes) {
    const LanguageCase cases[] = {
        {{}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},  // a C locale ignores LANGUAGE
        {{{"LANG", "POSIX"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "de_AT.UTF-8@euro"}}, {"de_AT", "de"}},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "de_CH.UTF-8"}}, {"de_CH", "de"}},
        {{{"LC_MESSAGES", "de_DE"}, {"LC_ALL", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de:en"}}, {"de", "en", "fr_FR", "fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::en_US:"}}, {"en_US", "en", "de_DE", "de"}},
        {{{"LANG", ""}, {"LC_MESSAGES", ""}}, {}},
    };
    for (const LanguageCase& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
        EXPECT_EQ(LanguagesFor(c.environment), c.expected) << described;
    }
}

}  // namespace
}  // namespace tactivo
