#pragma once

namespace marrowick::board {

class BoardItem;

// Told about every new, changed and removed board item, while active. A host
// that embeds the board may supply its own.
class BoardObserver {
public:
    virtual ~BoardObserver() = default;

    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual bool isActive() const = 0;
    virtual void notifyChanged(const BoardItem& item) = 0;
    virtual void notifyDeleted(const BoardItem& item) = 0;
    virtual void notifyNew(const BoardItem& item) = 0;

protected:
    BoardObserver() = default;
    BoardObserver(const BoardObserver&) = default;
    BoardObserver& operator=(const BoardObserver&) = default;
};

// The observer of every board the program builds itself: an active flag and
// nothing else.
class BoardObserverStub final : public BoardObserver {
public:
    void activate() override { active_ = true; }
    void deactivate() override { active_ = false; }
    bool isActive() const override { return active_; }
    void notifyChanged(const BoardItem&) override {}
    void notifyDeleted(const BoardItem&) override {}
    void notifyNew(const BoardItem&) override {}

private:
    bool active_ = false;
};

} // namespace marrowick::board
