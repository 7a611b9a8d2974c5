#pragma once

#include "platform/wistram/CAutoFileList.h"

// A list of library folders and the library files of one kind in them.
class CLibraryList : public CAutoFileList {
    DECLARE_DYNAMIC(CLibraryList)
};
