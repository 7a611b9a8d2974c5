/*
 * Checks that SendToAllInstances delivers an event first to the listeners of this instance and
 * then, over the instance bus, to the others. Deliveries hooks into both routes and writes them to
 * one log, so the tests can check order and content by index. Plain numbers arrive the same on
 * both sides. A design or runtime class goes out locally as its address, while the others get its
 * path or class name as text, under an event name whose prefix tells the kind.
 */
#include "designbasics/designhelpers/SendToAllInstances.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CEvt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

static_assert(sizeof(INT_PTR) == sizeof(void*), "event values must hold a pointer");

// Records the deliveries in order: this instance ("local") and the others.
class Deliveries : public CEvt::InstanceBus {
public:
    Deliveries() {
        // The listener captures this object, so it must not stay registered after the object is
        // gone; the destructor removes it.
        m_listener = CEvt::AddListener([this](const CEvtMessage& m) {
            m_log.push_back({"local", m});
            return false; // a failed local delivery must not stop the other one
        });
        m_previous = CEvt::SetInstanceBus(this);
    }
    ~Deliveries() override {
        // Puts back the bus that was set before, so that no pointer to this object remains and the
        // next test starts as this one did.
        CEvt::SetInstanceBus(m_previous);
        CEvt::RemoveListener(m_listener);
    }
    bool Deliver(const CEvtMessage& message) override {
        m_log.push_back({"others", message});
        return true;
    }

    struct Entry {
        std::string where;
        CEvtMessage message;
    };
    const std::vector<Entry>& Log() const { return m_log; }

private:
    std::vector<Entry> m_log;
    int m_listener;
    CEvt::InstanceBus* m_previous;
};

TEST(SendToAllInstances, PlainValuesGoBothWaysUnchanged) {
    Deliveries deliveries;
    // The value needs 37 bits, so it would not come through unchanged if it were cut to 32 bits on
    // the way.
    INT_PTR wide = static_cast<INT_PTR>(0x123456789ALL);
    SendToAllInstances("DefaultTechnologyFileChanged", wide, -1);
    ASSERT_EQ(deliveries.Log().size(), 2u);
    for (const auto& [where, m] : deliveries.Log()) {
        EXPECT_EQ(m.name.str(), "DefaultTechnologyFileChanged") << where;
        EXPECT_EQ(m.value1, wide) << where;
        EXPECT_EQ(m.value2, -1) << where;
        EXPECT_FALSE(m.hasText);
    }
    EXPECT_EQ(deliveries.Log()[0].where, "local");
    EXPECT_EQ(deliveries.Log()[1].where, "others");
}

TEST(SendToAllInstances, DesignGoesToOtherInstancesAsItsPath) {
    Deliveries deliveries;
    auto* design = new CPcbDesign;
    design->SetPathName("/designs/Board.pcb");
    SendToAllInstances("DesignColoursChanged", design);
    delete design; // the other instances keep a copy of the path, not its address

    ASSERT_EQ(deliveries.Log().size(), 2u);
    const CEvtMessage& local = deliveries.Log()[0].message;
    const CEvtMessage& others = deliveries.Log()[1].message;
    EXPECT_EQ(local.name.str(), "DesignColoursChanged");
    EXPECT_EQ(local.value1, reinterpret_cast<INT_PTR>(design));
    EXPECT_EQ(local.value2, 0);
    EXPECT_EQ(others.name.str(), "##DESIGN##.DesignColoursChanged");
    EXPECT_TRUE(others.hasText);
    EXPECT_EQ(others.text.str(), "/designs/Board.pcb");
    EXPECT_EQ(others.value2, 0);
}

TEST(SendToAllInstances, NullDesignAndEmptyEventName) {
    Deliveries deliveries;
    // The cast gives the null a type, so that the call is taken as one for a design.
    SendToAllInstances("", static_cast<CDesign*>(nullptr));
    SendToAllInstances("", RUNTIME_CLASS(CPcbDocument));
    // Two sends with two deliveries each: entries 0 and 1 belong to the null design, 2 and 3 to
    // the runtime class.
    ASSERT_EQ(deliveries.Log().size(), 4u);
    EXPECT_EQ(deliveries.Log()[0].message.value1, 0);
    EXPECT_EQ(deliveries.Log()[1].message.name.str(), "##DESIGN##.");
    EXPECT_EQ(deliveries.Log()[1].message.text.str(), "");
    EXPECT_EQ(deliveries.Log()[2].message.value1, reinterpret_cast<INT_PTR>(RUNTIME_CLASS(CPcbDocument)));
    EXPECT_EQ(deliveries.Log()[3].message.name.str(), "##RUNTIMECLASS##.");
    EXPECT_EQ(deliveries.Log()[3].message.text.str(), "CPcbDocument");
}

} // namespace
