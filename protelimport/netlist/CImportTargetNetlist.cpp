/*
 * Reads a netlist of component blocks in square brackets and net blocks in round ones into a PCB
 * design. ReadNetlist is the line loop, run in one of two passes chosen by m_ImportPass: the
 * mapping pass only collects part and footprint names for GetPartMappings, the import pass adds
 * components, nets and nodes. Missing parts and footprints are sought first in a shared library
 * set and then in the library files. The first error ends the reading, and the result is then not
 * set to complete.
 */
#include "protelimport/netlist/CImportTargetNetlist.h"

#include "protelimport/entry/CReaderTable.h"
#include "protelimport/schematic/CImportProtelScm.h"

#include "librarybasics/libraries/CLibraryInfo.h"

#include "platform/ambridge/CArrangeComps.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"
#include "platform/dovecrest/CCreateAlienPcbNetlistDialog.h"
#include "platform/dovecrest/CImportAlienNetlistDialog.h"
#include "platform/dovecrest/CPartMapList.h"
#include "platform/mfc/CException.h"
#include "platform/wistram/CTypedDocument.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CImportTargetNetlist, CSectionImport)

namespace {

// Registers the reader under code 5 while the library loads. The template flag means nothing to a
// netlist and is ignored.
const ReaderRegistration kNetlistRegistration(5, [](bool) -> CImport* { return new CImportTargetNetlist(); });

constexpr UINT kReadingTitle = 21652;
constexpr UINT kMappingTitle = 21654;
constexpr UINT kPartNotFound = 21653;
constexpr UINT kIllegalNode = 21655;
constexpr UINT kComponentNotFound = 21656;
constexpr UINT kNodeNotFound = 21657;

// One pointer shared by all readers of this class and not owned: the design must outlive its use
// here or be replaced with null. While it is null, both AddLibrarySet functions answer false.
const CDesign*& LibrarySet() {
    static const CDesign* library = nullptr;
    return library;
}

CString TrimmedText(const CString& text) {
    CString copy = text;
    return copy.Trim();
}

} // namespace

CImportTargetNetlist::CImportTargetNetlist() {
    m_TitleId = m_TypeStringId = 21651;
}

CImportTargetNetlist::~CImportTargetNetlist() = default;

// Refuses a file by throwing, so a normal return is always true. Without checkContent it is enough
// that the file opens, and the template, version and format are left alone.
bool CImportTargetNetlist::IsMyFile(const CString& path, UINT /*mask*/, CTypedDocTemplate*& docTemplate,
                                    void*& /*handle*/, bool checkContent) {
    CImportReader* reader = CreateReader();
    if (!reader->Open(path)) CFileException::ThrowErrno(5, path);
    if (!checkContent) return true;
    // The first block must be a whole component block: "[", three lines,
    // three more that may be empty, "]".
    bool shaped = reader->FirstLine() && TrimmedText(reader->GetLine()) == "[";
    for (int i = 0; shaped && i < 3; ++i) shaped = reader->NextLine();
    // These lines may be empty, which is why VeryNextLine is used. "[", "U1", "DIP14", "7400",
    // three empty lines and "]" pass; a file that ends sooner fails.
    for (int i = 0; shaped && i < 3; ++i) shaped = reader->VeryNextLine();
    shaped = shaped && reader->NextLine() && TrimmedText(reader->GetLine()) == "]";
    if (!shaped) CFileException::ThrowErrno(5, path);
    docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
    m_Version = "1";
    m_Format = "Protel Target";
    return true;
}

CImportDialog* CImportTargetNetlist::GetImportDialog() {
    return new CImportAlienNetlistDialog(m_TypeStringId, this);
}

CImportDialog* CImportTargetNetlist::GetCreateDesignDialog(const CString& name) {
    return new CCreateAlienPcbNetlistDialog(name, m_TypeStringId, this);
}

