#pragma once

#include "platform/stannard/CProgressWindow.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The Qt window of a progress job: title, one or two bars with a message
// line each, and a Stop button. The job drives it; it never runs an event
// loop of its own but handles pending events whenever the job polls it.
class QtProgressWindow : public QDialog, public CProgressWindow {
public:
    explicit QtProgressWindow(int bars, QWidget* parent = nullptr);

    void Show(int delay) override;
    void Hide() override;
    void SetTitle(const CString& title) override;
    void SetRange(int bar, int lower, int upper) override;
    void SetPos(int bar, int position) override;
    void SetMessage(int bar, const CString& text) override;
    bool PollCancel() override;

    QProgressBar* Bar(int bar) const { return m_bars[bar == 1 ? 1 : 0]; }
    QLabel* Message(int bar) const { return m_messages[bar == 1 ? 1 : 0]; }
    QPushButton* StopButton() const { return m_stop; }

protected:
    // Closing the window asks the job to stop, as the button does.
    void reject() override;

private:
    int m_barCount;
    QProgressBar* m_bars[2] = {};
    QLabel* m_messages[2] = {};
    QPushButton* m_stop = nullptr;
    bool m_cancelRequested = false;
    int m_delay = 0;
    QElapsedTimer m_clock;
};

// Makes every progress job that runs from now on show a QtProgressWindow.
// Needs a QApplication.
void InstallQtProgressWindows();
