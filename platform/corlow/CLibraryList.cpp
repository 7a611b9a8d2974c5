#include "platform/corlow/CLibraryList.h"

IMPLEMENT_DYNAMIC(CLibraryList, CAutoFileList)
