#pragma once

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/mfc/CObject.h"

#include <string>
#include <string_view>

class CDesign;
class CPart;

// The kinds of library file and the library part of the JSON host form
// (see README.md):
//
//   {"kind": "parts", "attributeNames": [{"name", "flags"}], "items": [...]}
//
// A part item: name, group, nameStem, description, version, pins, flag,
// scmOnly, pcbOnly, defaultFootprint, attributes, gates, reps, assocParts.
// A symbol item: name, type, version, pads, attributes, assocParts.
enum class LibraryKind { kParts, kPcbSymbols, kScmSymbols, kPcbDocSymbols, kScmDocSymbols };

class LibraryForm {
public:
    using Json = CHostJsonDocument::Json;

    static const char* KindName(LibraryKind kind);
    static bool KindFromName(std::string_view name, LibraryKind& kind);
    // The library document class of a kind, and the kind of a class (or of
    // a class derived from it); false for a class that is no library.
    static const CRuntimeClass* LibraryClassOf(LibraryKind kind);
    static bool KindOfClass(const CRuntimeClass* libraryClass, LibraryKind& kind);
    static bool IsSymbolKind(LibraryKind kind) { return kind != LibraryKind::kParts; }

    // Checks a whole library document; false with "file:line: message" for
    // the first fault. Item names are unique without regard to case.
    static bool Check(const CHostJsonDocument& document, std::string& error);
    // The key item and library names are compared by: lower case.
    static std::string NameKey(std::string_view name);

    // Items of a checked document. The caller owns what they return.
    static CPart* ReadPart(const Json& item, bool withBody);
    static CDesign* ReadSymbol(LibraryKind kind, const Json& item);
    static Json WritePart(const CPart& part);
    static Json WriteSymbol(const CDesign& symbol);
    static Json EmptyLibrary(LibraryKind kind);
};
