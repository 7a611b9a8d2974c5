#pragma once

namespace marrowick::board {

// What long board operations ask between their steps: whether the thread that
// runs them was told to stop. The routing worker thread implements it; a null
// handle never asks for a stop.
class StopHandle {
public:
    virtual ~StopHandle() = default;
    virtual bool isStopRequested() const = 0;

protected:
    StopHandle() = default;
    StopHandle(const StopHandle&) = default;
    StopHandle& operator=(const StopHandle&) = default;
};

} // namespace marrowick::board
