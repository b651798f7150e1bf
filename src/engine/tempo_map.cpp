/*
 * Reads a tempo map from text, one entry a line, and answers questions about its timing.
 * ReadTempoMap loads the file and hands it to ParseTempoMap, which splits it into lines; ParseLine
 * takes each line's words in a fixed order: label, bars, meter, tempo, pattern, volume. The first
 * error stops the parse, and its message travels up as text to gain the file name and line number.
 * The entry methods then give the tempo and length of single beats, which the map adds up.
 */
#include "engine/tempo_map.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tactivo {
namespace {

// A file far beyond any song is refused before it is read.
constexpr std::uintmax_t kMaxMapFileBytes = 16u << 20;

// Plain comparisons, unlike std::isdigit, do not depend on the locale and are defined for negative
// char values too.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Counting the carriage return as space lets files with Windows line ends parse the same way.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsMark(char c) { return c == 'X' || c == 'x' || c == '.'; }

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        // Trailing spaces leave start at the end of the line, and this test keeps an empty word
        // out.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Digits only.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus and stops quietly at the first foreign character, so "-3"
    // fails on its first character and "8x" on the end. A number too large for 64 bits comes back
    // as an error.
    if (error != std::errc() || end != text.data() + text.size() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    return value;
}

// An unsigned decimal without an exponent: "12", "12.", "12.5", ".5".
std::optional<double> Decimal(std::string_view text) {
    std::size_t digits = 0;
    std::size_t points = 0;
    for (char c : text) {
        if (IsDigit(c)) {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // A lone "." has no digits. The scan above has already refused signs, exponents and words such
    // as "inf", which from_chars would accept.
    if (digits == 0 || points > 1) return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsPattern(std::string_view word) {
    // ParseLine passes an empty word once the line has run out, and that must not count as a
    // pattern.
    if (word.empty()) return false;
    for (char c : word) {
        if (!IsMark(c)) return false;
    }
    return true;
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

std::string Number(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value, so
    // 30.0 becomes "30".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// One line's entry, or what was expected.
struct LineParse {
    std::optional<TempoMapEntry> entry;  // nothing on a blank or comment line
    std::string expected;
};

LineParse Fail(std::string message) { return LineParse{std::nullopt, std::move(message)}; }

// Fills the entry's tempi from a tempo word; empty when it parsed, else what was expected.
std::string ParseTempo(std::string_view word, TempoMapEntry& entry) {
    std::vector<std::string_view> parts;
    // Split at the first dash only, so a gradual tempo has exactly two parts. In "80-100-120" the
    // second part is "100-120", which Decimal refuses.
    if (const std::size_t dash = word.find('-'); dash != std::string_view::npos) {
        entry.kind = MapTempoKind::kGradual;
        parts = {word.substr(0, dash), word.substr(dash + 1)};
    } else if (word.find(',') != std::string_view::npos) {
        entry.kind = MapTempoKind::kPerBeat;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = word.find(',', start);
            // For the last part comma is npos, and substr cuts the oversized length at the end of
            // the word. A trailing comma leaves an empty part, which Decimal refuses.
            parts.push_back(word.substr(start, comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    } else {
        entry.kind = MapTempoKind::kSteady;
        parts = {word};
    }
    for (std::string_view part : parts) {
        const std::optional<double> tempo = Decimal(part);
        if (!tempo) {
            return "expected the tempo (T, T1-T2 or T1,T2,...), not " + Quoted(word);
        }
        if (*tempo < kMinMapTempo || *tempo > kMaxMapTempo) {
            return "expected a tempo from " + Number(kMinMapTempo) + " to " + Number(kMaxMapTempo) +
                   ", not " + Quoted(part);
        }
        entry.tempi.push_back(*tempo);
    }
    // Needs the entry's bars and beats, so ParseLine fills those in first. Two bars of 4 beats
    // take 8 tempos.
    if (entry.kind == MapTempoKind::kPerBeat &&
        static_cast<std::int64_t>(entry.tempi.size()) != entry.Beats()) {
        return "expected " + std::to_string(entry.Beats()) + " tempos (one a beat of " +
               std::to_string(entry.bars) + " bars of " + std::to_string(entry.beats) + "), not " +
               std::to_string(entry.tempi.size());
    }
    return {};
}

LineParse ParseLine(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words = Words(line);
    // Neither an entry nor a message: the caller skips the line but still counts it.
    if (words.empty()) return {};

    TempoMapEntry entry;
    std::size_t next = 0;
    // Looked for in the first word only, so a label cannot contain spaces and its colon must touch
    // it.
    if (const std::size_t colon = words[0].find(':'); colon != std::string_view::npos) {
        entry.label = std::string(words[0].substr(0, colon));
        if (entry.label.empty()) return Fail("expected a label before ':'");
        // "intro:8" as well as "intro: 8".
        if (colon + 1 < words[0].size()) {
            // The rest of the word takes the label's place and next stays at 0, so the bars are
            // read from it.
            words[0] = words[0].substr(colon + 1);
        } else {
            next = 1;
        }
    }
    // Reads the current next at each call, and gives an empty view past the last word, so a
    // missing word can be tested like any other.
    auto word = [&]() -> std::string_view {
        return next < words.size() ? words[next] : std::string_view();
    };

    const std::optional<std::int64_t> bars = WholeNumber(word());
    if (!bars) return Fail("expected the number of bars");
    // WholeNumber gives no negative values, so anything below 1 is 0.
    if (*bars < 1) return Fail("expected at least 1 bar, not 0");
    if (*bars > kMaxMapBars) return Fail("expected at most " + std::to_string(kMaxMapBars) + " bars");
    entry.bars = *bars;
    ++next;

    // The meter is optional and known by its slash: in "8 3/4 120" it is read here, while in "8
    // 120" the second word goes on to be the tempo.
    if (const std::size_t slash = word().find('/'); slash != std::string_view::npos) {
        const std::optional<std::int64_t> beats = WholeNumber(word().substr(0, slash));
        const std::optional<std::int64_t> denominator = WholeNumber(word().substr(slash + 1));
        if (!beats || !denominator || *beats < 1 || *beats > kMaxBarBeats || *denominator < 1 ||
            *denominator > kMaxMapDenominator) {
            return Fail("expected the meter as beats/denominator, each 1 to " +
                        std::to_string(kMaxBarBeats) + ", not " + Quoted(word()));
        }
        entry.beats = static_cast<std::int32_t>(*beats);
        entry.denominator = static_cast<std::int32_t>(*denominator);
        ++next;
    }

    if (word().empty()) return Fail("expected the tempo");
    if (std::string expected = ParseTempo(word(), entry); !expected.empty()) return Fail(expected);
    ++next;

    // The marks used when no pattern follows: an accent on the first beat and plain beats after
    // it.
    entry.marks.assign(static_cast<std::size_t>(entry.beats), BeatMark::kBeat);
    entry.marks[0] = BeatMark::kAccent;
    // Pattern and volume are both optional, in this order. A word that is no pattern stays in
    // place and is tried as the volume.
    if (IsPattern(word())) {
        if (static_cast<std::int64_t>(word().size()) != entry.beats) {
            return Fail("expected a pattern of " + std::to_string(entry.beats) + " beats, not " +
                        std::to_string(word().size()) + " (" + Quoted(word()) + ")");
        }
        for (std::size_t i = 0; i < word().size(); ++i) {
            const char c = word()[i];
            entry.marks[i] = c == 'X' ? BeatMark::kAccent : c == 'x' ? BeatMark::kBeat : BeatMark::kSilent;
        }
        ++next;
    }

    if (!word().empty()) {
        const std::optional<double> volume = Decimal(word());
        if (!volume) return Fail("expected a pattern of X, x and . or a volume, not " + Quoted(word()));
        // Only the upper limit is tested, since Decimal accepts no sign.
        if (*volume > kMaxMapVolume) return Fail("expected a volume from 0 to 2, not " + Quoted(word()));
        entry.volume = *volume;
        ++next;
    }
    if (!word().empty()) return Fail("expected the end of the entry, not " + Quoted(word()));
    return LineParse{std::move(entry), {}};
}

}  // namespace

double TempoMapEntry::TempoAtBeat(std::int64_t i) const {
    switch (kind) {
        case MapTempoKind::kSteady: return tempi[0];
        case MapTempoKind::kPerBeat: return tempi[static_cast<std::size_t>(i)];
        case MapTempoKind::kGradual:
            // The tempo at the start of beat i. From 100 to 120 over 4 beats this gives 100, 105,
            // 110 and 115; 120 is reached only as the last beat ends.
            return tempi[0] + (tempi[1] - tempi[0]) * static_cast<double>(i) / static_cast<double>(Beats());
    }
    return tempi[0];
}

long double TempoMapEntry::BeatSeconds(std::int64_t i) const {
    // The tempo counts quarter notes, which last 60 / tempo seconds, so a note of 1/denominator
    // lasts 240 / denominator / tempo. An eighth at 120 lasts 0.25 s.
    const long double quarters = 240.0L / denominator;
    if (kind != MapTempoKind::kGradual) return quarters / TempoAtBeat(i);
    // The beat lasts as a beat at the logarithmic mean of its start and end tempo.
    const long double n = static_cast<long double>(Beats());
    const long double a = tempi[0] + (tempi[1] - tempi[0]) * static_cast<long double>(i) / n;
    const long double b = tempi[0] + (tempi[1] - tempi[0]) * static_cast<long double>(i + 1) / n;
    // Equal tempi, as in "80-80", would make the formula below divide zero by zero.
    if (a == b) return quarters / a;
    // A single quarter going from 60 to 120 lasts 60 * ln 2 / 60, about 0.693 s. When slowing
    // down, both the logarithm and the difference are negative, so the result stays positive.
    return quarters * std::log(b / a) / (b - a);
}

std::optional<std::size_t> TempoMap::EntryLabelled(std::string_view label) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The first match wins when labels repeat, and an empty label finds the first entry
        // without one.
        if (entries[i].label == label) return i;
    }
    return std::nullopt;
}

// The bar counts from 0 at the start of entry first. With entries of 4 and 8 bars, bar 5 leaves 1
// after the first and falls in the second. A bar past the end gives the last entry.
std::size_t TempoMap::EntryOfBar(std::int64_t bar, std::size_t first) const {
    std::size_t i = first;
    while (i + 1 < entries.size() && bar >= entries[i].bars) {
        bar -= entries[i].bars;
        ++i;
    }
    return i;
}

long double TempoMap::Seconds(std::size_t first) const {
    long double seconds = 0.0L;
    for (std::size_t e = first; e < entries.size(); ++e) {
        // Added beat by beat, because the length can change from one beat to the next within an
        // entry.
        for (std::int64_t i = 0; i < entries[e].Beats(); ++i) seconds += entries[e].BeatSeconds(i);
    }
    return seconds;
}

TempoMapParse ParseTempoMap(std::string_view text, std::string_view fileName) {
    TempoMapParse result;
    TempoMap map;
    std::int32_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a newline; find then gives npos, which min turns into the end of
        // the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Blank and comment lines count too, so messages and entries carry the line's real place
        // in the file.
        ++lineNumber;
        LineParse line = ParseLine(text.substr(start, end - start));
        if (!line.expected.empty()) {
            result.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + line.expected;
            return result;
        }
        if (line.entry) {
            line.entry->line = lineNumber;
            map.entries.push_back(std::move(*line.entry));
        }
        start = end + 1;
    }
    // Text with nothing but comments and blank lines ends up here.
    if (map.entries.empty()) {
        result.error = std::string(fileName) + ": expected at least one entry (bars and a tempo)";
        return result;
    }
    result.map = std::move(map);
    return result;
}

TempoMapParse ReadTempoMap(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A failed file_size returns the largest possible value, so without the error test a missing
    // file would be called too large. The failure itself is left to the opening below.
    if (!error && size > kMaxMapFileBytes) {
        return TempoMapParse{std::nullopt, name + ": too large for a tempo map"};
    }
    std::ifstream file(path, std::ios::binary);
    // Some platforms open a directory as a stream without complaint, so it is tested for
    // separately.
    if (!file || std::filesystem::is_directory(path, error)) {
        // When opening fails, the condition above skips is_directory, so errno has not been
        // changed by that call.
        const int why = file ? EISDIR : errno;
        return TempoMapParse{std::nullopt, "cannot read the tempo map '" + name + "': " + std::strerror(why)};
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return TempoMapParse{std::nullopt, "cannot read the tempo map '" + name + "'"};
    }
    return ParseTempoMap(text, name);
}

}  // namespace tactivo
