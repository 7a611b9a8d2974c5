#pragma once

#include "protelimport/QuillsbyApi.h"

#include <vector>

class CImport;

// The readers of the plug-in by type code (1 PCB ASCII design or library,
// 2 binary footprint library, 3 text schematic, 4 record schematic, 5
// netlist, 6 project file). Each reader registers its factory while the
// library is loaded (a ReaderRegistration in its own source file).
//
// Threads: filled while the library loads and read afterwards, on the
// host's user-interface thread.
class QUILLSBY_API CReaderTable {
public:
    static constexpr int kFirstCode = 1;
    static constexpr int kLastCode = 6;

    // A new reader; templateMode asks a text schematic reader to read a
    // template file.
    using Factory = CImport* (*)(bool templateMode);

    static bool IsValidCode(int code) { return code >= kFirstCode && code <= kLastCode; }
    // Sets the factory of a code (null removes it) and returns the previous
    // one; a code outside 1 to 6 is ignored (null back).
    static Factory Register(int code, Factory factory);
    // A new reader of the code; null when the code has none.
    static CImport* Create(int code, bool templateMode = false);
    // The codes that have a reader, in ascending order.
    static std::vector<int> Codes();
};

// Registers a reader for the lifetime of a static object of the library.
class QUILLSBY_API ReaderRegistration {
public:
    ReaderRegistration(int code, CReaderTable::Factory factory);
    ~ReaderRegistration();
    ReaderRegistration(const ReaderRegistration&) = delete;
    ReaderRegistration& operator=(const ReaderRegistration&) = delete;

private:
    int m_code;
    CReaderTable::Factory m_previous;
};
