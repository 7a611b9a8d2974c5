#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

// Data types: the bits of a mask that name kinds of design and library data,
// with the names that settings and scripts use for them (compared without
// regard to case) and the document classes of the design data model.
namespace DataType {
inline constexpr UINT CompLib = 0x1;
inline constexpr UINT PcbSymbol = 0x2;
inline constexpr UINT PcbSymLib = 0x4;
inline constexpr UINT PcbNetlist = 0x8;
inline constexpr UINT PcbTechnology = 0x10;
inline constexpr UINT ScmSymbol = 0x20;
inline constexpr UINT ScmSymLib = 0x40;
inline constexpr UINT ScmNetlist = 0x80;
inline constexpr UINT ScmTechnology = 0x100;
inline constexpr UINT PcbECOs = 0x400;
inline constexpr UINT BackAnnotation = 0x800;
inline constexpr UINT PcbProfile = 0x1000;
inline constexpr UINT PcbAscii = 0x4000;
inline constexpr UINT ScmAscii = 0x8000;
inline constexpr UINT PcbDocLib = 0x10000;
inline constexpr UINT ScmDocLib = 0x20000;
inline constexpr UINT PcbDocSymbol = 0x40000;
inline constexpr UINT ScmDocSymbol = 0x80000;
inline constexpr UINT ScmProfile = 0x100000;
inline constexpr UINT PartTechnology = 0x200000;
inline constexpr UINT ExportPcbNetlist = 0x400000;
inline constexpr UINT ImportPcbData = 0x800000;
inline constexpr UINT ImportScmData = 0x01000000;
inline constexpr UINT ImportFootprintData = 0x02000000;
inline constexpr UINT PadShape = 0x08000000;
inline constexpr UINT ImportPartData = 0x10000000;
inline constexpr UINT Panel = 0x20000000;
inline constexpr UINT PanelProfile = 0x40000000;
// Groups, accepted by name only.
inline constexpr UINT Pcb = 0x6004501A;
inline constexpr UINT Scm = 0x1881A0;
} // namespace DataType

// The OR of the named bits and groups of a comma-separated list; names are
// not trimmed, unknown and empty names add nothing.
FENMARCH_API UINT GetDataTypeId(const CString& names);
// The mask of a document or library class; a class derived from a listed one
// gives 0.
FENMARCH_API UINT GetDataTypeId(CRuntimeClass* runtimeClass);
// The class of a single named bit; null for anything else.
FENMARCH_API CRuntimeClass* GetDataTypeRuntimeClass(UINT mask);
FENMARCH_API CRuntimeClass* GetDataTypeRuntimeClass(const CString& names);
// The names of the set bits, comma-separated, in the library's fixed order.
FENMARCH_API CString GetDataTypeString(UINT mask);
// The kinds that the host's design-data import offers.
FENMARCH_API UINT ImportDesignDataTypes();
