/*
 * Keeps a window's run-time handlers for all message ids in one vector, in the order added. Remove
 * only marks a slot dead, and Compact erases dead slots once no walk is running, so the indexes of
 * a running walk stay valid, nested walks included.
 */
#include "ui/framework/message_handler_list.h"

#include <algorithm>

namespace tactivo {

void MessageHandlerList::Add(MessageId message, MessageCallback callback, void* context,
                             LongParam extra) {
    slots_.push_back({HandlerEntry{message, callback, context, extra}, true});
}

bool MessageHandlerList::Remove(MessageId message, MessageCallback callback, void* context) {
    for (auto& slot : slots_) {
        const auto& e = slot.entry;
        if (slot.alive && e.message == message && e.callback == callback &&
            (context == nullptr || e.context == context)) {
            slot.alive = false;
            if (walking_ == 0) Compact();
            return true;
        }
    }
    return false;
}

MessageResult MessageHandlerList::Walk(LDialog& window, MessageId message, WordParam word,
                                       LongParam param) {
    MessageResult remembered = kNotHandled;
    bool handled = false;
    ++walking_;
    // Index-based: a handler may append entries, which can move the vector.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!slots_[i].alive || slots_[i].entry.message != message) continue;
        // Copied because the callback may add handlers and so move the slots while it still reads
        // its entry.
        const HandlerEntry entry = slots_[i].entry;
        const MessageResult r = entry.callback(window, word, param, entry);
        if (r == kHandled) {
            handled = true;
            break;
        }
        if (r != kNotHandled) remembered = r;
    }
    if (--walking_ == 0) Compact();
    // A remembered value outranks a plain 1: answers 5, 7, 1 give 7, and handlers after the 1 are
    // not called.
    if (remembered != kNotHandled) return remembered;
    return handled ? kHandled : kNotHandled;
}

// Dead slots do not count, so a handler removed during a walk is gone from here at once.
bool MessageHandlerList::Has(MessageId message) const {
    return std::any_of(slots_.begin(), slots_.end(), [message](const Slot& s) {
        return s.alive && s.entry.message == message;
    });
}

std::size_t MessageHandlerList::Size() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.alive; }));
}

void MessageHandlerList::Compact() {
    std::erase_if(slots_, [](const Slot& s) { return !s.alive; });
}

}  // namespace tactivo
