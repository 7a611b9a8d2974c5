#include "tools/hosttool/HostLibrary.h"

#include "platform/mfc/Win32.h"

#include <ostream>
#include <string_view>

namespace marrowick::hosttool {

namespace {

struct LibraryFile {
    std::string_view name;
    const char* fileName;
};

// Where the build put each library (set by tools/CMakeLists.txt).
const LibraryFile kLibraryFiles[] = {
    {"fenmarch", HOSTTOOL_FENMARCH_LIBRARY},
    {"caddlestone", HOSTTOOL_CADDLESTONE_LIBRARY},
    {"quillsby", HOSTTOOL_QUILLSBY_LIBRARY},
    {"orlisk", HOSTTOOL_ORLISK_LIBRARY},
    {"tovebrand", HOSTTOOL_TOVEBRAND_LIBRARY},
};

} // namespace

HostLibrary::HostLibrary(const std::string& name, std::ostream& err) : m_err(err) {
    for (const LibraryFile& file : kLibraryFiles) {
        if (file.name == name) m_fileName = file.fileName;
    }
    if (m_fileName.empty()) {
        m_err << "hosttool: no library named " << name << '\n';
        return;
    }
    m_module = LoadLibrary(CString(m_fileName));
    if (!m_module) m_err << m_fileName << ": " << GetLoadError().str() << '\n';
}

HostLibrary::~HostLibrary() {
    // Kept loaded: objects made by the library may still be destroyed by
    // static destructors of the host.
}

void* HostLibrary::Address(const char* mangledName) const {
    void* address = m_module ? GetProcAddress(m_module, mangledName) : nullptr;
    if (!address && m_module) m_err << m_fileName << ": no export " << mangledName << '\n';
    return address;
}

} // namespace marrowick::hosttool
