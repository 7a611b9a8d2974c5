/*
 * Translates between three ways of naming kinds of design data: bit masks, comma-separated names
 * and runtime classes. kNames leads from names to masks and from single bits to classes,
 * kClassMasks leads from classes to masks, and kNameOrder fixes the order in which a mask is
 * written out. Lookups that find nothing yield 0, null or an empty text. A new kind has to be
 * entered in each table whose direction it should support.
 */
#include "designbasics/datatypes/DataTypes.h"

#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"

#include <iterator>

namespace {

// runtimeClass is null for entries without a class of their own, which the class lookup then
// skips. Several bits may share a class, as PcbNetlist and PcbAscii do.
struct NamedBit {
    UINT mask;
    const char* name;
    CRuntimeClass* runtimeClass;
};

// Every name the lookup accepts, bits and groups, in table order.
const NamedBit kNames[] = {
    {DataType::CompLib, "CompLib", RUNTIME_CLASS(CPartLibrary)},
    {DataType::PcbSymbol, "PcbSymbol", RUNTIME_CLASS(CPcbSymDocument)},
    {DataType::PcbSymLib, "PcbSymLib", RUNTIME_CLASS(CPcbSymbolLibrary)},
    {DataType::PcbNetlist, "PcbNetlist", RUNTIME_CLASS(CPcbDocument)},
    {DataType::PcbTechnology, "PcbTechnology", RUNTIME_CLASS(CPcbTechDocument)},
    {DataType::ScmSymbol, "ScmSymbol", RUNTIME_CLASS(CScmSymDocument)},
    {DataType::ScmSymLib, "ScmSymLib", RUNTIME_CLASS(CScmSymbolLibrary)},
    {DataType::ScmNetlist, "ScmNetlist", RUNTIME_CLASS(CScmDocument)},
    {DataType::ScmTechnology, "ScmTechnology", RUNTIME_CLASS(CScmTechDocument)},
    {DataType::PcbECOs, "PcbECOs", nullptr},
    {DataType::BackAnnotation, "BackAnnotation", nullptr},
    {DataType::PcbProfile, "PcbProfile", RUNTIME_CLASS(CPcbProfileDocument)},
    {DataType::PcbAscii, "PcbAscii", RUNTIME_CLASS(CPcbDocument)},
    {DataType::ScmAscii, "ScmAscii", RUNTIME_CLASS(CScmDocument)},
    {DataType::PcbDocLib, "PcbDocLib", RUNTIME_CLASS(CPcbDocSymbolLibrary)},
    {DataType::ScmDocLib, "ScmDocLib", RUNTIME_CLASS(CScmDocSymbolLibrary)},
    {DataType::PcbDocSymbol, "PcbDocSymbol", RUNTIME_CLASS(CPcbDocSymDocument)},
    {DataType::ScmDocSymbol, "ScmDocSymbol", RUNTIME_CLASS(CScmDocSymDocument)},
    {DataType::ScmProfile, "ScmProfile", RUNTIME_CLASS(CScmProfileDocument)},
    {DataType::PartTechnology, "PartTechnology", RUNTIME_CLASS(CPartTechDocument)},
    {DataType::ExportPcbNetlist, "ExportPcbNetlist", RUNTIME_CLASS(CScmDocument)},
    {DataType::ImportPcbData, "ImportPcbData", RUNTIME_CLASS(CPcbDocument)},
    {DataType::ImportScmData, "ImportScmData", RUNTIME_CLASS(CScmDocument)},
    {DataType::ImportFootprintData, "ImportFootprintData", RUNTIME_CLASS(CPcbSymDocument)},
    {DataType::PadShape, "PadShape", RUNTIME_CLASS(CPadShapeDocument)},
    {DataType::ImportPartData, "ImportPartData", RUNTIME_CLASS(CPartDocument)},
    {DataType::Panel, "Panel", RUNTIME_CLASS(CPanelDocument)},
    {DataType::PanelProfile, "PanelProfile", RUNTIME_CLASS(CPanelProfileDocument)},
    {DataType::Pcb, "Pcb", nullptr},
    {DataType::Scm, "Scm", nullptr},
};

// The order in which GetDataTypeString lists the bits.
const UINT kNameOrder[] = {
    DataType::CompLib,        DataType::PcbSymLib,        DataType::PcbDocLib,
    DataType::PcbSymbol,      DataType::PcbDocSymbol,     DataType::PadShape,
    DataType::PcbNetlist,     DataType::PcbAscii,         DataType::PcbTechnology,
    DataType::PcbProfile,     DataType::Panel,            DataType::PanelProfile,
    DataType::PcbECOs,        DataType::ImportPcbData,    DataType::ScmSymLib,
    DataType::ScmDocLib,      DataType::ScmSymbol,        DataType::ScmDocSymbol,
    DataType::ScmNetlist,     DataType::ScmAscii,         DataType::ScmTechnology,
    DataType::ScmProfile,     DataType::ImportScmData,    DataType::BackAnnotation,
    DataType::ExportPcbNetlist, DataType::ImportFootprintData, DataType::ImportPartData,
    DataType::PartTechnology,
};

struct ClassMask {
    CRuntimeClass* runtimeClass;
    UINT mask;
};

// Not the mirror image of kNames. A class may stand for several bits, and the way back can differ:
// CPcbProfileDocument includes ImportPcbData, yet ImportPcbData leads to CPcbDocument.
// CScmBlockDocument has a mask here, but no name leads to it.
const ClassMask kClassMasks[] = {
    {RUNTIME_CLASS(CPartLibrary), DataType::CompLib},
    {RUNTIME_CLASS(CPcbSymbolLibrary), DataType::PcbSymLib},
    {RUNTIME_CLASS(CPcbDocSymbolLibrary), DataType::PcbDocLib},
    {RUNTIME_CLASS(CPcbSymDocument), DataType::PcbSymbol | DataType::ImportFootprintData},
    {RUNTIME_CLASS(CPcbDocSymDocument), DataType::PcbDocSymbol},
    {RUNTIME_CLASS(CPcbDocument), DataType::PcbNetlist | DataType::PcbAscii | DataType::ImportPcbData},
    {RUNTIME_CLASS(CPcbTechDocument), DataType::PcbTechnology},
    {RUNTIME_CLASS(CPadShapeDocument), DataType::PadShape},
    {RUNTIME_CLASS(CPcbProfileDocument), DataType::PcbProfile | DataType::ImportPcbData},
    {RUNTIME_CLASS(CPanelDocument), DataType::Panel},
    {RUNTIME_CLASS(CPanelProfileDocument), DataType::PanelProfile},
    {RUNTIME_CLASS(CScmSymbolLibrary), DataType::ScmSymLib},
    {RUNTIME_CLASS(CScmDocSymbolLibrary), DataType::ScmDocLib},
    {RUNTIME_CLASS(CScmSymDocument), DataType::ScmSymbol},
    {RUNTIME_CLASS(CScmDocSymDocument), DataType::ScmDocSymbol},
    {RUNTIME_CLASS(CScmDocument), DataType::ScmAscii | DataType::ExportPcbNetlist | DataType::ImportScmData},
    {RUNTIME_CLASS(CScmBlockDocument), DataType::ScmAscii | DataType::ExportPcbNetlist | DataType::ImportScmData},
    {RUNTIME_CLASS(CScmTechDocument), DataType::ScmTechnology},
    {RUNTIME_CLASS(CScmProfileDocument), DataType::ScmProfile},
    {RUNTIME_CLASS(CPartTechDocument), DataType::PartTechnology},
    {RUNTIME_CLASS(CPartDocument), DataType::ImportPartData},
};

// An unknown name gives 0, which adds nothing when the caller combines masks, so misspelt names in
// a list vanish without notice.
UINT LookUpName(std::string_view name) {
    for (const NamedBit& entry : kNames)
        if (EqualNoCase(name, entry.name)) return entry.mask;
    return 0;
}

// Matches the whole mask, so a combination of bits finds no name unless it equals a group.
// GetDataTypeString appends the result without a null test; each bit put into kNameOrder therefore
// needs a row in kNames.
const char* NameOfBit(UINT bit) {
    for (const NamedBit& entry : kNames)
        if (entry.mask == bit) return entry.name;
    return nullptr;
}

} // namespace

