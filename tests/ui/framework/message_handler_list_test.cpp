/*
 * Checks how MessageHandlerList calls its handlers in the order they were added and turns their
 * answers into one result. An answer of 0 declines, 1 ends the walk as handled, and another value
 * is remembered while the walk goes on. The handler Answer returns the extra value of its own
 * entry and logs it in the vector passed as context, so a test picks the answers when it adds the
 * entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/framework/l_dialog.h"
#include "ui/framework/message_handler_list.h"

namespace tactivo {
namespace {

constexpr MessageId kMessage = 0x8100;

// Each handler's answer comes from the entry's extra value; calls are logged in context.
MessageResult Answer(LDialog&, WordParam, LongParam, const HandlerEntry& entry) {
    // The context has lost its type, so an entry for Answer must be added with a pointer to a
    // vector of LongParam.
    static_cast<std::vector<LongParam>*>(entry.context)->push_back(entry.extra);
    return entry.extra;
}

struct WalkCase {
    const char* name;
    std::vector<LongParam> answers;
    MessageResult result;
    // How many handlers ran, which shows where the walk stopped.
    std::size_t calls;
};

class HandlerListWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(HandlerListWalk, ResultFollowsTheRule) {
    const WalkCase& c = GetParam();
    LDialog window;
    MessageHandlerList list;
    std::vector<LongParam> calls;
    for (const LongParam answer : c.answers) list.Add(kMessage, Answer, &calls, answer);
    EXPECT_EQ(list.Walk(window, kMessage, 0, 0), c.result);
    EXPECT_EQ(calls.size(), c.calls);
}

// With {5, 1, 9} the 5 is remembered, the 1 stops the walk before 9, and the result is 5 after two
// calls. With {5, 0, 9} the 0 leaves the 5 alone and 9 then replaces it.
INSTANTIATE_TEST_SUITE_P(
    Rules, HandlerListWalk,
    testing::Values(WalkCase{"nobody", {}, 0, 0}, WalkCase{"allDecline", {0, 0}, 0, 2},
                    WalkCase{"handledStopsTheWalk", {0, 1, 7}, 1, 2},
                    WalkCase{"lastRememberedWins", {5, 0, 9}, 9, 3},
                    WalkCase{"rememberedOutranksHandled", {5, 1, 9}, 5, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandlerList, OnlyEntriesForTheMessageAreWalked) {
    LDialog window;
    MessageHandlerList list;
    std::vector<LongParam> calls;
    // If this entry were called, its 1 would end the walk before the 3.
    list.Add(kMessage + 1, Answer, &calls, 1);
    list.Add(kMessage, Answer, &calls, 3);
    EXPECT_EQ(list.Walk(window, kMessage, 0, 0), 3);
    EXPECT_EQ(calls, (std::vector<LongParam>{3}));
}

TEST(HandlerList, RemoveTakesTheFirstMatchAndHonoursTheContext) {
    LDialog window;
    MessageHandlerList list;
    std::vector<LongParam> a, b;
    list.Add(kMessage, Answer, &a, 0);
    list.Add(kMessage, Answer, &b, 0);
    // The two entries differ in context alone, so this passes over the first one; the second
    // attempt finds nothing left to match.
    EXPECT_TRUE(list.Remove(kMessage, Answer, &b));
    EXPECT_FALSE(list.Remove(kMessage, Answer, &b));
    list.Walk(window, kMessage, 0, 0);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(list.Remove(kMessage, Answer));  // any context
    EXPECT_EQ(list.Size(), 0u);
}

// A handler is not told which list is calling it, so the test puts the list here before the walk.
MessageHandlerList* listUnderTest = nullptr;

MessageResult RemoveTheNext(LDialog&, WordParam, LongParam, const HandlerEntry& entry) {
    // Both entries share one context, which is how the next one can be named from here.
    listUnderTest->Remove(kMessage, Answer, entry.context);
    return 0;
}

TEST(HandlerList, AnEntryRemovedDuringTheWalkIsNotCalled) {
    LDialog window;
    MessageHandlerList list;
    listUnderTest = &list;
    std::vector<LongParam> calls;
    list.Add(kMessage, RemoveTheNext, &calls);
    list.Add(kMessage, Answer, &calls, 4);
    EXPECT_EQ(list.Walk(window, kMessage, 0, 0), 0);
    EXPECT_TRUE(calls.empty());
    // The entry for RemoveTheNext is still in the list.
    EXPECT_EQ(list.Size(), 1u);
}

}  // namespace
}  // namespace tactivo
