#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/recording_frame.h"

namespace tactivo {
namespace {

TEST(HelpTopic, OpensTheTopicsPageBelowTheConfiguredHostAndCountsIt) {
    test::UrlRecorder pages;
    WriteSettingText(kLinksSubkey, kHelpHostValue, u"https://manual.example.org/");
    WriteSettingInt(u"Software", u"HelpOpens", 4);
    EXPECT_TRUE(OpenHelpTopic(u"presetlist"));
    ASSERT_EQ(pages.urls.size(), 1u);
    EXPECT_EQ(pages.urls[0].host().toStdString(), "manual.example.org");
    EXPECT_EQ(pages.urls[0].path().toStdString(), "/help/en/tactivo/win/presetlist.html");
    EXPECT_EQ(ReadSettingInt(u"Software", u"HelpOpens", 0), 5);
    DeleteSettingValue(kLinksSubkey, kHelpHostValue);
}

}  // namespace
}  // namespace tactivo
