#include "protelimport/schematic/CImportProtelScm.h"

#include "protelimport/entry/CBusTerminalInfo.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/ScmItems.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/corlow/CWorkspace.h"

IMPLEMENT_DYNAMIC(CImportProtelScm, CSectionImport)

namespace {

// Data-type bits (the import's mask) that choose the create-design dialog.
constexpr UINT kCompLib = 0x1;
constexpr UINT kScmSymLib = 0x40;

} // namespace

CImportProtelScm::CImportProtelScm() {
    m_TitleId = 21614;
    m_TypeStringId = 21614;
    m_LabelMark = CWorkspace::Allocate();
    m_PowerMark = CWorkspace::Allocate();
    m_JunctionMark = CWorkspace::Allocate();
    m_PortSymbolMark = CWorkspace::Allocate();
}

CImportProtelScm::~CImportProtelScm() {
    CWorkspace::Free(m_PortSymbolMark);
    CWorkspace::Free(m_JunctionMark);
    CWorkspace::Free(m_PowerMark);
    CWorkspace::Free(m_LabelMark);
    FreeBusEntries();
    if (m_OwnsPartMap) delete m_PartMap;
    m_FootprintCache.clear();
}

void CImportProtelScm::SetPartMap(PartMap* map) {
    if (m_OwnsPartMap) delete m_PartMap;
    m_OwnsPartMap = false;
    m_PartMap = map;
}

CImportDialog* CImportProtelScm::GetCreateDesignDialog(const CString& /*name*/) {
    // The dialogs differ only in their title here: the headless form of the
    // framework carries the choice.
    if (m_Mask & kScmSymLib) return new CImportDialog(21626);
    if (m_Mask & kCompLib) return new CImportDialog(21622);
    return new CImportDialog(21615);
}

CScmItems& CImportProtelScm::Items() {
    return m_Design->ScmItems();
}
