#pragma once

#include "platform/corlow/CLayer.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/LibraryComponents.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CHostJsonDocument;

// A library file of the host opened for reading, in the JSON host form
// (README.md). Opening reads and checks the whole file; a file that cannot
// be read or is not in the form is refused, with where (the file, or
// file:line) and why.
class CLibraryFile {
public:
    explicit CLibraryFile(const CString& path) : m_path(path) {}
    virtual ~CLibraryFile() = default;
    CLibraryFile(const CLibraryFile&) = delete;
    CLibraryFile& operator=(const CLibraryFile&) = delete;

    bool OpenRead();
    void Close();
    bool IsOpen() const { return m_open; }
    const CString& GetPathName() const { return m_path; }

    // Why the last OpenRead failed: "file" or "file:line", the reason, and
    // the system's error code when the file itself could not be read.
    const CString& GetErrorLocation() const { return m_errorLocation; }
    const CString& GetErrorText() const { return m_errorText; }
    DWORD GetSystemError() const { return m_systemError; }

protected:
    // Checks the document and keeps what it needs of it (the document stays
    // alive as long as the contents hold it).
    virtual bool ReadContents(const std::shared_ptr<const CHostJsonDocument>& document, std::string& error) = 0;
    virtual void ClearContents() = 0;

private:
    void SetError(const std::string& message);

    CString m_path;
    bool m_open = false;
    CString m_errorLocation;
    CString m_errorText;
    DWORD m_systemError = 0;
};

// A component library file (.cml): components with their gates and, per
// package, the footprint and the gate maps.
//
//   {"componentLibrary": [{"name", "reference", "description",
//      "gates": [{"symbol", "pins": [name, ...]}],
//      "packages": [{"name", "symbol", "attributes": [{"name", "value"}],
//         "gates": [[{"number", "pcbPin", "net", "pcbPins"} or null, ...]]}]}]}
class CComponentLibrary : public CLibraryFile {
public:
    explicit CComponentLibrary(const CString& path);
    ~CComponentLibrary() override;

    // Component names in file order; empty after the last.
    CString FirstComponent(POSITION& pos) const;
    CString NextComponent(POSITION& pos) const;
    // The schematic component of that name, or null; the caller deletes it.
    CScmComponent* Read(const CString& name) const;
    // The component in that package, or null; the caller deletes it.
    CPcbComponent* Read(const CString& name, const CString& package) const;
    // The component's packages in file order.
    void GetPackages(const CString& name, std::vector<CString>& packages) const;

    struct Contents;

protected:
    bool ReadContents(const std::shared_ptr<const CHostJsonDocument>& document, std::string& error) override;
    void ClearContents() override;

private:
    std::unique_ptr<Contents> m_contents;
};

// A symbol library file (.psl footprints, .ssl schematic symbols): the
// layers, styles and pad styles its symbols use, and the symbols.
//
//   {"symbolLibrary": {"layers": [{"name", "type", "definitionType"}],
//      "fonts": [name, ...], "textStyles": [{"name", "height", "width", "font"}],
//      "lineStyles": [{"name", "width"}],
//      "padStyles": [{"name", "shape", "size", "second", "third", "fourth",
//         "hole", "plated", "slot": {"width", "shape", "length", "turned"},
//         "exceptions": [{"layer", "shape", "size", "second", "third", "fourth"}]}],
//      "symbols": [{"name", "origin", "labels": [value position, ...],
//         "pads": [{"number", "position", "style", "angle", "layer", "labels"}],
//         "copper": [{"layer", "lineStyle", "filled", "outline"}],
//         "texts": [{"text", "position", "style", "angle", "layer", "mirrored"}]}]}}
//   value position: {"kind", "position", "angle", "style", "alignment"}
//
// Symbols read from the library refer to its layers and styles: delete them
// before the library is closed.
class CSymbolLibraryFile : public CLibraryFile {
public:
    explicit CSymbolLibraryFile(const CString& path);
    ~CSymbolLibraryFile() override;

    // Symbol names in file order; empty after the last.
    CString FirstSymbolName(POSITION& pos) const;
    CString NextSymbolName(POSITION& pos) const;
    // The symbol of that name, or null; the caller deletes it.
    CSymbol* Read(const CString& name);

    struct Contents;

protected:
    bool ReadContents(const std::shared_ptr<const CHostJsonDocument>& document, std::string& error) override;
    void ClearContents() override;

private:
    std::unique_ptr<Contents> m_contents;
};
