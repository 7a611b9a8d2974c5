// libFuzzer target of the PADS library reader (scripts/fuzz builds and runs
// it). The first byte picks the file kind by extension (.d, .p, .c); the rest
// is the file. Finds crashes, sanitizer reports and hangs, and checks that
// a library read whole is saved in the host form.

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/import/CImportPads.h"
#include "padstranslator/import/PadsLibraryWriter.h"
#include "platform/corlow/LibraryDesigns.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/pads-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        RegisterOrliskStrings();
        return pattern;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kExtensions[] = {".d", ".p", ".c"};
    const std::string input = Folder() + "/in" + kExtensions[data[0] % 3];
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    CImportPads reader;
    CPcbSymDesign design;
    if (reader.Import(CString(input), &design, 0, nullptr) == MerrowbyComplete) {
        std::string error;
        const std::string saved = Folder() + "/saved.json";
        const bool written = reader.GetKind() == CImportPads::Kind::PartTypes
                                 ? PadsLibraryWriter::SaveComponents(reader.GetLibrary(), saved, error)
                                 : PadsLibraryWriter::SaveSymbols(reader.GetLibrary(), saved, error);
        if (!written) std::abort();
    }
    ::unlink(input.c_str());
    return 0;
}
