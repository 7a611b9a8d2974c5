// The whole tool's host set-up: the settings file and the document
// templates the host registers at start-up.

#include "tools/hosttool/CaddlestoneToolOptions.h"

#include <cstdlib>

#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <ostream>

namespace marrowick::hosttool {

namespace {

// Library keys first, then the support files by their kind, then the
// document classes by name.
const ClassKey kClassKeys[] = {
    {"Parts", RUNTIME_CLASS(CPartLibrary)},
    {"PcbFootprints", RUNTIME_CLASS(CPcbSymbolLibrary)},
    {"ScmSymbols", RUNTIME_CLASS(CScmSymbolLibrary)},
    {"PcbDocSymbols", RUNTIME_CLASS(CPcbDocSymbolLibrary)},
    {"ScmDocSymbols", RUNTIME_CLASS(CScmDocSymbolLibrary)},
    {"Packages", RUNTIME_CLASS(CPackageLibrary)},
    {"Technology", RUNTIME_CLASS(CPcbTechDocument)},
    {"Profile", RUNTIME_CLASS(CPcbProfileDocument)},
    {"BlockFiles", RUNTIME_CLASS(CScmBlockDocument)},
    {"CPcbTechDocument", RUNTIME_CLASS(CPcbTechDocument)},
    {"CScmTechDocument", RUNTIME_CLASS(CScmTechDocument)},
    {"CPartTechDocument", RUNTIME_CLASS(CPartTechDocument)},
    {"CPcbProfileDocument", RUNTIME_CLASS(CPcbProfileDocument)},
    {"CScmProfileDocument", RUNTIME_CLASS(CScmProfileDocument)},
    {"CPanelProfileDocument", RUNTIME_CLASS(CPanelProfileDocument)},
    {"CScmBlockDocument", RUNTIME_CLASS(CScmBlockDocument)},
};

// Counts the leading rows of kClassKeys, Parts to Packages. Adding or moving a library key means
// keeping those rows together at the front and changing this number.
constexpr std::size_t kLibraryKeyCount = 6;

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ClassKey> LibraryClassKeys() {
    return std::span<const ClassKey>(kClassKeys, kLibraryKeyCount);
}

// Case is ignored, so "parts" finds CPartLibrary. Two keys may share a class, as Technology and
// CPcbTechDocument do.
const CRuntimeClass* DocumentClassOfKey(const std::string& key) {
    for (const ClassKey& k : kClassKeys)
        if (EqualNoCase(key, k.key)) return k.documentClass;
    return nullptr;
}

// Works through option and value pairs from the front and stops at the first argument without two
// leading dashes. Each pair takes effect as it is read, so pairs before a bad one stay applied,
// while args is shortened only on success.
int ApplyToolOptions(std::vector<std::string>& args, HostStreams& streams) {
    std::size_t used = 0;
    while (used < args.size() && args[used].rfind("--", 0) == 0) {
        const std::string& option = args[used];
        if (used + 1 >= args.size() || (option != "--settings" && option != "--extension")) {
            streams.err << "hosttool: option " << option << (used + 1 >= args.size() ? " needs a value" : " unknown")
                        << '\n';
            return Usage(nullptr, streams);
        }
        const std::string& value = args[used + 1];
        if (option == "--settings") {
            CRegistry::SetStorePath(CString(value));
        } else {
            // Splits at the first equals sign: "Parts=.abc" gives the key Parts and the extension
            // .abc.
            std::size_t equals = value.find('=');
            const CRuntimeClass* documentClass =
                equals == std::string::npos ? nullptr : DocumentClassOfKey(value.substr(0, equals));
            // Without an equals sign the class is already null, so the sum is not evaluated on
            // npos. The second test rejects "Parts=".
            if (!documentClass || equals + 1 >= value.size()) {
                streams.err << "hosttool: --extension takes KEY=.ext with a known key, not '" << value << "'\n";
                return Usage(nullptr, streams);
            }
            // The three leading newlines below leave the first fields of the template string
            // empty, which puts "Parts (*.abc)" in the filter name and ".abc" in the filter
            // extension.
            std::string extension = value.substr(equals + 1);
            // Only the filter texts matter to the libraries.
            CTypedDocTemplate::Add(documentClass,
                                   CString("\n\n\n" + value.substr(0, equals) + " (*" + extension + ")\n" + extension));
        }
        used += 2;
    }
    // Erased only after the loop, because option and value refer into args.
    args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(used));
    return kDone;
}

// The whole text must be consumed, so "12mm" fails and "0x1F" gives 31. An empty text needs its
// own test, as strtol also stops at its terminator. On failure value is left unchanged.
bool ParseToolNumber(const std::string& text, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0') return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace marrowick::hosttool
