/*
 * Checks how a companion program is launched: from a configured command, through an offer of its
 * page when the program is missing, or not at all for an unknown id. The fixture swaps the process
 * starter and the download offer for recorders, so a test sees what would have been started, how
 * often the offer was made and which pages were opened.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "support/temp_dir.h"
#include "ui/maker/companion_programs.h"
#include "ui/framework/recording_frame.h"

namespace tactivo {
namespace {

constexpr int kSonaro = 1010;

class Companion : public testing::Test {
protected:
    void SetUp() override {
        previousStarter = SetProcessStarter([this](const QString& program, const QStringList& args) {
            started.push_back(program);
            started += args;
            return true;
        });
        previousOffer = SetDownloadOffer([this](QWidget*, const CompanionProgram&) {
            ++offers;
            return acceptOffer;
        });
        // Cleared before and after each test, so no command carries over from one to the next.
        DeleteSettingKey(u"Companions");
    }
    void TearDown() override {
        SetProcessStarter(std::move(previousStarter));
        SetDownloadOffer(std::move(previousOffer));
        DeleteSettingKey(u"Companions");
    }
    // An executable file standing in for the companion program.
    QString MakeProgram(const char* name) {
        const QString path = QString::fromStdString((dir / name).string());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.close();
        // The owner's execute permission makes the file count as a program that can be run.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

    test::TempDir dir;
    test::UrlRecorder pages;
    QStringList started;
    int offers = 0;
    bool acceptOffer = true;
    ProcessStarter previousStarter;
    DownloadOffer previousOffer;
};

TEST_F(Companion, AConfiguredCommandStartsWithItsWordsAndTheArgumentsUnchanged) {
    const QString program = MakeProgram("sonaro-editor");
    // The quotes keep a path with spaces together as one word; --edit is the second word.
    WriteSettingText(u"Companions", u"SonaroCommand",
                     (QStringLiteral("\"") + program + QStringLiteral("\" --edit")).toStdU16String());
    // Spaces and a semicolon in the argument must arrive as one untouched list entry, not split or
    // read as shell syntax.
    const LaunchResult result = StartCompanionProgram(kSonaro, {QStringLiteral("a b; rm -rf x.wav")}, nullptr);
    EXPECT_EQ(result, LaunchResult::Started);
    EXPECT_EQ(started, (QStringList{program, QStringLiteral("--edit"), QStringLiteral("a b; rm -rf x.wav")}));
    EXPECT_EQ(offers, 0);
}

TEST_F(Companion, AMissingProgramOffersItsPage) {
    WriteSettingText(u"Companions", u"SonaroCommand", u"/nonexistent/sonaro");
    EXPECT_EQ(StartCompanionProgram(kSonaro, {}, nullptr), LaunchResult::PageOpened);
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(pages.urls.size(), 1u);
    // The first call was accepted and opened one page. After a refusal the count of pages stays at
    // 1, while the count of offers still rises to 2.
    acceptOffer = false;
    EXPECT_EQ(StartCompanionProgram(kSonaro, {}, nullptr), LaunchResult::Declined);
    EXPECT_EQ(pages.urls.size(), 1u);
    EXPECT_EQ(offers, 2);
}

TEST_F(Companion, UnknownCommandsStartNothing) {
    EXPECT_EQ(StartCompanionProgram(4242, {}, nullptr), LaunchResult::UnknownProgram);
    EXPECT_EQ(offers, 0);
}

}  // namespace
}  // namespace tactivo
