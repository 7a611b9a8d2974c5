#pragma once

#include "router/board/StopHandle.h"

#include <atomic>
#include <string>
#include <string_view>

namespace marrowick::board {
class DrawingContext;
class Graphics;
} // namespace marrowick::board

namespace marrowick::interaction {

class BoardController;

// A long job on the board that runs on the controller's worker thread: the
// routing of the whole board, a job on the selection, the replay of a log.
// It is the job's stop handle: a click on the board (or dispose) requests a
// stop, and the job asks between its steps.
//
// Threads: the controller claims busy, makes the worker and starts it on its
// thread (BoardController::startWorker); run is that thread's body. The stop
// flag is atomic; draw runs on the event thread and reads only what the
// subclass guards.
class WorkerThread : public board::StopHandle {
public:
    explicit WorkerThread(BoardController& controller) : controller_(controller) {}
    ~WorkerThread() override;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Between two steps it also asks for the repaint a painter gave up on
    // while the step held the board.
    bool isStopRequested() const override;
    void requestStop() { stopRequested_.store(true, std::memory_order_release); }

    // The job's progress over the board; called by paint, which holds the
    // board's read lock.
    virtual void draw(board::Graphics* graphics, const board::DrawingContext& context) const;

    // The thread's body: the task (an exception is caught, printed and shown
    // in the status bar), a full repaint, and busy released as the very last
    // action.
    void run();

protected:
    virtual void runTask() = 0;
    BoardController& controller() const { return controller_; }
    // A status text of the interaction states in the controller's language.
    std::string text(std::string_view key) const;

private:
    BoardController& controller_;
    std::atomic<bool> stopRequested_{false};
};

} // namespace marrowick::interaction
