#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/settings_store.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/recording_frame.h"
#include "ui/framework/url_opener.h"
#include "ui/presets/modal_driver.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// The build tree's copy of the manual, which a program run from the build tree opens.
const fs::path kBuildManual = fs::path(TACTIVO_BINARY_DIR) / "share/doc/tactivo/manual";

struct HelpHostCleared : testing::Test {
    ~HelpHostCleared() override { DeleteSettingValue(kLinksSubkey, kHelpHostValue); }
};

using HelpTopic = HelpHostCleared;

struct LocalCase {
    const char16_t* topic;
    const char* page;  // the file opened from the installed manual
};

TEST_F(HelpTopic, WithoutAHelpHostOpensTheInstalledPageOrTheContents) {
    const LocalCase cases[] = {
        {u"index", "index.html"},
        {u"presetlist", "presetlist.html"},
        {u"sound", "sound.html"},
        {u"nosuchtopic", "index.html"},    // a topic without a page opens the contents
        {u"../index", "index.html"},       // a topic never walks out of the manual
        {u"", "index.html"},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.page);
        const QUrl url = HelpTopicUrl(c.topic);
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        // equivalent compares the files themselves, so two spellings of one path still match; both
        // files have to exist.
        EXPECT_TRUE(fs::equivalent(url.toLocalFile().toStdString(), kBuildManual / c.page));
    }
}

TEST_F(HelpTopic, AnEmptyHelpHostCountsAsNone) {
    // The value is two spaces, not an empty string: a blank host is treated like a missing one.
    WriteSettingText(kLinksSubkey, kHelpHostValue, u"  ");
    EXPECT_TRUE(HelpTopicUrl(u"general").isLocalFile());
}

TEST_F(HelpTopic, AHelpHostOpensItsPageOfTheTopicAndCountsIt) {
    // Has to exist before OpenHelpTopic runs, since its constructor installs the recording opener.
    test::UrlRecorder pages;
    WriteSettingText(kLinksSubkey, kHelpHostValue, u"https://manual.example.org/");
    WriteSettingInt(u"Software", u"HelpOpens", 4);
    EXPECT_TRUE(OpenHelpTopic(u"presetlist"));
    ASSERT_EQ(pages.urls.size(), 1u);
    EXPECT_EQ(pages.urls[0].scheme().toStdString(), "https");
    EXPECT_EQ(pages.urls[0].host().toStdString(), "manual.example.org");
    // The host was stored with a trailing slash, yet the path starts with a single one.
    EXPECT_EQ(pages.urls[0].path().toStdString(), "/help/en/tactivo/win/presetlist.html");
    EXPECT_EQ(ReadSettingInt(u"Software", u"HelpOpens", 0), 5);
}

TEST_F(HelpTopic, TheLocalPageIsOpenedAndCountedToo) {
    test::UrlRecorder pages;
    // Other tests also change this counter, so the check is on the difference and not on a fixed
    // number.
    const int opensBefore = ReadSettingInt(u"Software", u"HelpOpens", 0);
    EXPECT_TRUE(OpenHelpTopic(u"soundscheme"));
    ASSERT_EQ(pages.urls.size(), 1u);
    EXPECT_TRUE(pages.urls[0].isLocalFile());
    EXPECT_EQ(pages.urls[0].fileName().toStdString(), "soundscheme.html");
    EXPECT_EQ(ReadSettingInt(u"Software", u"HelpOpens", 0), opensBefore + 1);
}

struct UnopenedCase {
    const char* name;
    // Kept as a function so that the opening happens inside the loop, once the recorder and the
    // answer to the box are in place.
    std::function<bool()> open;
    std::string shown;  // in the box and on the clipboard
};

TEST_F(HelpTopic, WithoutABrowserThePagesPathOrAddressIsShownAndCopied) {
    const UnopenedCase cases[] = {
        {"help", [] { return OpenHelpTopic(u"sound"); }, (kBuildManual / "sound.html").string()},
        {"web link", [] { return OpenUrl(QUrl(QStringLiteral("https://www.example.org/tactivo/"))); },
         "https://www.example.org/tactivo/"},
    };
    for (const UnopenedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Records the address but reports that no browser started.
        test::UrlRecorder none(false);
        // Text found on the clipboard afterwards must then come from this case.
        QApplication::clipboard()->clear();
        test::QuestionSeen seen;
        // Arranged before the call, because the box is modal and c.open() does not return until it
        // is answered.
        test::AnswerQuestion(QStringLiteral("OK"), seen);
        EXPECT_FALSE(c.open());
        // One entry means the opener was tried once and not again after it failed.
        ASSERT_EQ(none.urls.size(), 1u);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("No Web Browser"));
        EXPECT_TRUE(seen.text.contains(QString::fromStdString(c.shown))) << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(QStringLiteral("copied to the clipboard"))) << seen.text.toStdString();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.shown);
    }
}

// A stand-in for xdg-open, first on the PATH while it lives, with the program's own opener in
// place: it notes the page it was given and ends with `status`, as xdg-open does when it finds
// a browser (0), none (3), or one that fails (4).
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(int status)
        : folder_(fs::path(testing::TempDir()) / "fake-xdg-open"), oldPath_(qgetenv("PATH")) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path script = folder_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << Given().string() << "'\nexit " << status << "\n";
        fs::permissions(script, fs::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(folder_.string()) + ":" + oldPath_);
        previous_ = SetUrlOpener({});
    }
    ~FakeXdgOpen() {
        SetUrlOpener(std::move(previous_));
        qputenv("PATH", oldPath_);
        fs::remove_all(folder_);
    }
    fs::path Given() const { return folder_ / "given"; }

private:
    fs::path folder_;
    QByteArray oldPath_;
    UrlOpener previous_;
};

TEST(UrlOpener, ALauncherThatFindsNoBrowserIsNotTakenForAnOpenedPage) {
    const struct {
        int status;
        bool boxShown;
    } cases[] = {{0, false}, {3, true}, {4, true}};
    const QUrl page(QStringLiteral("https://www.example.org/tactivo/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        FakeXdgOpen launcher(c.status);
        // Closes any box that comes up, noting its text; it goes with the case.
        QString shown;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->done(QMessageBox::Ok);
            }
        });
        closer.start(5);
        EXPECT_TRUE(OpenUrl(page));
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(launcher.Given()), 10000);
        std::ifstream given(launcher.Given());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(given), {}), page.toString().toStdString());
        if (c.boxShown) {
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
            EXPECT_TRUE(shown.contains(page.toString())) << shown.toStdString();
        } else {
            // Long enough for the launcher to have ended and a box to have come up.
            QTest::qWait(300);
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
    }
}

}  // namespace
}  // namespace tactivo
