/*
 * Stores one footprint of a design in the first file of the PCB footprint library list. The result
 * starts out as failed, so an early return only has to supply the reason. The outcome changes in
 * two places: when the library already contains the name, and after both the write and the save
 * have succeeded.
 */
#include "librarybasics/libraries/FootprintLibraryWriter.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/libraries/ClosingLibrary.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAppError.h"

FootprintWriteResult AddFootprintToLibrarySet(const CDesign& design, const CSymbol& footprint) {
    FootprintWriteResult result;
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    result.libraryFile = list ? list->First() : CString();
    if (result.libraryFile.IsEmpty()) {
        result.reason = CAppError::GetErrorString(IDS_NO_LIBRARIES_FOR, "PCB footprints");
        return result;
    }
    ClosingLibrary<CSymbolLibrary> library(CSymbolLibrary::Open(result.libraryFile));
    if (!library || !library->IsKindOf(RUNTIME_CLASS(CPcbSymbolLibrary))) {
        result.reason = library ? CString::Formatted("%s is no PCB footprint library.", result.libraryFile.GetString())
                                : CAppError::GetLastErrorText();
        if (library) library->DiscardChanges();
        return result;
    }
    if (library->Contains(footprint.GetName())) {
        result.outcome = FootprintWrite::kKept;
        result.reason = CString::Formatted("Footprint \"%s\" is already in the library '%s' and was kept.",
                                           footprint.GetName().GetString(), result.libraryFile.GetString());
        return result;
    }
    // The library is handed a whole symbol design here, so the footprint is unpacked into a
    // temporary one that carries the source design's unit name and precision.
    CPcbSymDesign scratch;
    scratch.SetUnits(design.GetUnitName(), design.GetUnitPrecision());
    scratch.Unpack(&footprint);
    // Save runs only after Write has succeeded. The error text is copied before the changes are
    // discarded, so discarding cannot alter the reason given.
    if (!library->Write(&scratch) || !library->Save()) {
        result.reason = CAppError::GetLastErrorText();
        library->DiscardChanges();
        return result;
    }
    result.outcome = FootprintWrite::kWritten;
    return result;
}
