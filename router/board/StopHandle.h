#pragma once

namespace marrowick::board {

// What long board operations ask between their steps: whether the thread that
// runs them was told to stop. The routing worker thread implements it; a null
// handle never asks for a stop.
//
// Board operations deep below a routing step take no handle (a trace going
// in is split at its contacts and joined with its neighbours through the
// board's factories): they ask the calling thread's current handle, which
// the step sets for its duration with a Scope. Each thread has its own
// current handle; nothing is shared between threads.
class StopHandle {
public:
    virtual ~StopHandle() = default;
    virtual bool isStopRequested() const = 0;

    // The calling thread's current handle; null outside a Scope.
    static const StopHandle* current() { return current_; }
    // Whether the calling thread's current handle asks for a stop.
    static bool currentStopRequested() { return current_ != nullptr && current_->isStopRequested(); }

    // Makes a handle the calling thread's current one until it ends, then
    // restores the one before (scopes nest). A null handle hides the outer
    // one.
    class Scope {
    public:
        explicit Scope(const StopHandle* handle) : previous_(current_) { current_ = handle; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const StopHandle* previous_;
    };

protected:
    StopHandle() = default;
    StopHandle(const StopHandle&) = default;
    StopHandle& operator=(const StopHandle&) = default;

private:
    static inline thread_local const StopHandle* current_ = nullptr;
};

} // namespace marrowick::board
