/*
 * Tests three things: how locale variables turn into an ordered list of languages, whether the .ts
 * catalogues are complete and in step with the sources, and whether an installed translator really
 * shows German. The catalogue tests parse the XML through ReadCatalogue and need no translator.
 * The InstalledTranslations tests call SetLocale first and InstallTranslations second, then ask
 * for texts through Qt, CoreShown or HelpTopicUrl. They change the process environment and the
 * translators of the one QCoreApplication, which has to exist by then, so TearDown puts both back.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

#include "audio/jack_wave_out.h"
#include "engine/practice_setup.h"
#include "engine/rhythm_tables.h"
#include "engine/tempo_map.h"
#include "base/text_encoding.h"
#include "presets/preset_rules.h"
#include "presets/setlist_record.h"
#include "presets/setlist_rules.h"
#include "presets/sound_scheme_rules.h"
#include "soundlibrary/library_messages.h"
#include "support/temp_dir.h"
#include "ui/framework/core_texts.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"

namespace tactivo {
namespace {

using Environment = std::map<std::string, std::string>;

// Looks variables up in the map through a callback, so the cases never touch the process
// environment. An absent name gives nullptr while one set to nothing gives "", which keeps unset
// and empty apart. The returned pointers reach into the map, which outlives the call.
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

// LC_ALL wins over LC_MESSAGES, and that over LANG. A regional name is followed by its bare
// language, with encoding and modifier dropped: de_AT.UTF-8@euro gives de_AT, de. LANGUAGE entries
// come ahead of the locale's own and empty ones are skipped, so "::en_US:" with LANG=de_DE.UTF-8
// gives en_US, en, de_DE, de.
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

// One message of a .ts file.
struct Message {
    QString context;
    QString source;
    std::vector<QString> translations;  // one per plural form
    // Set from the numerus="yes" attribute; the texts of such a message sit in numerusform
    // children instead of directly in the translation element.
    bool numerus = false;
    bool finished = true;
};

// Walks the start elements and fills in the message added last. It reports problems with EXPECT,
// since ASSERT cannot be used in a function that returns a value, so after a failure the caller
// still gets whatever was read.
std::vector<Message> ReadCatalogue(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    // atEnd() also turns true on a parse error, so a malformed file ends the loop and is reported
    // by the hasError() check after it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) {
            // Stays in force for every message that follows until the next name element.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // The message is added on its opening tag, with source and translations still empty;
            // the child elements that follow complete it through back().
            messages.push_back({context, {}, {}, xml.attributes().value("numerus") == QLatin1String("yes")});
        } else if (xml.name() == QLatin1String("source") && !messages.empty()) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            // Must be read before readElementText(), which moves the reader on and with it the
            // current attributes.
            const auto type = xml.attributes().value("type");
            if (!type.isEmpty()) messages.back().finished = false;  // unfinished, vanished, obsolete
            // With plural forms the element has children, and readElementText() would raise an
            // error on them; the numerusform branch collects those texts instead.
            if (!messages.back().numerus) messages.back().translations.push_back(xml.readElementText());
        } else if (xml.name() == QLatin1String("numerusform") && !messages.empty()) {
            messages.back().translations.push_back(xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// A multiset ignores order but counts repeats: "%1 of %2" matches "%2 von %1", while a text using
// %1 twice does not match one using it once. %L1 and %1 count as different.
std::multiset<QString> Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%L?(?:n|\\d+)"));
    std::multiset<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
    return found;
}

QStringList Catalogues() {
    const QDir folder(QStringLiteral(TACTIVO_SOURCE_DIR "/data/translations"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("tactivo_*.ts")}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

// The tests that loop over Catalogues() would pass without checking a thing if the folder were
// missing or empty; this one fails then.
TEST(TranslationCatalogue, GermanIsThere) {
    EXPECT_TRUE(Catalogues().contains(QStringLiteral(TACTIVO_SOURCE_DIR "/data/translations/tactivo_de.ts")));
}

TEST(TranslationCatalogue, EveryTextIsTranslatedWithTheSamePlaceholders) {
    for (const QString& path : Catalogues()) {
        const std::vector<Message> messages = ReadCatalogue(path);
        // An empty list would let the loop below pass unnoticed.
        EXPECT_FALSE(messages.empty()) << path.toStdString();
        for (const Message& m : messages) {
            const std::string where = path.toStdString() + ": " + m.context.toStdString() + ": \"" +
                                      m.source.toStdString() + "\"";
            EXPECT_TRUE(m.finished) << where << " is not finished";
            ASSERT_FALSE(m.translations.empty()) << where;
            for (const QString& translation : m.translations) {
                EXPECT_FALSE(translation.isEmpty()) << where << " has no translation";
                // Built afresh for each form, because the plural case below erases every %n from
                // both sets. The other placeholders must still agree there.
                std::multiset<QString> wanted = Placeholders(m.source);
                std::multiset<QString> got = Placeholders(translation);
                // A plural form may say "one" in words in place of %n.
                if (m.numerus) { wanted.erase(QStringLiteral("%n")); got.erase(QStringLiteral("%n")); }
                EXPECT_EQ(got, wanted) << where << " -> \"" << translation.toStdString() << "\"";
            }
        }
    }
}

// lupdate over the sources must find exactly what the catalogues hold: a text added, changed or
// removed in the code and not in the catalogue shows up here.
TEST(TranslationCatalogue, IsCurrentWithTheSources) {
    // lupdate rewrites the .ts file it is given, so it works on a copy and the source tree stays
    // untouched.
    const test::TempDir temp("tactivo-lupdate");
    for (const QString& path : Catalogues()) {
        const QString copy = QString::fromStdString((temp / QFileInfo(path).fileName().toStdString()).string());
        ASSERT_TRUE(QFile::copy(path, copy));
        // Options and sources each arrive as one string joined with '|'; splitting makes every
        // item its own argument, with no shell quoting involved.
        QStringList arguments = QString::fromUtf8(TACTIVO_LUPDATE_OPTIONS).split(u'|');
        arguments << QString::fromUtf8(TACTIVO_TRANSLATED_SOURCES).split(u'|') << QStringLiteral("-ts") << copy;
        QProcess lupdate;
        lupdate.start(QStringLiteral(TACTIVO_LUPDATE), arguments);
        // False both when lupdate cannot be started and when it runs longer than two minutes.
        ASSERT_TRUE(lupdate.waitForFinished(120000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
        QFile before(path), after(copy);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
        const QStringList was = QString::fromUtf8(before.readAll()).split(u'\n');
        const QStringList is = QString::fromUtf8(after.readAll()).split(u'\n');
        // The lines lupdate added, the first of them, tell what is missing.
        QStringList added;
        // Looks lines up regardless of position, so a text that was only removed or moved leaves
        // this list empty, although the comparison below still fails.
        for (const QString& line : is)
            if (!was.contains(line)) added << line.trimmed();
        EXPECT_TRUE(was == is) << path.toStdString()
                               << " is not current: run the tactivo_update_translations target; new lines:\n"
                               << added.mid(0, 12).join(u'\n').toStdString();
    }
}

class InstalledTranslations : public ::testing::Test {
protected:
    void TearDown() override {
        // findChildren returns a list of its own, so deleting translators during the loop does not
        // disturb it.
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        for (const auto& [name, value] : saved_) {
            // An empty optional means the variable was not set before, so it is unset again and
            // not left as an empty string.
            if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
        }
    }
    // Call it once per test, or run TearDown in between: a second call would record the first
    // call's values, and since TearDown restores in order, those would be what remains.
    void SetLocale(const char* lang) {
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
            const char* old = std::getenv(name);
            // Copied into a string before unsetenv, after which the pointer from getenv may no
            // longer be valid.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The build tree's .qm files are found and carry every text of the catalogue.
TEST_F(InstalledTranslations, GermanLocaleShowsTheGermanCatalogue) {
    SetLocale("de_DE.UTF-8");
    ASSERT_EQ(InstallTranslations(), QStringLiteral("de_DE"));
    for (const Message& m : ReadCatalogue(QStringLiteral(TACTIVO_SOURCE_DIR "/data/translations/tactivo_de.ts"))) {
        // translate() is called without a count here, so it has none to choose a plural form by.
        if (m.numerus) continue;
        EXPECT_EQ(QCoreApplication::translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()),
                  m.translations.front()) << m.source.toStdString();
    }
    // Qt's own texts in its standard dialogs come along.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Covers both C locales, a language without a catalogue, and English, the language of the sources.
// Not even a translator for Qt's own texts may stay behind.
TEST_F(InstalledTranslations, CAndUnknownLanguagesKeepTheEnglish) {
    for (const char* lang : {"C", "C.UTF-8", "xx_YY.UTF-8", "en_US.UTF-8"}) {
        SetLocale(lang);
        EXPECT_TRUE(InstallTranslations().isEmpty()) << lang;
        EXPECT_TRUE(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty()) << lang;
        // Undone by hand after each round, so that the next SetLocale records the outer
        // environment and the next findChildren check starts with no translators.
        TearDown();
        saved_.clear();
    }
}


// The core's sentences are shown in the user's language, also those made of pieces.
TEST_F(InstalledTranslations, CoreSentencesAreListedAndShownInGerman) {
    const std::u16string_view sentences[] = {
        kPresetNameMissing, kPresetNameTaken, kPresetTempoOutOfRange, kSetlistNameMissing,
        kSetlistNameTaken, kSetlistTooLong, kSchemeNameMissing, kSchemeNameTaken,
        kUnusableSoundSentence, kConnectionFailureTitle, kConnectionFailureText, kDownloadErrorTitle,
        kDownloadErrorText, kCacheFullText, kLoadingSoundsCaption, kConnectingStatus,
        kDownloadingCaption, kDownloadingStatus, kDownloadingFileCaption, kDownloadedText,
        kReDownloadedText, SubdivisionName(0),
    };
    SetLocale("de_DE.UTF-8");
    ASSERT_FALSE(InstallTranslations().isEmpty());
    for (std::u16string_view english : sentences) {
        SCOPED_TRACE(QtText(english).toStdString());
        EXPECT_TRUE(CoreTextListed(english));
        // Being listed does not prove a translation exists. CoreShown hands back text it cannot
        // translate, so only a difference from the English shows that German was found.
        EXPECT_NE(CoreShown(english), QtText(english));
    }
    // A sound server's farewell, with and without its reason.
    for (const std::string& gone : {std::string(kJackGoneMessage), std::string(kJackGoneMessage) + " (shutdown)"}) {
        SCOPED_TRACE(gone);
        EXPECT_TRUE(CoreTextListed(Utf16FromUtf8(gone)));
        EXPECT_FALSE(CoreShown(Utf16FromUtf8(gone)).contains(QStringLiteral("stopped"))) << CoreShown(Utf16FromUtf8(gone)).toStdString();
    }
    // A sentence with pieces: each piece that is itself listed is translated, a number kept.
    const std::u16string_view reason = u" This file cannot be used: 300 ms: a sound must be shorter than 250 ms.";
    // Joined the way a composed message arrives: the fixed sentence, then a reason that brings its
    // own leading space. In German the 300 must survive and the English word "shorter" must be
    // gone.
    std::u16string made(kUnusableSoundSentence);
    made.append(reason);
    ASSERT_TRUE(CoreTextListed(made));
    const QString shown = CoreShown(made);
    EXPECT_TRUE(shown.startsWith(CoreShown(kUnusableSoundSentence))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("300"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("shorter"))) << shown.toStdString();
    // A summary lists its pieces; each is translated, a name among them kept.
    PracticeSetup practice;
    practice.countInBars = 2;
    practice.gapOn = true;
    practice.playBars = 3;
    practice.muteBars = 1;
    const std::u16string summary = practice.Summary(120, 4);
    ASSERT_TRUE(CoreTextListed(summary)) << QtText(summary).toStdString();
    EXPECT_FALSE(CoreShown(summary).contains(QStringLiteral("count-in"))) << CoreShown(summary).toStdString();
    EXPECT_FALSE(CoreShown(summary).contains(QStringLiteral(" off"))) << CoreShown(summary).toStdString();
    // "Waltz" is no listed text and passes through, together with the separator after it.
    EXPECT_TRUE(CoreShown(u"Waltz \u00b7 count-in").startsWith(QStringLiteral("Waltz \u00b7 ")));
    // What the core made of something unknown stays as it is.
    EXPECT_EQ(CoreShown(u"cannot read /tmp/x: Permission denied"), QStringLiteral("cannot read /tmp/x: Permission denied"));
}

// What the tempo-map reader and the setlist entries refuse, as they word it themselves: every
// refusal is shown in German, the file's name, its line and the words it quotes kept.
TEST_F(InstalledTranslations, TempoMapAndSetlistRefusalsAreShownInGerman) {
    struct Refused {
        const char* what;  // a tempo map's text, or a setlist entry's after "entry:"
        const char* kept;  // what must come through unchanged
    };
    // The kept text need not occur in the input: "entry:Waltz@end" looks for "@N" and the blank
    // entry for "map:", both from the refusal's own wording. The two-line map fails on its second
    // line, hence "song.map:2".
    const Refused cases[] = {
        {"", "song.map"},
        {"intro:", "song.map:1"},
        {"x 4/4 120", "song.map:1"},
        {"0 4/4 120", "song.map:1"},
        {"100001 4/4 120", "song.map:1"},
        {"4 4/99 120", "'4/99'"},
        {"4 4/4", "song.map:1"},
        {"4 4/4 abc", "'abc'"},
        {"4 4/4 9999", "'9999'"},
        {"1 2/4 100,110,120", "song.map:1"},
        {"4 4/4 120 XxX", "'XxX'"},
        {"4 4/4 120 X... 7", "'7'"},
        {"4 4/4 120 X... 1 more", "'more'"},
        {"8 4/4 120\n4 3/4 zz", "song.map:2"},
        {"entry:Waltz@0", "@0"},
        {"entry:Waltz@end", "@N"},
        {"entry:map:", "map:"},
        {"entry:  ", "map:"},
    };
    SetLocale("de_DE.UTF-8");
    ASSERT_FALSE(InstallTranslations().isEmpty());
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string_view what(c.what);
        std::string english;
        if (what.starts_with("entry:")) {
            // Drops the six characters of "entry:", so "entry:Waltz@0" is parsed as "Waltz@0".
            english = ParseSetlistEntryText(Utf16FromUtf8(what.substr(6))).error;
        } else {
            english = ParseTempoMap(what, "song.map").error;
        }
        // An empty error means the text was accepted, which leaves no refusal to translate.
        ASSERT_FALSE(english.empty());
        const std::u16string core = Utf16FromUtf8(english);
        EXPECT_TRUE(CoreTextListed(core)) << english;
        const QString shown = CoreShown(core);
        EXPECT_NE(shown, QtText(core)) << english;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.kept))) << shown.toStdString();
        // A half-translated refusal would differ from the English and still hold the quoted words;
        // a leftover "expected" gives it away.
        EXPECT_FALSE(shown.contains(QStringLiteral("expected"))) << shown.toStdString();
    }
}

// The first check has to run before InstallTranslations, while no translator is in place.
// Afterwards the URL carries the bare language "de", although the locale is de_DE.
TEST_F(InstalledTranslations, TheManualIsToldTheProgramsLanguage) {
    EXPECT_FALSE(HelpTopicUrl(u"index").hasQuery());  // English: the manual's own
    SetLocale("de_DE.UTF-8");
    ASSERT_FALSE(InstallTranslations().isEmpty());
    const QUrl url = HelpTopicUrl(u"index");
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.query(), QStringLiteral("lang=de"));
}

}  // namespace
}  // namespace tactivo
