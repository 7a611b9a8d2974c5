// The schematic readers' colours and type fonts: what the file gives for a
// kind of object goes to the design's colour set, and a font name of the
// file becomes the design's record of an installed font.
#include "protelimport/schematic/CImportProtelScm.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CColourSet.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/ScmItems.h"

namespace {

constexpr UINT kTypeFontMissing = 21620;

DWORD FileColour(int colour) {
    return static_cast<DWORD>(colour) & 0xffffff;
}

} // namespace

void CImportProtelScm::SetTypeColour(int colourType, int colour) {
    m_Design->GetDesignColours()->SetVisibility(colourType, FileColour(colour));
}

void CImportProtelScm::SetAttributeColour(int attributeKind, int colour) {
    const CAttributeName* name = m_Design->FindAttributeName(attributeKind);
    m_Design->GetDesignColours()->SetVisibility(name ? name->GetName() : AttributeNameOfId(attributeKind),
                                                FileColour(colour));
}

void CImportProtelScm::SetClassColour(CRuntimeClass* itemClass, int colour) {
    m_Design->GetDesignColours()->SetVisibility(itemClass, FileColour(colour), 0);
}

const CTypeFont* CImportProtelScm::FindTypeFont(const CString& name, bool bold, bool italic) {
    CString lookup = name;
    if (bold || italic) {
        const CString styled = m_Fonts.FindStyled(name, bold, italic);
        if (!styled.IsEmpty()) lookup = styled;
    }
    const CTypeFontFace* face = m_Fonts.Find(lookup);
    if (!face) {
        CString key = name;
        key.MakeUpper();
        if (m_MissingFonts.insert(key).second) Warning(kTypeFontMissing, name);
        return nullptr;
    }
    return Items().FindFont(lookup, face->file);
}
