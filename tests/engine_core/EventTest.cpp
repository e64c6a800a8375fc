/*
 * Checks the order in which an event calls its handlers, what happens when handlers are added or
 * removed while it is being raised, and that a Subscription ends with its scope. Handlers write to
 * a shared list or counter, which is compared after each raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using namespace engine;

TEST(Event, HandlersRunInOrderAndMayRemoveThemselves) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Token self = 0;
    Event<int>::Token third = 0;
    event.Add([&](int v) { calls.push_back("first " + std::to_string(v)); });
    self = event.Add([&](int) {
        calls.push_back("self-removing");
        event.Remove(self);
        // third is captured by reference, so it already holds its real token when this runs.
        event.Remove(third);  // a later handler removed during the raise is skipped
    });
    third = event.Add([&](int) { calls.push_back("third"); });
    event.Add([&](int) {
        calls.push_back("last");
        event.Add([&](int) { calls.push_back("added during raise"); });
    });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self-removing", "last"}));
    calls.clear();
    event.Raise(2);
    // A handler added during a raise first runs in the next one. "last" adds another in this raise
    // too, yet the text appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "last", "added during raise"}));
}

TEST(Event, SubscriptionRemovesOnScopeExit) {
    Event<> event;
    int count = 0;
    {
        Subscription<> sub(event, [&] { ++count; });
        EXPECT_TRUE(event.HasSubscribers());
        event.Raise();
    }
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise();
    EXPECT_EQ(count, 1);
}