// The first call runs the mapping pass and later calls return the same list, which stays owned by
// this object. If the file cannot be opened, the list is empty and is kept that way.
CPartMapList* CImportTargetNetlist::GetPartMappings() {
    if (m_PartMaps) return m_PartMaps.get();
    m_PartMaps = std::make_unique<CPartMapList>();
    if (!GetReader() || !GetReader()->IsOpen()) {
        CImportReader* reader = CreateReader();
        if (!reader->Open(m_Path)) return m_PartMaps.get();
    }
    // ReadNetlist looks at this flag, so it is lowered for the mapping run and raised again for
    // the real import.
    m_ImportPass = false;
    DoModal(100);
    m_ImportPass = true;
    return m_PartMaps.get();
}

// Takes ownership of the list and deletes the one held before. With null, MapPart changes nothing
// and the next GetPartMappings builds a new list.
void CImportTargetNetlist::SetPartMappings(CPartMapList* maps) {
    m_PartMaps.reset(maps);
}

void CImportTargetNetlist::MapPart(CString& part, CString& footprint) const {
    if (m_PartMaps) m_PartMaps->MapPart(part, footprint);
}

void CImportTargetNetlist::ReadImport() {
    if (ReadNetlist()) m_Result = MerrowbyComplete;
}

CString CImportTargetNetlist::Trimmed() const {
    return TrimmedText(GetReader()->GetLine());
}

void CImportTargetNetlist::SetLibrarySet(const CDesign* library) {
    LibrarySet() = library;
}

bool CImportTargetNetlist::AddLibrarySetPart(const CString& name) {
    const CDesign* library = LibrarySet();
    const CPart* part = library ? library->FindPart(name) : nullptr;
    return part && m_Design->AddPart(part);
}

// Does not look for a symbol of that name in the design; AddComponent has done so before it calls
// this.
bool CImportTargetNetlist::AddLibrarySetFootprint(const CString& name) {
    const CDesign* library = LibrarySet();
    const CSymbol* found = library ? library->FindSymbol(name) : nullptr;
    if (!found) return false;
    // The footprint's pads by name and place; their styles and layers
    // belong to the library's design and stay there.
    CSymbol* symbol = m_Design->NewSymbol(found->GetName(), found->GetSymbolType());
    for (const CPad* pad : found->Pads()) {
        CPad* copy = symbol->AddPad(nullptr, pad->GetPosition(), nullptr);
        copy->SetName(pad->GetName());
        copy->SetRotation(pad->GetRotation());
    }
    return true;
}

// A part that is found nowhere gives null. A footprint that is found nowhere is not an error here:
// its name goes on to the base class as it is.
CComponent* CImportTargetNetlist::AddComponent(const CString& partName, const CString& name,
                                              const CString& footprint) {
    if (!m_Design->FindPart(partName) && !AddLibrarySetPart(partName)) {
        CLibraryList* parts = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
        // A missing list gives an empty name, just as the end of a list does, so both end the
        // loop. A file that holds the part but fails to deliver it does not end the search.
        for (CString file = parts ? parts->First() : CString(); !file.IsEmpty(); file = parts->Next()) {
            CPartLibrary* library = CPartLibrary::OpenReadOnly(file);
            if (!library) continue;
            const bool holds = library->Contains(partName);
            // The answer is kept in a bool because the library is closed before the design loads
            // the part from the file by name.
            library->OnCloseDocument();
            if (holds && m_Design->AddPart(partName, file)) break;
        }
    }
    if (!m_Design->FindPart(partName)) return nullptr;
    if (!footprint.IsEmpty() && !m_Design->FindSymbol(footprint) && !AddLibrarySetFootprint(footprint)) {
        CLibraryList* footprints = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
        for (CString file = footprints ? footprints->First() : CString(); !file.IsEmpty(); file = footprints->Next()) {
            CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(file);
            if (!library) continue;
            const bool holds = library->Contains(footprint);
            library->OnCloseDocument();
            if (holds && m_Design->LoadSymbol(footprint, file, false)) break;
        }
    }
    return CSectionImport::AddComponent(partName, name, footprint);
}

