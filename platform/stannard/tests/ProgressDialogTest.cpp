/*
 * Runs progress jobs with and without a window and checks their state, their results and the calls
 * a window receives. Job takes its work as a function, so each test states its own;
 * RecordingWindow writes each call except PollCancel to a log owned by the test.
 * WindowFactoryGuard installs a factory for one test only, since the factory is shared by all
 * jobs.
 */
#include "platform/mfc/CUserException.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"
#include "platform/stannard/CProgressDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const StringResource kStrings[] = {{64001, "Reading"}, {64002, "Phase 1"}, {64003, "Parts"}};
// Registered during static initialisation, so the ids resolve by the time the tests run.
const StringTableRegistration kRegistration(kStrings);

// A job whose work is given by the test.
class Job : public CProgressDialog {
public:
    Job(int bars, std::function<void(Job&)> work) : CProgressDialog(nullptr, bars), m_work(std::move(work)) {}
    void OnProcess() override { m_work(*this); }
    bool OnAbortMessage() override {
        // Counts the questions, so that a test can tell a stop that was asked about from one that
        // was not.
        ++m_asked;
        return m_allowStop;
    }
    int m_asked = 0;
    bool m_allowStop = true;

private:
    std::function<void(Job&)> m_work;
};

// A window that records what it is told and asks to stop on a given poll.
class RecordingWindow : public CProgressWindow {
public:
    explicit RecordingWindow(std::vector<std::string>& log, int stopAtPoll) : m_log(log), m_stopAtPoll(stopAtPoll) {}
    void Show(int delay) override { m_log.push_back("show " + std::to_string(delay)); }
    void Hide() override { m_log.push_back("hide"); }
    void SetTitle(const CString& title) override { m_log.push_back("title " + title.str()); }
    void SetRange(int bar, int lower, int upper) override {
        m_log.push_back("range" + std::to_string(bar) + " " + std::to_string(lower) + ".." + std::to_string(upper));
    }
    void SetPos(int bar, int position) override {
        m_log.push_back("pos" + std::to_string(bar) + " " + std::to_string(position));
    }
    void SetMessage(int bar, const CString& text) override {
        m_log.push_back("message" + std::to_string(bar) + " " + text.str());
    }
    // Polls are counted per window, and from the given one on each poll reports a stop, like a
    // user who keeps pressing the button.
    bool PollCancel() override { return ++m_polls >= m_stopAtPoll; }

private:
    std::vector<std::string>& m_log;
    int m_stopAtPoll;
    int m_polls = 0;
};

class WindowFactoryGuard {
public:
    explicit WindowFactoryGuard(CProgressDialog::WindowFactory factory)
        : m_previous(CProgressDialog::SetWindowFactory(std::move(factory))) {}
    // Puts the former factory back even when the test returns early, so later tests do not get a
    // window that writes to a log already gone.
    ~WindowFactoryGuard() { CProgressDialog::SetWindowFactory(std::move(m_previous)); }

private:
    CProgressDialog::WindowFactory m_previous;
};

TEST(ProgressDialog, HeadlessJobKeepsItsStateAndEndsWithOk) {
    Job job(2, [](Job& j) {
        j.SetWindowText(64001);
        j.SetRange(10, 0, 0, 2);
        j.StepIt();
        j.StepIt();
        j.SetMessage(64002);
        j.SetRange2(3);
        j.StepIt2();
        j.SetMessage2("gate");
        EXPECT_EQ(j.GetWindow(), nullptr);
        EXPECT_FALSE(j.TestAbort());
    });
    EXPECT_EQ(job.DoModal(100), IDOK);
    EXPECT_EQ(job.GetWindowTitle(), "Reading");
    EXPECT_EQ(job.GetBar(0).upper, 10);
    // Two steps of 2 from position 0.
    EXPECT_EQ(job.GetBar(0).position, 4);
    EXPECT_EQ(job.GetBar(0).message, "Phase 1");
    EXPECT_EQ(job.GetBar(1).upper, 3);
    // SetRange2 starts the bar at its lower end, 0, with a step of 1.
    EXPECT_EQ(job.GetBar(1).position, 1);
    EXPECT_EQ(job.GetBar(1).message, "gate");
}

