#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tactivo {

// The text form of records: names, keys and values in UTF-8 (the stored form, which keeps the
// escaped bytes of a path) with every byte outside a-z A-Z 0-9 - _ . ! ~ written as %XX
// (upper-case hex).

std::string EncodeRecordText(std::u16string_view text);
// %XX is the byte XX, '+' is a space, a zero byte (written either way) is dropped; a '%' without two hex digits
// stands for itself.
std::u16string DecodeRecordText(std::string_view encoded);

// The file name of a record without ".dat": the encoded name, cut so that the file name fits
// the file system and never in the middle of a %XX or of a character.
std::string RecordFileStem(std::u16string_view name);

using RecordPair = std::pair<std::u16string, std::u16string>;

// "key=value" pairs joined by '&'. Keys are cut to their first 63 characters; pairs with an
// empty key are skipped.
std::vector<RecordPair> ParseRecordContent(std::string_view content);
std::string SerializeRecordPair(std::u16string_view key, std::u16string_view value);

}  // namespace tactivo
