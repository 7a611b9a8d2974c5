/*
 * Checks that a local event reaches the listener alone and an event for all instances reaches the
 * bus alone. The earlier bus and listener state is restored at the end.
 */
#include "platform/wistram/CEvt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingBus : CEvt::InstanceBus {
    std::vector<CEvtMessage> messages;
    bool Deliver(const CEvtMessage& message) override {
        messages.push_back(message);
        return true;
    }
};

TEST(CEvt, LocalListenersAndOtherInstancesAreApart) {
    std::vector<CEvtMessage> local;
    int id = CEvt::AddListener([&](const CEvtMessage& m) {
        local.push_back(m);
        return true;
    });
    RecordingBus bus;
    CEvt::InstanceBus* previous = CEvt::SetInstanceBus(&bus);

    // Needs more than 32 bits, so a cut to int on the way would show.
    INT_PTR big = static_cast<INT_PTR>(0x7FFF12345678LL);
    EXPECT_TRUE(CEvt::Send("Changed", big, 2));
    {
        CString text = "/designs/a.pcb";
        EXPECT_TRUE(CEvt::SendToAllInstances("##DESIGN##.Changed", text, 0));
        // The message must hold its own copy of the text, since the sender's string changes and
        // goes out of scope before the check.
        text = "overwritten";
    }
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].value1, big);
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_TRUE(bus.messages[0].hasText);
    EXPECT_EQ(bus.messages[0].text.str(), "/designs/a.pcb");

    CEvt::SetInstanceBus(previous);
    CEvt::RemoveListener(id);
    // Nobody is left to receive either event.
    EXPECT_FALSE(CEvt::Send("Changed", 0, 0));
    EXPECT_FALSE(CEvt::SendToAllInstances("Changed", 0, 0));
}

} // namespace
