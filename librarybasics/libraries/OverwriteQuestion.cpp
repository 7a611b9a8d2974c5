/*
 * Puts one yes, no, yes-to-all or no-to-all question to the user and records the lasting answers
 * in the caller's struct; answers given earlier are not looked at before asking.
 */
#include "librarybasics/libraries/OverwriteQuestion.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "platform/stannard/CYesNoAllNo.h"
#include "platform/wistram/CAppError.h"

bool ConfirmOverwrite(UINT textId, const CString& name, OverwriteAnswers& answers) {
    CYesNoAllNo dialog(CAppError::GetErrorString(textId, name), CAppError::GetErrorString(IDS_CONFIRM_OVERWRITE));
    switch (dialog.DoModal()) {
    case IDYES: return true;
    case CYesNoAllNo::IDYESTOALL: answers.yesToAll = true; return true;
    case CYesNoAllNo::IDNOTOALL:
        answers.noToAll = true;
        answers.yesToAll = false;
        answers.cancel = false;
        return false;
    case IDNO: return false;
    // Any other result counts as a cancel.
    default: answers.cancel = true; return false;
    }
}
