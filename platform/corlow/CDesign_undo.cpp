/*
 * Builds undo from a stack of callbacks. RecordUndo keeps a callback only while a level is open,
 * and Undo refuses until every level has been closed. The shared state is made by the first
 * StartUndoLevel, so until then a null m_undo counts as no steps.
 */
#include "platform/corlow/CDesign.h"

// Steps in the order made; the open level (depth above 0) gathers its
// changes into the last step.
struct CDesign::UndoSteps {
    struct Step {
        UINT description = 0;
        std::vector<std::function<void()>> changes;
    };
    std::vector<Step> steps;
    int depth = 0;
};

void CDesign::StartUndoLevel(UINT descriptionId, int /*type*/) {
    if (!m_undo) m_undo = std::make_shared<UndoSteps>();
    // Only the outermost level adds a step; a nested one joins it and its description is dropped.
    if (m_undo->depth++ == 0) m_undo->steps.push_back(UndoSteps::Step{descriptionId, {}});
}

void CDesign::EndUndoLevel(UINT /*descriptionId*/) {
    if (m_undo && m_undo->depth > 0) --m_undo->depth;
}

bool CDesign::IsRecordingUndo() const {
    return m_undo && m_undo->depth > 0;
}

void CDesign::RecordUndo(std::function<void()> undo) {
    if (IsRecordingUndo()) m_undo->steps.back().changes.push_back(std::move(undo));
}

int CDesign::CountUndoSteps() const {
    return m_undo ? static_cast<int>(m_undo->steps.size()) : 0;
}

UINT CDesign::GetUndoDescription() const {
    return CountUndoSteps() > 0 ? m_undo->steps.back().description : 0;
}

bool CDesign::Undo() {
    if (CountUndoSteps() == 0 || m_undo->depth > 0) return false;
    // The step leaves the stack before its callbacks run, and they run newest first, since later
    // changes may rest on earlier ones.
    UndoSteps::Step step = std::move(m_undo->steps.back());
    m_undo->steps.pop_back();
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) (*it)();
    return true;
}
