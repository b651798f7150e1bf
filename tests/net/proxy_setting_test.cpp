#include "net/proxy_setting.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/proxy_environment.h"

namespace tactivo {
namespace {

struct ProxyCase {
    const char* text;
    const char* host;  // nullptr: no proxy for plain HTTP
    std::uint16_t port;
};

TEST(ProxySettingTest, ReadsTheFormsUsersWrite) {
    const ProxyCase cases[] = {
        {"http://proxy.lan:3128/", "proxy.lan", 3128},
        {"http://proxy.lan:3128", "proxy.lan", 3128},
        {"proxy.lan:3128", "proxy.lan", 3128},
        {"proxy.lan:3128/", "proxy.lan", 3128},
        {"http://user:secret@proxy.lan:8080/", "proxy.lan", 8080},
        {"http://proxy.lan/", "proxy.lan", 80},
        {"http=p:3128;https=q:443", "p", 3128},
        {"https=q:443;http=p:3128", "p", 3128},
        {"https=q:443", nullptr, 0},
        {"proxy.lan:notaport", nullptr, 0},
        {"proxy.lan:70000", nullptr, 0},
        {"http://", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto proxy = ParseProxySetting(c.text);
        if (c.host == nullptr) {
            EXPECT_FALSE(proxy.has_value());
            continue;
        }
        ASSERT_TRUE(proxy.has_value());
        EXPECT_EQ(proxy->host, c.host);
        EXPECT_EQ(proxy->port, c.port);
    }
}

using SystemProxyTest = test::ProxyEnvironment;

TEST_F(SystemProxyTest, TheLowerCaseVariableWinsOverTheUpperCaseOne) {
    EXPECT_FALSE(SystemProxy().has_value());
    setenv("HTTP_PROXY", "upper:1", 1);
    ASSERT_TRUE(SystemProxy().has_value());
    EXPECT_EQ(SystemProxy()->host, "upper");
    setenv("http_proxy", "lower:2", 1);
    EXPECT_EQ(SystemProxy()->host, "lower");
}

}  // namespace
}  // namespace tactivo
