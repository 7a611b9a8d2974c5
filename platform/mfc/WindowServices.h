#pragma once

#include "platform/mfc/WinTypes.h"

#include <functional>
#include <map>
#include <utility>

class CWnd;

// What changed in a window, for the view that mirrors it.
enum class WindowChange {
    kText,       // the window (edit field) text
    kItemInserted, // one item added (index given)
    kItems,      // items removed or the count set: the whole list
    kItem,       // one item's text (index given)
    kSelection,  // the selection or the caret
    kTopIndex,   // the first visible item
    kRedraw,     // everything is to be painted anew
    kDestroyed,
    kVisibility, // shown or hidden
    kEnabled,    // enabled or greyed
    kStyle,      // a style the view shows (read-only)
};

// The view of a window: a widget that shows the window's state. Called on
// the user-interface thread right after each change.
class CWindowPeer {
public:
    virtual ~CWindowPeer() = default;
    virtual void OnWindowChanged(CWnd& window, WindowChange change, int index) = 0;
};

// Window timers. The installed service starts and stops them and sends
// WM_TIMER to the window at each expiry. The default service,
// CManualTimerService, holds the running timers until someone fires them
// (headless programs and tests); a widgets program installs one over its
// event loop.
class CTimerService {
public:
    virtual ~CTimerService() = default;
    virtual bool Start(CWnd& window, UINT_PTR id, UINT elapse) = 0;
    virtual void Stop(CWnd& window, UINT_PTR id) = 0;
    // Forgets every timer of the window (it is being destroyed).
    virtual void StopAll(CWnd& window) = 0;

    static CTimerService& Current();
    // Installs a service (null: the default one); returns the previous one.
    static CTimerService* Install(CTimerService* service);
};

// Timers that expire only when fired. Firing sends WM_TIMER to each timer
// that runs at that moment, in the order started; a timer started while
// firing waits for the next round.
class CManualTimerService : public CTimerService {
public:
    bool Start(CWnd& window, UINT_PTR id, UINT elapse) override;
    void Stop(CWnd& window, UINT_PTR id) override;
    void StopAll(CWnd& window) override;

    // One round of expiries; the number of WM_TIMER messages sent.
    int FireAll();
    // Rounds until no timer runs or rounds reaches the limit; the rounds run.
    int RunUntilIdle(int limit = 1000000);
    bool IsRunning(const CWnd& window, UINT_PTR id) const;
    int RunningCount() const { return static_cast<int>(m_timers.size()); }

    static CManualTimerService& Default();

private:
    std::map<long long, std::pair<CWnd*, UINT_PTR>> m_timers; // start order to timer
    long long m_nextOrder = 0;
};

// Keys held down, as GetKeyState reports them (high bit set while down).
// The view of a window records the modifiers of each key event it passes on;
// tests set them directly.
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
short GetKeyState(int virtualKey);
void SetKeyDown(int virtualKey, bool down);
