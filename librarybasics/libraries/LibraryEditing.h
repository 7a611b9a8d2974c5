#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"

class CFilePath;
class CPartLibItemListBox;
class CTypedDocTemplate;

// Opening library parts, schematic blocks and report format files in the
// host's editors. Each brings up an editor that already shows the item, or
// hands the request to another running instance of the host that owns the
// editor, or makes a new editor document, loads the item and shows it.
// Failures are reported to the user at once.

// The part (with the whole of its group) from the library file, in a new
// document of the part template; the list box (when given) loses the
// selection of every part that is opened.
CADDLESTONE_API bool EditLibraryPart(CTypedDocTemplate* partTemplate, const CString& partName,
                                     const CString& libraryFile, const CString& technologyFile,
                                     CPartLibItemListBox* listBox);
// The same from the first enabled part library that holds the part.
CADDLESTONE_API bool EditPartInLibrary(const CString& partName);
// Opens the block's file, found in the block folders, as a native design.
CADDLESTONE_API bool EditBlockInLibrary(const CString& blockName);
// For a report format file: makes it the default format file and asks the
// host for its editor; false for any other file.
CADDLESTONE_API bool EditFormatFile(CFilePath& path);

// Clears the first-use flag's effect for tests and tools that need the
// first call's extra document again.
CADDLESTONE_API void ResetEditLibraryPartFirstUse();
