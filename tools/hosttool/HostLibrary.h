#pragma once

#include "platform/mfc/WinTypes.h"

#include <iosfwd>
#include <string>

namespace marrowick::hosttool {

// A library or plug-in of the suite, loaded by its file name as the host
// loads it (never linked), with its exports found by their linker names.
class HostLibrary {
public:
    // name is the library's short name ("fenmarch"); the file is found in
    // the folder the build put it in. A message goes to err when it cannot
    // be loaded.
    HostLibrary(const std::string& name, std::ostream& err);
    ~HostLibrary();
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    bool IsLoaded() const { return m_module != nullptr; }

    // The export of that linker name as a function or data pointer; null,
    // with a message, when the library lacks it.
    template <typename T>
    T Export(const char* mangledName) const {
        return reinterpret_cast<T>(Address(mangledName));
    }

    // The file the library was loaded from.
    const std::string& FileName() const { return m_fileName; }

private:
    void* Address(const char* mangledName) const;

    std::string m_fileName;
    HINSTANCE m_module = nullptr;
    std::ostream& m_err;
};

} // namespace marrowick::hosttool