TEST(ProgressDialog, OneBarJobIgnoresTheSecondBar) {
    Job job(1, [](Job& j) {
        j.SetRange2(5);
        j.StepIt2();
        j.SetMessage2(64003);
    });
    EXPECT_EQ(job.DoModal(), IDOK);
    EXPECT_EQ(job.GetBarCount(), 1);
    // GetBar(1) can be read in a one-bar job too, and still holds its defaults.
    EXPECT_EQ(job.GetBar(1).position, 0);
    EXPECT_TRUE(job.GetBar(1).message.IsEmpty());
}

TEST(ProgressDialog, ResultsOfTheWaysAJobEnds) {
    struct Case {
        const char* name;
        std::function<void(Job&)> work;
        int result;
    };
    // The last row needs no window: OnAbort sets the flag and CheckAbort throws, so ADD_FAILURE is
    // reached only if the throw does not happen.
    const Case cases[] = {
        {"normal end", [](Job&) {}, IDOK},
        {"end dialog", [](Job& j) { j.EndDialog(7); }, 7},
        {"user exception", [](Job&) { CUserException::Throw(); }, IDCANCEL},
        {"abort then check", [](Job& j) { j.OnAbort(); j.CheckAbort(); ADD_FAILURE() << "not stopped"; }, IDCANCEL},
    };
    for (const Case& c : cases) {
        Job job(1, c.work);
        EXPECT_EQ(job.DoModal(), c.result) << c.name;
        // A job may be run again and starts unstopped.
        Job again(1, [](Job&) {});
        EXPECT_EQ(again.DoModal(), IDOK) << c.name;
    }
}

TEST(ProgressDialog, WindowMirrorsTheJobAndGoesAtTheEnd) {
    std::vector<std::string> log;
    // The log is declared before the guard and so outlives the factory that refers to it. Poll
    // 1000 is never reached, which keeps a stop out of this test.
    WindowFactoryGuard guard([&](CProgressDialog&) { return std::make_unique<RecordingWindow>(log, 1000); });
    Job job(1, [](Job& j) {
        EXPECT_NE(j.GetWindow(), nullptr);
        j.SetWindowText("Import");
        j.SetRange(4);
        j.SetPos(3);
        j.SetMessage("Tracks");
    });
    // No window exists yet, so the title is only stored; DoModal passes it on as the first log
    // entry.
    job.SetWindowText("Start");
    EXPECT_EQ(job.DoModal(0), IDOK);
    EXPECT_EQ(job.GetWindow(), nullptr);
    // The window gets title, range, position and message before it is shown, starting from the
    // default range 0..100. SetRange sends all three bar values again, which gives the second
    // "pos0 0" and an empty "message0 ".
    const std::vector<std::string> expected = {"title Start", "range0 0..100", "pos0 0", "message0 ", "show 0",
                                               "title Import", "range0 0..4", "pos0 0", "message0 ", "pos0 3",
                                               "message0 Tracks", "hide"};
    EXPECT_EQ(log, expected);
}

TEST(ProgressDialog, StopFromTheWindowIsAskedAndStopsTheJob) {
    std::vector<std::string> log;
    WindowFactoryGuard guard([&](CProgressDialog&) { return std::make_unique<RecordingWindow>(log, 3); });
    int steps = 0;
    Job job(1, [&](Job& j) {
        j.SetRange(100);
        for (int i = 0; i < 100; ++i) {
            // StepIt and CheckAbort each poll once. The first round uses polls 1 and 2 and counts
            // a step; StepIt in the second makes poll 3, which stops the job, and CheckAbort
            // throws before the count. That leaves steps at 1.
            j.StepIt();
            j.CheckAbort();
            ++steps;
        }
    });
    EXPECT_EQ(job.DoModal(), IDCANCEL);
    EXPECT_EQ(steps, 1);
    // Once the job is stopped, CheckAbort throws without polling, so the question is not put
    // again.
    EXPECT_EQ(job.m_asked, 1);
    // The window is hidden although the work ended by an exception.
    EXPECT_EQ(log.back(), "hide");

    // A job that refuses to stop runs to its end.
    Job stubborn(1, [&](Job& j) {
        for (int i = 0; i < 5; ++i) {
            j.StepIt();
            j.CheckAbort();
        }
    });
    // With each stop refused, m_aborted stays false and CheckAbort never throws, so all five steps
    // run and the result is IDOK.
    stubborn.m_allowStop = false;
    EXPECT_EQ(stubborn.DoModal(), IDOK);
    EXPECT_GE(stubborn.m_asked, 1);
}

} // namespace
