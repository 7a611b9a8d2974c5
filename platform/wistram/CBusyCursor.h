#pragma once

#include <functional>

// Shows the busy cursor while it lives. The host installs what showing
// means; nesting is counted.
class CBusyCursor {
public:
    CBusyCursor();
    ~CBusyCursor();
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;

    static int GetBusyCount();
    // Called with true when the first busy cursor starts, false when the last ends.
    using Handler = std::function<void(bool busy)>;
    static Handler SetHandler(Handler handler);
};
