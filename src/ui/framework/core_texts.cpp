/*
 * Translates finished English sentences by looking them up in one fixed table. A text equal to an
 * entry goes straight to Qt's translator. Otherwise the entries with markers, compiled once into
 * regular expressions, are tried in table order, and the pieces they capture go through the same
 * lookup before they are put into the translated sentence. A text that fits no entry is split at
 * the separator, and what is still unknown stays in English. The check for listed texts follows
 * the same steps but only reports whether one succeeds.
 */
#include "ui/framework/core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

#include "ui/framework/qt_text.h"

namespace tactivo {
namespace {

// Must equal the context spelled out in the table's macros. lupdate collects the sentences under
// that literal, and a lookup under another context would find no translation.
constexpr char kContext[] = "CoreTexts";

// Every fixed sentence of the core that the windows show.
constexpr const char* kCoreTexts[] = {
    // presets
    QT_TRANSLATE_NOOP("CoreTexts", "Please enter the preset name."),
    QT_TRANSLATE_NOOP("CoreTexts", "A preset with same name already exists, please enter a different name."),
    QT_TRANSLATE_NOOP("CoreTexts", "Please enter a valid Tempo value between 10 to 280."),
    QT_TRANSLATE_NOOP("CoreTexts", "Please enter the setlist name."),
    QT_TRANSLATE_NOOP("CoreTexts", "A setlist with same name already exists, please enter a different name."),
    QT_TRANSLATE_NOOP("CoreTexts", "A setlist holds at most 999 entries."),
    QT_TRANSLATE_NOOP("CoreTexts", "Please enter the scheme name."),
    QT_TRANSLATE_NOOP("CoreTexts", "A sound scheme with same name already exists, please enter a different name."),
    QT_TRANSLATE_NOOP("CoreTexts", "A valid sound is a wav file with length should be greater than 0 and less than 250 ms."),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 This file cannot be used: %2."),
    // the sound check
    QT_TRANSLATE_NOOP("CoreTexts", "the file cannot be opened"),
    QT_TRANSLATE_NOOP("CoreTexts", "its encoding is not one Tactivo plays"),
    QT_TRANSLATE_NOOP("CoreTexts", "it is not a sound file Tactivo can read"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 ms: a sound must be longer than 0 ms"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 ms: a sound must be shorter than %2 ms"),
    // the rhythm tables
    QT_TRANSLATE_NOOP("CoreTexts", "None"),
    // the sound library
    QT_TRANSLATE_NOOP("CoreTexts", "Connection Failure"),
    QT_TRANSLATE_NOOP("CoreTexts", "Could not connect to server. Please check your internet connection and try again."),
    QT_TRANSLATE_NOOP("CoreTexts", "Download Error"),
    QT_TRANSLATE_NOOP("CoreTexts", "An error occurred while trying to download the file."),
    QT_TRANSLATE_NOOP("CoreTexts", "No such folder: %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "The library's files could not be stored: no space left on device."),
    QT_TRANSLATE_NOOP("CoreTexts", "Loading Sounds"),
    QT_TRANSLATE_NOOP("CoreTexts", "Connecting to Server..."),
    QT_TRANSLATE_NOOP("CoreTexts", "Downloading.."),
    QT_TRANSLATE_NOOP("CoreTexts", "Downloading File"),
    QT_TRANSLATE_NOOP("CoreTexts", "Downloaded"),
    QT_TRANSLATE_NOOP("CoreTexts", "Re-Downloaded"),
    // the pieces of a practice summary and of a song's status line, joined by " · "
    QT_TRANSLATE_NOOP("CoreTexts", "count-in %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1 on %2 off"),
    QT_TRANSLATE_NOOP("CoreTexts", "swing %1%"),
    QT_TRANSLATE_NOOP("CoreTexts", "count-in"),
    QT_TRANSLATE_NOOP("CoreTexts", "waiting"),
    QT_TRANSLATE_NOOP("CoreTexts", "bar %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "next: %1"),
    // tempo maps; the file's own line prefix last, since it would take any sentence apart
    QT_TRANSLATE_NOOP("CoreTexts", "%1: expected at least one entry (bars and a tempo)"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1: too large for a tempo map"),
    QT_TRANSLATE_NOOP("CoreTexts", "cannot read the tempo map '%1': %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "cannot read the tempo map '%1'"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected the tempo (T, T1-T2 or T1,T2,...), not %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected a tempo from %1 to %2, not %3"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected %1 tempos (one a beat of %2 bars of %3), not %4"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected a label before ':'"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected the number of bars"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected at least 1 bar, not 0"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected at most %1 bars"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected the meter as beats/denominator, each 1 to %1, not %2"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected the tempo"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected a pattern of %1 beats, not %2 (%3)"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected a pattern of X, x and . or a volume, not %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected a volume from 0 to 2, not %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "expected the end of the entry, not %1"),
    QT_TRANSLATE_NOOP("CoreTexts", "%1:%2: %3"),
    // a sound server that went away while playing
    QT_TRANSLATE_NOOP("CoreTexts", "the JACK server stopped or dropped the client"),
    QT_TRANSLATE_NOOP("CoreTexts", "the JACK server stopped or dropped the client (%1)"),
    // setlist entries
    QT_TRANSLATE_NOOP("CoreTexts", "an entry goes on after 1 to %1 bars, not '@%2'"),
    QT_TRANSLATE_NOOP("CoreTexts", "@end is for a map, which has an end; a preset goes on after @N bars"),
    QT_TRANSLATE_NOOP("CoreTexts", "map: needs the path of a tempo map"),
    QT_TRANSLATE_NOOP("CoreTexts", "an entry needs a preset name or map:PATH"),
};

// The core lists the parts of a summary or status line with this between them.
constexpr char16_t kPieceSeparator[] = u" \u00b7 ";

struct Pattern {
    // Points at the table's string literal, markers included, which is also the key for the
    // translation.
    const char* english;
    // Captures count by position, as the digit after % is not kept. An English entry therefore has
    // to number its markers from left to right; a translation may order them differently.
    QRegularExpression match;  // the pieces as captures, in the order of %1, %2...
};

// The listed sentences made of pieces, as expressions that take them apart.
const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> made;
        // Takes a single digit, so in "swing %1%" only "%1" is a marker and the last percent sign
        // stays literal text.
        static const QRegularExpression marker(QStringLiteral("%(\\d)"));
        for (const char* text : kCoreTexts) {
            const QString english = QString::fromUtf8(text);
            if (!english.contains(marker)) continue;
            QString expression;
            int last = 0;
            for (auto it = marker.globalMatch(english); it.hasNext();) {
                const auto m = it.next();
                // Escaped so that brackets and full stops in a sentence match only themselves.
                expression += QRegularExpression::escape(english.mid(last, m.capturedStart() - last));
                // A piece has at least one character, so "bar " with nothing after it does not fit
                // "bar %1".
                expression += QStringLiteral("(.+?)");
                last = static_cast<int>(m.capturedEnd());
            }
            expression += QRegularExpression::escape(english.mid(last));
            // Anchored at both ends, since the lazy capture would otherwise stop after the "1" of
            // "bar 12".
            made.push_back({text, QRegularExpression(QRegularExpression::anchoredPattern(expression))});
        }
        return made;
    }();
    return patterns;
}

bool ListedAsIs(const QByteArray& english) {
    for (const char* text : kCoreTexts) {
        if (english == text) return true;
    }
    return false;
}

// Calls itself for the pieces of a text. This ends because each pattern has fixed text besides its
// markers, which makes a piece shorter than its sentence; an entry of nothing but "%1" would
// recurse without end.
QString Shown(const QString& english) {
    const QByteArray key = english.toUtf8();
    if (ListedAsIs(key)) return QCoreApplication::translate(kContext, key.constData());
    for (const Pattern& pattern : Patterns()) {
        // The first match in table order wins, so moving an entry can change how a text is taken
        // apart. "a.txt:3: expected the number of bars" fits "%1:%2: %3", and its third piece is
        // itself a listed sentence.
        const QRegularExpressionMatch m = pattern.match.match(english);
        if (!m.hasMatch()) continue;
        QString shown = QCoreApplication::translate(kContext, pattern.english);
        // arg fills the lowest-numbered marker left, so the captures go in by order: "300 ms: a
        // sound must be shorter than 250 ms" puts 300 at %1, then 250 at %2, wherever the
        // translation has them.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) shown = shown.arg(Shown(m.captured(i)));
        return shown;
    }
    const QString separator = QString::fromUtf16(kPieceSeparator);
    // Reached only when no pattern fits the whole text. "waiting · bar 12" becomes "waiting",
    // which is listed, and "bar 12", which fits "bar %1".
    if (english.contains(separator)) {
        QStringList pieces = english.split(separator);
        for (QString& piece : pieces) piece = Shown(piece);
        return pieces.join(separator);
    }
    return english;
}

}  // namespace

QString CoreShown(std::u16string_view english) { return Shown(QtText(english)); }

bool CoreTextListed(std::u16string_view english) {
    const QString text = QtText(english);
    if (ListedAsIs(text.toUtf8())) return true;
    for (const Pattern& pattern : Patterns()) {
        // A fitting pattern is enough here; its pieces are not looked up.
        if (pattern.match.match(text).hasMatch()) return true;
    }
    // A list counts when one of its pieces is listed: the others are names and numbers.
    const QString separator = QString::fromUtf16(kPieceSeparator);
    // Also ends the recursion: the pieces of a split hold no separator, so the call below goes one
    // level deep.
    if (!text.contains(separator)) return false;
    for (const QString& piece : text.split(separator)) {
        if (CoreTextListed(CoreText(piece))) return true;
    }
    return false;
}

}  // namespace tactivo
