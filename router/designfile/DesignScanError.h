#pragma once

#include <stdexcept>
#include <string>

namespace marrowick::designfile {

// Input that no token rule takes, a token beyond the length limit, or a read
// error of the input. It ends the read; what() names the file and the line.
class DesignScanError : public std::runtime_error {
public:
    DesignScanError(const std::string& sourceName, long line, const std::string& message)
        : std::runtime_error(sourceName + ":" + std::to_string(line) + ": " + message), line_(line),
          message_(message) {}

    long line() const { return line_; }
    // The message without file and line.
    const std::string& message() const { return message_; }

private:
    long line_;
    std::string message_;
};

} // namespace marrowick::designfile
