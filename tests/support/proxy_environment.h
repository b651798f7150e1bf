/*
 * A googletest fixture whose SetUp and TearDown share saved_, which holds one entry for each name
 * in kNames, in the same order.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace tactivo::test {

// Clears the environment's proxy variables for one test and restores them after it.
class ProxyEnvironment : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = getenv(name);
            // An unset variable is kept as nullopt, not as an empty string, so TearDown can unset
            // it again. The value is copied here because getenv's pointer may not survive the
            // unsetenv.
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }

    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY"};
    std::vector<std::optional<std::string>> saved_;
};

}  // namespace tactivo::test
