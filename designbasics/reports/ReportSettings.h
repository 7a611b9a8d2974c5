#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"

// How report files are named when no template is stored: the fixed naming
// of each value and the default templates derived from it.
enum EReportFileTo : int {
    eReportToDesignName = 0,
    eReportToReportTitle = 1,
    eReportToDesignNameTitle = 2,
    eReportToDesignNameVariant = 3,
    eReportToDesignNameVariantTitle = 4,
    eReportToVariant = 5,
    eReportToVariantTitle = 6,
};

// The settings section of design reports ("Reports") or library reports
// ("LibReports", made from the design report settings on first use).
FENMARCH_API CString GetReportsRegistryKey(bool library);
FENMARCH_API EReportFileTo GetReportFileType();
FENMARCH_API void SetReportFileType(EReportFileTo type);
// The stored name template, else the default template of the report file type.
FENMARCH_API CString GetReportFileTemplate(bool library);
FENMARCH_API void SetReportFileTemplate(const CString& text, bool library);
FENMARCH_API CString GetDefaultReportFileTemplate(EReportFileTo type, bool library);
