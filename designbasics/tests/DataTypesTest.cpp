/*
 * Checks the translation between a 32-bit mask of data types, comma-separated type names and
 * document classes. One table pairs each named bit with its name and class and is run in both
 * directions; further tests cover name lists, group names and masks of several bits. Several bits
 * can share one class, so the step from a class back to a mask has a table of its own.
 */
#include "designbasics/datatypes/DataTypes.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"

#include <gtest/gtest.h>

namespace {

// One row per named bit. A null class means the bit has a name but no document class, as with
// PcbECOs and BackAnnotation.
struct BitRow {
    UINT bit;
    const char* name;
    CRuntimeClass* runtimeClass; // class of the bit alone
};

// Every named bit: name to mask, mask to name, bit to class.
const BitRow kBits[] = {
    {0x1, "CompLib", RUNTIME_CLASS(CPartLibrary)},
    {0x2, "PcbSymbol", RUNTIME_CLASS(CPcbSymDocument)},
    {0x4, "PcbSymLib", RUNTIME_CLASS(CPcbSymbolLibrary)},
    {0x8, "PcbNetlist", RUNTIME_CLASS(CPcbDocument)},
    {0x10, "PcbTechnology", RUNTIME_CLASS(CPcbTechDocument)},
    {0x20, "ScmSymbol", RUNTIME_CLASS(CScmSymDocument)},
    {0x40, "ScmSymLib", RUNTIME_CLASS(CScmSymbolLibrary)},
    {0x80, "ScmNetlist", RUNTIME_CLASS(CScmDocument)},
    {0x100, "ScmTechnology", RUNTIME_CLASS(CScmTechDocument)},
    {0x400, "PcbECOs", nullptr},
    {0x800, "BackAnnotation", nullptr},
    {0x1000, "PcbProfile", RUNTIME_CLASS(CPcbProfileDocument)},
    {0x4000, "PcbAscii", RUNTIME_CLASS(CPcbDocument)},
    {0x8000, "ScmAscii", RUNTIME_CLASS(CScmDocument)},
    {0x10000, "PcbDocLib", RUNTIME_CLASS(CPcbDocSymbolLibrary)},
    {0x20000, "ScmDocLib", RUNTIME_CLASS(CScmDocSymbolLibrary)},
    {0x40000, "PcbDocSymbol", RUNTIME_CLASS(CPcbDocSymDocument)},
    {0x80000, "ScmDocSymbol", RUNTIME_CLASS(CScmDocSymDocument)},
    {0x100000, "ScmProfile", RUNTIME_CLASS(CScmProfileDocument)},
    {0x200000, "PartTechnology", RUNTIME_CLASS(CPartTechDocument)},
    {0x400000, "ExportPcbNetlist", RUNTIME_CLASS(CScmDocument)},
    {0x800000, "ImportPcbData", RUNTIME_CLASS(CPcbDocument)},
    {0x01000000, "ImportScmData", RUNTIME_CLASS(CScmDocument)},
    {0x02000000, "ImportFootprintData", RUNTIME_CLASS(CPcbSymDocument)},
    {0x08000000, "PadShape", RUNTIME_CLASS(CPadShapeDocument)},
    {0x10000000, "ImportPartData", RUNTIME_CLASS(CPartDocument)},
    {0x20000000, "Panel", RUNTIME_CLASS(CPanelDocument)},
    {0x40000000, "PanelProfile", RUNTIME_CLASS(CPanelProfileDocument)},
};

TEST(DataTypes, EveryNamedBitMapsToNameAndClassAndBack) {
    for (const BitRow& row : kBits) {
        // Each row is checked four ways: name to bit, bit to name, and the class from either the
        // bit or the name.
        EXPECT_EQ(GetDataTypeId(CString(row.name)), row.bit) << row.name;
        EXPECT_EQ(GetDataTypeString(row.bit).str(), row.name);
        EXPECT_EQ(GetDataTypeRuntimeClass(row.bit), row.runtimeClass) << row.name;
        EXPECT_EQ(GetDataTypeRuntimeClass(CString(row.name)), row.runtimeClass) << row.name;
    }
    // The table names 28 bits; these four are the rest of the 32. They give an empty name and no
    // class.
    for (UINT unnamed : {0x200u, 0x2000u, 0x04000000u, 0x80000000u}) {
        EXPECT_EQ(GetDataTypeString(unnamed).str(), "");
        EXPECT_EQ(GetDataTypeRuntimeClass(unnamed), nullptr);
    }
}

TEST(DataTypes, NameListsAndGroups) {
    // Letter case is ignored and empty list elements are skipped, but spaces are not trimmed: in
    // "PcbAscii, ScmAscii" the second name starts with a blank and matches nothing. "Pcb" and
    // "scm" are group names that stand for several bits; 0x1881A0 is 0x100000, 0x80000, 0x8000,
    // 0x100, 0x80 and 0x20. An unknown name adds nothing.
    const std::pair<const char*, UINT> cases[] = {
        {"pcbascii", 0x4000},
        {"PCBASCII", 0x4000},
        {"Pcb", 0x6004501A},
        {"scm", 0x1881A0},
        {"PcbAscii,ScmAscii", 0xC000},
        {"PcbAscii, ScmAscii", 0x4000},
        {"PcbAscii,,ScmAscii,", 0xC000},
        {"", 0},
        {"Nothing", 0},
    };
    for (const auto& [names, mask] : cases) EXPECT_EQ(GetDataTypeId(CString(names)), mask) << names;
    // The names come in a fixed order that is not bit order: PcbDocSymbol, 0x40000, stands before
    // PcbNetlist, 0x8.
    EXPECT_EQ(GetDataTypeString(0x6004501A).str(),
              "PcbSymbol,PcbDocSymbol,PcbNetlist,PcbAscii,PcbTechnology,PcbProfile,Panel,PanelProfile");
    // With all 32 bits set the result has the 28 names, and the unnamed bits leave no empty
    // elements between the commas.
    EXPECT_EQ(GetDataTypeString(0xFFFFFFFF).str(),
              "CompLib,PcbSymLib,PcbDocLib,PcbSymbol,PcbDocSymbol,PadShape,PcbNetlist,PcbAscii,PcbTechnology,"
              "PcbProfile,Panel,PanelProfile,PcbECOs,ImportPcbData,ScmSymLib,ScmDocLib,ScmSymbol,ScmDocSymbol,"
              "ScmNetlist,ScmAscii,ScmTechnology,ScmProfile,ImportScmData,BackAnnotation,ExportPcbNetlist,"
              "ImportFootprintData,ImportPartData,PartTechnology");
    EXPECT_EQ(GetDataTypeString(0).str(), "");
    // 0x800000, 0x4000 and 0x8 each give CPcbDocument alone, yet together they give null: a class
    // is returned for a single bit. The group name "Pcb" fails for the same reason.
    EXPECT_EQ(GetDataTypeRuntimeClass(0x804008), nullptr);
    EXPECT_EQ(GetDataTypeRuntimeClass(0), nullptr);
    EXPECT_EQ(GetDataTypeRuntimeClass("Pcb"), nullptr);
    // 0x13800008 is the four Import bits, 0x10000000, 0x02000000, 0x01000000 and 0x800000, plus
    // PcbNetlist, 0x8.
    EXPECT_EQ(ImportDesignDataTypes(), 0x13800008u);
}

TEST(DataTypes, MaskOfEachDocumentClass) {
    class CDerivedPcbDocument : public CPcbDocument {};
    // A class can give several bits, and the result need not mirror the first table. CScmDocument
    // gives ScmAscii, ExportPcbNetlist and ImportScmData, 0x8000 + 0x400000 + 0x01000000, without
    // ScmNetlist. CPcbProfileDocument adds ImportPcbData to its own 0x1000. The general classes at
    // the end and a null pointer give 0.
    const std::pair<CRuntimeClass*, UINT> cases[] = {
        {RUNTIME_CLASS(CPartLibrary), 0x1},
        {RUNTIME_CLASS(CPcbSymbolLibrary), 0x4},
        {RUNTIME_CLASS(CPcbDocSymbolLibrary), 0x10000},
        {RUNTIME_CLASS(CPcbSymDocument), 0x02000002},
        {RUNTIME_CLASS(CPcbDocSymDocument), 0x40000},
        {RUNTIME_CLASS(CPcbDocument), 0x804008},
        {RUNTIME_CLASS(CPcbTechDocument), 0x10},
        {RUNTIME_CLASS(CPadShapeDocument), 0x08000000},
        {RUNTIME_CLASS(CPcbProfileDocument), 0x801000},
        {RUNTIME_CLASS(CPanelDocument), 0x20000000},
        {RUNTIME_CLASS(CPanelProfileDocument), 0x40000000},
        {RUNTIME_CLASS(CScmSymbolLibrary), 0x40},
        {RUNTIME_CLASS(CScmDocSymbolLibrary), 0x20000},
        {RUNTIME_CLASS(CScmSymDocument), 0x20},
        {RUNTIME_CLASS(CScmDocSymDocument), 0x80000},
        {RUNTIME_CLASS(CScmDocument), 0x01408000},
        {RUNTIME_CLASS(CScmBlockDocument), 0x01408000},
        {RUNTIME_CLASS(CScmTechDocument), 0x100},
        {RUNTIME_CLASS(CScmProfileDocument), 0x100000},
        {RUNTIME_CLASS(CPartTechDocument), 0x200000},
        {RUNTIME_CLASS(CPartDocument), 0x10000000},
        {RUNTIME_CLASS(CSymbolLibrary), 0},
        {RUNTIME_CLASS(CDesignDocument), 0},
        {nullptr, 0},
    };
    // The last row has no class to take a name from, so the failure text needs the null check.
    for (const auto& [runtimeClass, mask] : cases)
        EXPECT_EQ(GetDataTypeId(runtimeClass), mask) << (runtimeClass ? runtimeClass->m_lpszClassName : "null");
}

} // namespace
