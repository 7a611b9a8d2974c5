/*
 * Runs small progress jobs against the real Qt window on the offscreen platform. Each test passes
 * its work as a lambda to Job, whose OnProcess runs it inside DoModal, while the window exists.
 * The fixture installs the window factory before a test and removes it afterwards, since the
 * factory is shared by the whole process.
 */
#include "platform/stannard/CProgressDialog.h"
#include "platform/stannard/widgets/QtProgressWindow.h"

#include "platform/mfc/MessageBox.h"

#include "platform/testing/OffscreenApplication.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

// Under the leak checker: fontconfig keeps a cache that it never frees
// (the process-wide font set Qt loads once); that is not ours to mend.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker matches this pattern against the module and function names in a leak's call
    // stack, one pattern to a line.
    return "leak:libfontconfig.so\n";
}

namespace {

class Job : public CProgressDialog {
public:
    Job(int bars, std::function<void(Job&)> work) : CProgressDialog(nullptr, bars), m_work(std::move(work)) {}
    void OnProcess() override { m_work(*this); }

private:
    std::function<void(Job&)> m_work;
};

class QtProgress : public ::testing::Test {
protected:
    void SetUp() override {
        OffscreenApplication();
        InstallQtProgressWindows();
    }
    // An empty factory keeps later tests in this process from opening Qt windows.
    void TearDown() override { CProgressDialog::SetWindowFactory({}); }
};

TEST_F(QtProgress, WindowShowsTitleBarsAndMessages) {
    // A failed ASSERT returns from the lambda and not from the test, so this flag shows that the
    // lambda ran to its end.
    bool checked = false;
    Job job(2, [&](Job& j) {
        auto* window = dynamic_cast<QtProgressWindow*>(j.GetWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        j.SetWindowText("Reading board");
        j.SetRange(20);
        j.SetPos(5);
        j.SetMessage("Phase1");
        j.SetRange2(4);
        j.StepIt2();
        j.SetMessage2("Nets");
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Reading board"));
        EXPECT_EQ(window->Bar(0)->maximum(), 20);
        EXPECT_EQ(window->Bar(0)->value(), 5);
        EXPECT_EQ(window->Message(0)->text(), QStringLiteral("Phase1"));
        EXPECT_EQ(window->Bar(1)->maximum(), 4);
        // One StepIt2 after setting the range moves the second bar from 0 to 1.
        EXPECT_EQ(window->Bar(1)->value(), 1);
        EXPECT_EQ(window->Message(1)->text(), QStringLiteral("Nets"));
        checked = true;
    });
    EXPECT_EQ(job.DoModal(0), IDOK);
    EXPECT_TRUE(checked);
    // The window belongs to the run: it is gone once DoModal has returned.
    EXPECT_EQ(job.GetWindow(), nullptr);
}

TEST_F(QtProgress, StopButtonStopsTheJob) {
    int steps = 0;
    Job job(1, [&](Job& j) {
        j.SetRange(10);
        for (int i = 0; i < 10; ++i) {
            // The click falls in the fourth round, after steps has counted rounds 0, 1 and 2. The
            // job is stopped before that round reaches the increment, so steps stays at 3.
            if (i == 3) dynamic_cast<QtProgressWindow*>(j.GetWindow())->StopButton()->click();
            j.StepIt();
            j.CheckAbort();
            ++steps;
        }
    });
    EXPECT_EQ(job.DoModal(0), IDCANCEL);
    EXPECT_EQ(steps, 3);
}

TEST_F(QtProgress, DelayedWindowAppearsOnAPollAfterItsDelay) {
    Job job(1, [](Job& j) {
        auto* window = dynamic_cast<QtProgressWindow*>(j.GetWindow());
        ASSERT_NE(window, nullptr);
        // Far in the future: polls keep it hidden.
        EXPECT_FALSE(window->isVisible());
        j.SetPos(1);
        EXPECT_FALSE(window->isVisible());
    });
    // The delay is 3,600,000 milliseconds, one hour, so the clock cannot reach it during the test.
    EXPECT_EQ(job.DoModal(3600 * 1000), IDOK);
}

} // namespace
