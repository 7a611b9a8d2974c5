#pragma once

#include "platform/mfc/CString.h"

class CGenerateOCC;

// The writers of a finished model. Each writes through a temporary file in
// the target's folder that is renamed onto the target only when the kernel
// transferred and wrote the whole model, so a failure leaves an existing
// target as it was. False with the last error (CAppError) naming the file.
bool WriteSTEPModel(CGenerateOCC& generator, const CString& path);
bool WriteIGESModel(CGenerateOCC& generator, const CString& path);
