#pragma once

#include <cstddef>
#include <vector>

#include "ui/framework/window_message.h"

namespace tactivo {

class LDialog;

// What a handler answers: 0 not handled, 1 handled (the walk stops), anything else is
// remembered as the result while the walk goes on.
inline constexpr MessageResult kNotHandled = 0;
inline constexpr MessageResult kHandled = 1;

struct HandlerEntry;
using MessageCallback = MessageResult (*)(LDialog& window, WordParam word, LongParam param,
                                          const HandlerEntry& entry);

struct HandlerEntry {
    MessageId message = 0;
    MessageCallback callback = nullptr;
    void* context = nullptr;
    LongParam extra = 0;
};

// Handlers a window registers at run time for one message id, walked in the order they were
// added. Handlers may add or remove entries while a walk runs: removed ones are skipped at
// once, added ones take part from the next walk.
class MessageHandlerList {
public:
    void Add(MessageId message, MessageCallback callback, void* context = nullptr,
             LongParam extra = 0);
    // Removes the first entry with this message and callback, and this context unless it is
    // null. True if one was removed.
    bool Remove(MessageId message, MessageCallback callback, void* context = nullptr);

    // The result is the last remembered value if any, else 1 if a handler returned 1, else 0.
    MessageResult Walk(LDialog& window, MessageId message, WordParam word, LongParam param);

    bool Has(MessageId message) const;
    std::size_t Size() const;

private:
    struct Slot {
        HandlerEntry entry;
        bool alive = true;
    };
    void Compact();

    std::vector<Slot> slots_;
    int walking_ = 0;
};

}  // namespace tactivo
