/*
 * Shows a job's progress and collects the user's wish to stop. Show starts a clock and opens the
 * window at once when there is no delay; otherwise a later PollCancel opens it when the delay has
 * run out. The Stop button and closing the window set the same flag, which PollCancel returns to
 * the job and which stays set once raised.
 */
#include "platform/stannard/widgets/QtProgressWindow.h"

#include "platform/stannard/CProgressDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QtProgressWindow::QtProgressWindow(int bars, QWidget* parent) : QDialog(parent), m_barCount(bars == 2 ? 2 : 1) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (int bar = 0; bar < m_barCount; ++bar) {
        m_messages[bar] = new QLabel(this);
        m_bars[bar] = new QProgressBar(this);
        layout->addWidget(m_messages[bar]);
        layout->addWidget(m_bars[bar]);
    }
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    layout->addWidget(m_stop);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
}

void QtProgressWindow::Show(int delay) {
    m_delay = delay;
    m_clock.start();
    if (delay <= 0) show();
}

void QtProgressWindow::Hide() {
    hide();
}

void QtProgressWindow::SetTitle(const CString& title) {
    setWindowTitle(QString::fromStdString(title.str()));
}

void QtProgressWindow::SetRange(int bar, int lower, int upper) {
    // An upper bound below the lower one is raised to it, so 0 to -1 becomes 0 to 0. Bar 1 of a
    // one-bar window is ignored.
    if (bar < m_barCount) m_bars[bar]->setRange(lower, upper < lower ? lower : upper);
}

void QtProgressWindow::SetPos(int bar, int position) {
    if (bar < m_barCount) m_bars[bar]->setValue(position);
}

void QtProgressWindow::SetMessage(int bar, const CString& text) {
    if (bar < m_barCount) m_messages[bar]->setText(QString::fromStdString(text.str()));
}

bool QtProgressWindow::PollCancel() {
    if (!isVisible() && m_clock.isValid() && m_clock.elapsed() >= m_delay) show();
    // Clicks are delivered here, so the flag has to be read after this call to catch one in the
    // same poll.
    QCoreApplication::processEvents();
    return m_cancelRequested;
}

void QtProgressWindow::reject() {
    // The base class is not called, so the window stays up until it is hidden by the job.
    m_cancelRequested = true;
}

void InstallQtProgressWindows() {
    CProgressDialog::SetWindowFactory(
        [](CProgressDialog& job) { return std::make_unique<QtProgressWindow>(job.GetBarCount()); });
}
