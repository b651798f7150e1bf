/*
 * Splits a sound-output setting such as "[MME] Speakers" into device name and output kind, and
 * builds such a text from a name. Names that start with the [JACK] tag keep it in both directions,
 * as part of the name.
 */
#include "audio/sound_out_setting.h"

#include "base/ascii_case.h"
#include "base/text_encoding.h"
#include "base/text_limits.h"

namespace tactivo {

namespace {

constexpr std::u16string_view kDirectSoundTag = u"[DirectSound]";
constexpr std::u16string_view kAsioTag = u"[ASIO]";
constexpr std::u16string_view kMmePrefix = u"[MME] ";
// A device whose name carries a tag of its own ("[JACK] default") is stored under that name.
constexpr std::u16string_view kJackTag = u"[JACK]";

bool CarriesItsOwnTag(std::u16string_view text) { return StartsWithIgnoringAsciiCase(text, kJackTag); }

bool IsSpaceOrControl(char16_t c) { return c <= 32; }

}  // namespace

std::u16string SoundOutNameOfSetting(std::u16string_view text) {
    // Must come before the general bracket handling, which would strip this tag like any other.
    // The tag's case and spacing are normalised: "[jack]   default" gives "[JACK] default".
    if (CarriesItsOwnTag(text)) {
        std::u16string_view rest = text.substr(kJackTag.size());
        while (!rest.empty() && IsSpaceOrControl(rest.front())) rest.remove_prefix(1);
        return std::u16string(kJackTag) + u" " + std::u16string(rest);
    }
    if (text.empty() || text.front() != u'[') return std::u16string(text);
    const std::size_t close = text.find(u']');
    // Without a closing bracket there is no tag to remove, so the whole text is the name.
    if (close == std::u16string_view::npos) return std::u16string(text);
    std::u16string_view rest = text.substr(close + 1);
    while (!rest.empty() && IsSpaceOrControl(rest.front())) rest.remove_prefix(1);
    return std::u16string(rest);
}

OutputKind OutputKindOfSetting(std::u16string_view text) {
    std::size_t length = 0;
    // The first word ends at a space or control character, so "[asio] Card" yields "[asio]", which
    // matches its tag regardless of case.
    while (length < text.size() && length < kMaxTextChars && !IsSpaceOrControl(text[length])) {
        ++length;
    }
    const std::u16string_view word = text.substr(0, length);
    if (EqualsIgnoringAsciiCase(word, kDirectSoundTag)) return OutputKind::kSharedMixer;
    if (EqualsIgnoringAsciiCase(word, kAsioTag)) return OutputKind::kDirectDriver;
    return OutputKind::kSystem;  // "[MME]" and anything unknown
}

std::u16string SoundOutSettingText(std::u16string_view deviceName) {
    if (CarriesItsOwnTag(deviceName)) return std::u16string(CutUtf16(std::u16string(deviceName), kMaxTextChars));
    // The cut comes after the prefix is added, so the limit covers prefix and name together.
    return std::u16string(CutUtf16(std::u16string(kMmePrefix) + std::u16string(deviceName), kMaxTextChars));
}

}  // namespace tactivo
