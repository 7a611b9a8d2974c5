#pragma once

#include "platform/mfc/WindowServices.h"

#include <QObject>

#include <map>
#include <utility>

class QTimer;

// Window timers on the Qt event loop: each is a QTimer of the user-interface
// thread that sends WM_TIMER to its window until stopped. Installed with
// Install(), removed by its destructor.
class QtTimerService : public QObject, public CTimerService {
public:
    QtTimerService();
    ~QtTimerService() override;

    bool Start(CWnd& window, UINT_PTR id, UINT elapse) override;
    void Stop(CWnd& window, UINT_PTR id) override;
    void StopAll(CWnd& window) override;

private:
    std::map<std::pair<CWnd*, UINT_PTR>, QTimer*> m_timers;
    CTimerService* m_previous = nullptr;
};
