/*
 * Delivers messages, state changes and timers for headless windows. SendMessage runs WindowProc
 * directly, so the handler has finished when the call returns. Setters store the new state before
 * they tell the peer, which can then read it back. Timers go to the installed service, or else to
 * a manual one that fires only when asked. The service pointer and the key map are globals without
 * locking.
 */
#include "platform/mfc/CWnd.h"

#include <vector>

CWnd::~CWnd() {
    // Timer entries hold a plain pointer to the window and must not outlive it; DestroyWindow has
    // already stopped them for a destroyed one.
    if (!m_destroyed) CTimerService::Current().StopAll(*this);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProc(message, wParam, lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) OnCommand(wParam, lParam);
    return 0;
}

void CWnd::NotifyParent(UINT code) {
    if (OnReflectedNotify(code)) return;
    if (m_parentWnd)
        m_parentWnd->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_controlId), static_cast<WORD>(code)),
                                 reinterpret_cast<LPARAM>(this));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse) {
    // Id 0 is refused because 0 is the failure result.
    if (m_destroyed || id == 0) return 0;
    return CTimerService::Current().Start(*this, id, elapse) ? id : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    CTimerService::Current().Stop(*this, id);
    return TRUE;
}

void CWnd::SetWindowTextA(const CString& text) {
    m_windowText = text;
    NotifyPeer(WindowChange::kText);
}

void CWnd::RedrawWindow(UINT) {
    ++m_redrawCount;
    NotifyPeer(WindowChange::kRedraw);
}

void CWnd::DestroyWindow() {
    if (m_destroyed) return;
    // The handler runs before the timers stop, so a timer it starts is stopped as well. After that
    // the flag makes SetTimer refuse new ones.
    SendMessage(WM_DESTROY);
    CTimerService::Current().StopAll(*this);
    m_destroyed = true;
    NotifyPeer(WindowChange::kDestroyed);
}

BOOL CWnd::ShowWindow(int command) {
    const bool was = m_visible;
    m_visible = command != SW_HIDE;
    if (was != m_visible) NotifyPeer(WindowChange::kVisibility);
    return was ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    const bool wasDisabled = !m_enabled;
    m_enabled = enable != FALSE;
    // Equal means changed: a disabled window (true) that is now enabled (true) notifies, an
    // enabled one (false) enabled again does not.
    if (wasDisabled == m_enabled) NotifyPeer(WindowChange::kEnabled);
    return wasDisabled ? TRUE : FALSE;
}

// Stops at the first popup, or at the topmost window if there is none: for an edit in a pane of a
// popup dialog, the dialog, even if a frame owns it.
CWnd* CWnd::GetParentOwner() const {
    CWnd* top = m_parentWnd;
    while (top && !top->m_popup && top->m_parentWnd) top = top->m_parentWnd;
    return top;
}

void CWnd::ModifyStyleShown(DWORD remove, DWORD add) {
    ModifyStyle(remove, add);
    NotifyPeer(WindowChange::kStyle);
}

void CWnd::NotifyPeer(WindowChange change, int index) {
    if (m_peer) m_peer->OnWindowChanged(*this, change, index);
}

namespace {
CTimerService* g_timerService = nullptr;
} // namespace

CTimerService& CTimerService::Current() { return g_timerService ? *g_timerService : CManualTimerService::Default(); }

CTimerService* CTimerService::Install(CTimerService* service) {
    CTimerService* previous = g_timerService;
    g_timerService = service;
    return previous;
}

CManualTimerService& CManualTimerService::Default() {
    static CManualTimerService service;
    return service;
}

bool CManualTimerService::Start(CWnd& window, UINT_PTR id, UINT) {
    // Starting a running id again replaces its timer under a new order number, so a window has one
    // timer per id. The interval is ignored.
    Stop(window, id);
    m_timers.emplace(m_nextOrder++, std::make_pair(&window, id));
    return true;
}

void CManualTimerService::Stop(CWnd& window, UINT_PTR id) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        if (it->second.first == &window && it->second.second == id) {
            m_timers.erase(it);
            return;
        }
}

void CManualTimerService::StopAll(CWnd& window) {
    std::erase_if(m_timers, [&window](const auto& entry) { return entry.second.first == &window; });
}

int CManualTimerService::FireAll() {
    // Timers of this round only, each checked again before it fires since an
    // earlier one may have stopped it.
    std::vector<long long> round;
    // Order numbers, unlike iterators, stay usable when a handler erases entries. A timer
    // restarted by a handler has a new number and waits for the next round.
    for (const auto& entry : m_timers) round.push_back(entry.first);
    int sent = 0;
    for (long long order : round) {
        auto it = m_timers.find(order);
        if (it == m_timers.end()) continue;
        // Copies the pair, since the handler may stop this timer and erase the entry.
        auto [window, id] = it->second;
        window->SendMessage(WM_TIMER, id);
        ++sent;
    }
    return sent;
}

int CManualTimerService::RunUntilIdle(int limit) {
    int rounds = 0;
    // A timer stays until it is stopped, so the limit is what ends the loop for one that keeps
    // running. The result counts rounds, not messages.
    while (!m_timers.empty() && rounds < limit) {
        FireAll();
        ++rounds;
    }
    return rounds;
}

bool CManualTimerService::IsRunning(const CWnd& window, UINT_PTR id) const {
    for (const auto& entry : m_timers)
        if (entry.second.first == &window && entry.second.second == id) return true;
    return false;
}

namespace {
std::map<int, bool> g_keysDown;
} // namespace

short GetKeyState(int virtualKey) {
    auto it = g_keysDown.find(virtualKey);
    // The top bit marks a held key and makes the short negative, so a caller can test for < 0.
    return (it != g_keysDown.end() && it->second) ? static_cast<short>(0x8000) : 0;
}

void SetKeyDown(int virtualKey, bool down) { g_keysDown[virtualKey] = down; }
