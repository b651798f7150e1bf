#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tactivo {

// The field of a preset or sound scheme entry that a refusal points at.
enum class EntryField { kName, kTempo };

// Why an entry was not stored: the sentence for the user and where it belongs. The dialogs
// show it at the field, tactivo-cli prints it.
struct EntryRefusal {
    EntryField field;
    std::u16string_view message;
};

// What storing an entry did.
struct SaveResult {
    std::optional<EntryRefusal> refusal;  // set: refused, nothing written
    // The record written; empty when nothing was, though accepted: the record being changed
    // had gone meanwhile, or its file could not be written.
    std::u16string recordName;
    int error = 0;  // the errno of a file that could not be written, 0 for none

    bool Accepted() const { return !refusal; }
};

}  // namespace tactivo