// Blocks that repeat a net name add to the same net. The search goes through all the nets for each
// block.
CNet* CImportTargetNetlist::FindOrAddNet(const CString& name) {
    CPcbItems& items = m_Design->PcbItems();
    for (const auto& net : items.Nets())
        if (net->GetName() == name) return net.get();
    return items.AddNet(name, true);
}

bool CImportTargetNetlist::ReadComponentBlock() {
    CImportReader* reader = GetReader();
    CString fields[3];
    for (CString& field : fields) {
        // A file that ends inside a block is no error: the unfinished component is dropped and the
        // main loop stops at the end of the file.
        if (!reader->NextLine()) return true;
        field = Trimmed();
    }
    // The order in the file is designator, footprint, part.
    CString designator = fields[0], footprint = fields[1], part = fields[2];
    if (!m_ImportPass) {
        // The list exists in this pass, because GetPartMappings creates it before it lowers the
        // flag.
        m_PartMaps->AddMap(part, footprint);
    } else {
        // May replace both names, so it has to come before the search for the part and its
        // footprint.
        MapPart(part, footprint);
        // The error names the part's own line.
        if (!AddComponent(part, designator, footprint) && !m_Design->PinLimitExceeded()) {
            // Reached only when the pin limit is not the cause. A component that fails once the
            // limit is exceeded is passed over and the reading goes on.
            Error(kPartNotFound, part);
            return false;
        }
    }
    reader->NextLine();
    return true;
}

bool CImportTargetNetlist::ReadNodeLine(CNet* net) {
    const CString line = Trimmed();
    // The first dash separates the two: "U1-14" gives U1 and 14, "U1-A-2" gives U1 and A-2.
    const int dash = line.Find('-');
    if (dash < 0) {
        Error(kIllegalNode, line);
        return false;
    }
    const CString designator = line.Left(dash);
    const CString pin = line.Mid(dash + 1);
    CComponent* component = m_Design->FindComponent(designator);
    if (!component) {
        Error(kComponentNotFound, designator);
        return false;
    }
    // The pin text is tried on the component first. Only if that fails and the text is a number is
    // it looked up by value on the first symbol, so "14" is then sought as 14.
    CPad* pad = FindCompPin(component, pin);
    if (!pad && !CImportProtelScm::IsNotNumber(pin))
        pad = FindSymPin(component->FirstSymbolInstance(), std::atoi(pin.GetString()));
    if (!pad) {
        Error(kNodeNotFound, line);
        return false;
    }
    m_Design->PcbItems().AddNodeToNet(net, pad);
    // Moves on only after success, so the errors above are raised while the reader is still on the
    // node's line.
    GetReader()->NextLine();
    return true;
}

bool CImportTargetNetlist::ReadNetlist() {
    SetMessage(m_ImportPass ? kReadingTitle : kMappingTitle);
    CImportReader* reader = GetReader();
    bool more = reader->FirstLine();
    SetPos();
    CNet* net = nullptr;
    // The loop ends only at the end of the file or by a break or return, so each branch that stays
    // in it has to move the reader on; the two block functions do this themselves.
    while (more) {
        const CString line = Trimmed();
        if (line == "[") {
            if (!ReadComponentBlock()) return false;
        } else if (line == "(") {
            // The mapping pass needs the components only.
            if (!m_ImportPass) break;
            if (!reader->NextLine()) break;
            net = FindOrAddNet(Trimmed());
            reader->NextLine();
        } else if (net && line != "]" && line != ")") {
            if (!ReadNodeLine(net)) return false;
        } else {
            reader->NextLine();
        }
        more = !reader->AtEnd();
        SetPos();
    }
    // A cancelled run counts as not read, so ReadImport does not report it as complete.
    if (WasCancelled()) return false;
    if (m_ImportPass) {
        CPcbItems& items = m_Design->PcbItems();
        items.SetDefaultLayerOrder();
        // The component blocks give no positions, so the parts are stacked once all of them have
        // been added.
        CArrangeComps(m_Design).Stack(-1, false, true, true);
        // Has to wait for the end, since a later block of the same name can still add nodes to a
        // net.
        ReportSinglePinNets();
    }
    return true;
}
