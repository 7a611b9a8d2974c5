/*
 * Keeps the two pin offsets in the settings, fills the file lists and checks the offsets typed by
 * the user. Typed text passes through ParseOffset, and Accept stores the numbers once both are
 * good. The constructor loads no settings, so the default offsets hold until LoadSettings runs.
 */
#include "protelimport/entry/CCreateProtelScmDialog.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CRegistry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CCreateProtelScmDialog, CImportDialog)

namespace {
constexpr const char* kScmSection = "Protel";
}

CCreateProtelScmDialog::CCreateProtelScmDialog(const CString& designName, UINT titleId, CWnd* parent)
    : CImportDialog(titleId, parent), m_designName(designName) {}

void CCreateProtelScmDialog::LoadSettings() {
    const CAppRegistry section(kScmSection);
    section.GetValue("PinLogicOffset", m_pinLogicOffset);
    section.GetValue("PinNumberOffset", m_pinNumberOffset);
}

void CCreateProtelScmDialog::SaveSettings() {
    CAppRegistry section(kScmSection);
    section.SetValue("PinLogicOffset", m_pinLogicOffset);
    section.SetValue("PinNumberOffset", m_pinNumberOffset);
}

void CCreateProtelScmDialog::FillLists() {
    m_technology.Fill(RUNTIME_CLASS(CScmDesign), CTechFileComboBox::eTechnologyFile, m_technologyFile, true);
    m_profile.Fill(RUNTIME_CLASS(CScmDesign), CTechFileComboBox::eProfileFile, m_profileFile, true);
}

bool CCreateProtelScmDialog::ParseOffset(const CString& text, int& value) {
    const std::string& s = text.str();
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    // No digits leaves end at begin. Where long is wider than int, 3000000000 parses without
    // ERANGE and is caught by the INT_MAX test.
    if (end == begin || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Blanks may follow the number, but "12a" and "1.5" are refused here, with value untouched.
    if (*end != '\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

bool CCreateProtelScmDialog::Accept(const CString& pinLogicText, const CString& pinNumberText) {
    // Both texts are parsed into locals first, so a bad second offset does not leave the first one
    // changed.
    int logic = 0, number = 0;
    if (!ParseOffset(pinLogicText, logic) || !ParseOffset(pinNumberText, number)) return false;
    m_pinLogicOffset = logic;
    m_pinNumberOffset = number;
    return true;
}
