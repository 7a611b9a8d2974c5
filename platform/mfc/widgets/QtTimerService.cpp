/*
 * Runs window timers as QTimers, kept in a map by window and id. Construction installs the service
 * and remembers the previous one, which the destructor puts back before it deletes the remaining
 * timers.
 */
#include "platform/mfc/widgets/QtTimerService.h"

#include "platform/mfc/CWnd.h"

#include <QTimer>

QtTimerService::QtTimerService() { m_previous = CTimerService::Install(this); }

QtTimerService::~QtTimerService() {
    CTimerService::Install(m_previous);
    for (auto& [key, timer] : m_timers) delete timer;
}

bool QtTimerService::Start(CWnd& window, UINT_PTR id, UINT elapse) {
    // Starting an id again replaces its timer. Without this the old one would go on firing with no
    // map entry left to stop it by.
    Stop(window, id);
    auto* timer = new QTimer(this);
    timer->setInterval(static_cast<int>(elapse));
    CWnd* target = &window;
    // The window is held as a plain pointer, so its timers must be stopped before it is destroyed.
    QObject::connect(timer, &QTimer::timeout, this, [target, id] { target->SendMessage(WM_TIMER, id); });
    m_timers[{&window, id}] = timer;
    timer->start();
    return true;
}

void QtTimerService::Stop(CWnd& window, UINT_PTR id) {
    auto it = m_timers.find({&window, id});
    if (it == m_timers.end()) return;
    it->second->stop();
    // The timer may be the one whose timeout is running now.
    it->second->deleteLater();
    m_timers.erase(it);
}

void QtTimerService::StopAll(CWnd& window) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == &window) {
            it->second->stop();
            it->second->deleteLater();
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}
