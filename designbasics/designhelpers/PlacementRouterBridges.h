#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/WinTypes.h"

class CDesign;
class CObject;

// The bridges through which the host starts the suite's placer (Dunsmere)
// and routers (Velbrook, Oskerby), exported under their plain names. Each
// loads its plug-in by file name on first use, finds one named entry and
// calls it with the host's values, which travel pointer-sized and unchanged.
// When the plug-in or the entry cannot be found, or a design is refused,
// the reason is shown (CAppError::ReportLastError) and the answer is false
// or 0; a plug-in that failed to load is tried again on the next call.
//
// Dunsmere and Oskerby stay loaded once loaded, as does Velbrook for
// VelbrookEntrySelectedNets; the other Velbrook bridges free it after their
// call.
//
// Threads: the kept handles and entries are process-wide and unguarded, as
// the host calls the bridges from its main thread only.
extern "C" {

FENMARCH_API bool DunsmereEntryAll(INT_PTR p);
FENMARCH_API bool DunsmereEntryUnplaced(INT_PTR p);
FENMARCH_API bool DunsmereEntrySelected(INT_PTR p);
FENMARCH_API bool DunsmereSelectedOrUnplaced(INT_PTR p1, INT_PTR p2);
FENMARCH_API bool DunsmereEntrySetParams(INT_PTR p);

// The design must be a board design. The entry gets (design, p, !flag).
FENMARCH_API bool VelbrookEntryAllNets(INT_PTR p, CDesign* design, bool flag);
FENMARCH_API bool VelbrookEntrySelectedNets(INT_PTR p);
FENMARCH_API bool VelbrookEntryBrowseNets(INT_PTR p);
FENMARCH_API bool VelbrookEntrySetParams(INT_PTR p);

// The routing bridges check the design (OskerbyIsValidDesign) and do not
// pass it on; a refused design answers 0 without loading anything.
FENMARCH_API int OskerbyEntryAllNets(INT_PTR p, CObject* design);
FENMARCH_API int OskerbyEntryBrowseNets(INT_PTR p, CObject* design);
FENMARCH_API int OskerbyEntrySelectedNets(INT_PTR p, CObject* design, INT_PTR p2);
FENMARCH_API int OskerbyEntrySelectedConns(INT_PTR p, CObject* design, INT_PTR p2, INT_PTR p3);
FENMARCH_API int OskerbyEntryConnection(INT_PTR p, CObject* design, INT_PTR p2, INT_PTR p3, INT_PTR p4, INT_PTR p5,
                                        INT_PTR p6);
FENMARCH_API int OskerbyEntryRerouteSelectedConns(INT_PTR p, CObject* design, INT_PTR p2);
// The entry gets (p1, p3 .. p8, p12, p13, p9, p10, p11).
FENMARCH_API int OskerbyEntrySketchRoute(INT_PTR p1, CObject* design, INT_PTR p3, INT_PTR p4, INT_PTR p5, INT_PTR p6,
                                         INT_PTR p7, INT_PTR p8, INT_PTR p9, INT_PTR p10, INT_PTR p11, INT_PTR p12,
                                         INT_PTR p13);
// A refused design is reported, and the entry is called with it all the same.
FENMARCH_API bool OskerbyEntrySetParams(CObject* design);
// True for a board or schematic design; otherwise false, with the reason
// left as the last error.
FENMARCH_API bool OskerbyIsValidDesign(CObject* object);

} // extern "C"
