/*
 * Delivers named events along two separate paths: Send calls the listeners of this process, while
 * SendToAllInstances hands the message to the installed bus and calls no local listener. Both read
 * one mutex-guarded registry and release the lock before calling out.
 */
#include "platform/wistram/CEvt.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, CEvt::Listener>> listeners;
    int nextId = 1;
    CEvt::InstanceBus* bus = nullptr;
};

Registry& Events() {
    static Registry registry;
    return registry;
}

bool DeliverLocally(const CEvtMessage& message) {
    // Listeners run from a copy taken under the lock, so one may add or remove listeners without
    // blocking on the mutex. The copy also means that a listener removed during a delivery can
    // still be called by it.
    std::vector<std::pair<int, CEvt::Listener>> listeners;
    {
        std::lock_guard lock(Events().mutex);
        listeners = Events().listeners;
    }
    bool handled = false;
    // The call stands left of the || so that later listeners still run after one has returned
    // true.
    for (auto& [id, listener] : listeners) handled = listener(message) || handled;
    return handled;
}

bool DeliverToOthers(const CEvtMessage& message) {
    CEvt::InstanceBus* bus;
    {
        std::lock_guard lock(Events().mutex);
        bus = Events().bus;
    }
    return bus && bus->Deliver(message);
}

} // namespace

bool CEvt::Send(const CString& event, INT_PTR value1, INT_PTR value2) {
    return DeliverLocally(CEvtMessage{event, value1, value2, CString(), false});
}

bool CEvt::SendToAllInstances(const CString& event, INT_PTR value1, INT_PTR value2) {
    return DeliverToOthers(CEvtMessage{event, value1, value2, CString(), false});
}

bool CEvt::SendToAllInstances(const CString& event, const CString& text, INT_PTR value2) {
    return DeliverToOthers(CEvtMessage{event, 0, value2, text, true});
}

int CEvt::AddListener(Listener listener) {
    std::lock_guard lock(Events().mutex);
    int id = Events().nextId++;
    Events().listeners.emplace_back(id, std::move(listener));
    return id;
}

void CEvt::RemoveListener(int id) {
    std::lock_guard lock(Events().mutex);
    auto& listeners = Events().listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it)
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
}

CEvt::InstanceBus* CEvt::SetInstanceBus(InstanceBus* bus) {
    std::lock_guard lock(Events().mutex);
    return std::exchange(Events().bus, bus);
}
