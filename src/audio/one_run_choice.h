#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/text_encoding.h"
#include "settings/setting.h"

namespace tactivo {

// A choice that tactivo-cli makes for one run in place of the stored one (nothing: the stored
// one). Set before playing, read as a stream opens; any thread.
template <class T>
class OneRunChoice {
public:
    void Set(std::optional<T> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    std::optional<T> Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
};

// The one-run choice, else the stored setting.
inline bool ChosenOrStored(const OneRunChoice<bool>& choice, const BoolSetting& stored) {
    if (const std::optional<bool> chosen = choice.Get()) return *chosen;
    return ReadSetting(stored);
}

// The one-run text when there is one that is not empty, else the stored one.
inline std::string ChosenOrStored(const OneRunChoice<std::string>& choice, const TextSetting& stored) {
    std::string text = choice.Get().value_or(std::string());
    if (text.empty()) text = Utf8FromUtf16(ReadSetting(stored));
    return text;
}

}  // namespace tactivo
