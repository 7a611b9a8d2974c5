#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <functional>

// A named event with two pointer-sized values, or with a text where a value
// would be an address that means nothing in another process.
struct CEvtMessage {
    CString name;
    INT_PTR value1 = 0;
    INT_PTR value2 = 0;
    CString text;
    bool hasText = false;
};

// The host's event service: named events for the windows of this instance
// and for the other running instances of the host program.
class CEvt {
public:
    // Delivers to the listeners of this instance; true when one handled it.
    static bool Send(const CString& event, INT_PTR value1, INT_PTR value2);
    // Delivers to the other running instances; false when none was reached.
    static bool SendToAllInstances(const CString& event, INT_PTR value1, INT_PTR value2);
    // Delivers a text to the other running instances. The text is copied
    // into the message, so the caller's string may go away on return.
    static bool SendToAllInstances(const CString& event, const CString& text, INT_PTR value2);

    using Listener = std::function<bool(const CEvtMessage& message)>;
    // A listener of this instance; returns the id to remove it with.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // The way to the other instances, installed by the host; without one
    // there is no other instance to reach.
    class InstanceBus {
    public:
        virtual ~InstanceBus() = default;
        virtual bool Deliver(const CEvtMessage& message) = 0;
    };
    // Installs a bus and returns the previous one (not owned).
    static InstanceBus* SetInstanceBus(InstanceBus* bus);
};