// Combines the masks of all names, in either case: "CompLib,panel" gives both bits. Spaces are not
// trimmed, so a name after a comma and a space is not found. The view refers to the caller's text
// and copies nothing.
UINT GetDataTypeId(const CString& names) {
    std::string_view rest = names;
    UINT mask = 0;
    for (auto comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
        mask |= LookUpName(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    return mask | LookUpName(rest);
}

// Compares class pointers for identity, so a class derived from a listed one gives 0 unless it has
// its own entry.
UINT GetDataTypeId(CRuntimeClass* runtimeClass) {
    for (const ClassMask& entry : kClassMasks)
        if (entry.runtimeClass == runtimeClass) return entry.mask;
    return 0;
}

// A mask with one bit set loses it when combined with itself less one (8 & 7 is 0), while 12 & 11
// leaves 8 and is refused. The combined mask that GetDataTypeId returns for CPcbDocument therefore
// gives null here.
CRuntimeClass* GetDataTypeRuntimeClass(UINT mask) {
    // Only single bits: the groups share no value with a bit.
    for (const NamedBit& entry : kNames)
        if (entry.mask == mask && entry.runtimeClass && (mask & (mask - 1)) == 0) return entry.runtimeClass;
    return nullptr;
}

// Works for a single kind: "CompLib,Panel" combines into two bits and gives null, though unknown
// names beside one known name do no harm.
CRuntimeClass* GetDataTypeRuntimeClass(const CString& names) {
    return GetDataTypeRuntimeClass(GetDataTypeId(names));
}

// The order of the names follows kNameOrder, not the bit values, and no spaces are added, so
// GetDataTypeId can read the text back. Bits missing from kNameOrder are left out, and the groups
// Pcb and Scm do not appear by name.
CString GetDataTypeString(UINT mask) {
    CString text;
    for (UINT bit : kNameOrder) {
        if (!(mask & bit)) continue;
        if (!text.IsEmpty()) text += ',';
        text += NameOfBit(bit);
    }
    return text;
}

// Besides the four import bits this includes PcbNetlist, which shares the class CPcbDocument with
// ImportPcbData.
UINT ImportDesignDataTypes() {
    return DataType::ImportPartData | DataType::ImportFootprintData | DataType::ImportScmData |
           DataType::ImportPcbData | DataType::PcbNetlist;
}
