#pragma once

#include "platform/mfc/CString.h"

#include <functional>

class CComboBox;

// The STEP model files of a folder (the STEP extensions of the file-type
// table, enabled files only) that the combo does not show yet, as file names
// with extension, in the order found.
void ListStepModelsInFolder(const CString& folder, const CComboBox& combo, const std::function<void(const CString& name)>& add);
// Calls visit for every enabled folder of the STEP model list.
void ForEachStepModelFolder(const std::function<void(const CString& folder)>& visit);
