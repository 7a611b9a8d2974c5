#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/dovecrest/CSectionImport.h"
#include "platform/mfc/CString.h"

#include <memory>

class CComponent;
class CDesign;
class CNet;
class CPartMapList;

// The reader of Protel netlists (reader code 5) into a board: component
// blocks in square brackets give a designator, a footprint and a part name;
// net blocks in parentheses give a net name and its nodes, each a
// designator and a pin name joined by a minus sign.
//
//   [            (
//   R1           GND
//   AXIAL0.4     R1-2
//   RES          U3-7
//   ...          )
//   ]
//
// The file is read in one of two passes: the mapping pass collects the
// (part, footprint) pairs for the framework's part mapping and reads no
// nets; the import pass maps each pair, adds the components and puts every
// node on its net.
//
// Everything runs on the calling thread.
class QUILLSBY_API CImportTargetNetlist : public CSectionImport {
    DECLARE_DYNAMIC(CImportTargetNetlist)
public:
    CImportTargetNetlist();
    ~CImportTargetNetlist() override;

    UINT GetImportTypeString() override { return 21651; }
    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    CString GetProduct() override { return "Altium/Protel"; }
    CString GetFormat() override { return m_Format; }
    CString GetVersion() override { return m_Version; }
    // The part mapping dialog and the new board's dialog (owned by the
    // caller).
    CImportDialog* GetImportDialog() override;
    CImportDialog* GetCreateDesignDialog(const CString& name) override;

    // The first call runs the mapping pass over the file; later calls give
    // the same list (owned here).
    CPartMapList* GetPartMappings() override;
    // Takes the list (the one held goes).
    void SetPartMappings(CPartMapList* maps) override;
    // Maps the pair through the list, when there is one.
    void MapPart(CString& part, CString& footprint) const;
    // A component of the part (from the design, else from the part
    // libraries) drawn with the footprint (from the design, else from the
    // footprint libraries); null when no part of that name is found.
    CComponent* AddComponent(const CString& part, const CString& name, const CString& footprint) override;

    bool IsImportPass() const { return m_ImportPass; }

    // A design whose parts and footprints stand in for the library set of
    // the host (the host tool's --library-from); null for none. Borrowed:
    // it must outlive the imports that use it. Process-wide, set on the
    // thread that runs the imports.
    static void SetLibrarySet(const CDesign* library);

private:
    bool ReadNetlist();
    // The current line trimmed.
    CString Trimmed() const;
    bool ReadComponentBlock();
    bool ReadNodeLine(CNet* net);
    CNet* FindOrAddNet(const CString& name);
    // Parts and footprints from the library set design.
    bool AddLibrarySetPart(const CString& name);
    bool AddLibrarySetFootprint(const CString& name);

    CString m_Version;
    CString m_Format;
    bool m_ImportPass = true;
    std::unique_ptr<CPartMapList> m_PartMaps;
};
