#pragma once

#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"
#include "platform/stannard/CProgressDialog.h"

#include <vector>

class CComponent;
class CDesign;
class CSymbolInstance;

// Reads a STEP assembly of the board back and moves and turns the design's
// components where the parts named after them now stand. A part is found
// either as a free assembly named like a component (the structure this
// plug-in writes) or as a named part inside another assembly; its placement
// is compared with the one the model generator gives the component, and
// the difference (a move, a turn about Z, a turn onto the other side) is
// applied to the component's position point and angle. The user sees the
// number of changes, may view a report, and applies or cancels.
//
// Threads: the user-interface thread (a modal job).
class CBackAnnotateComponentPositions : public CProgressDialog {
public:
    // What a component is to become.
    struct Change {
        CComponent* component = nullptr;
        CSymbolInstance* instance = nullptr;
        CPoint position;
        CAngle angle;
        bool bottom = false;
    };

    CBackAnnotateComponentPositions(CDesign* design, const CString& path);
    ~CBackAnnotateComponentPositions() override;

    // Reads, compares, then shows the message or the dialog and applies
    // the changes when asked.
    void OnProcess() override;

    // The steps of OnProcess. ReadChanges: false (error 24927 stored and
    // shown) when the file cannot be read.
    bool ReadChanges();
    const std::vector<Change>& GetChanges() const { return m_changes; }
    // Moves, turns and turns over the instances as the changes say, each
    // change undoable in the design's open undo level; then every drawing
    // shows the whole design.
    void ApplyChanges();
    // Writes the report of the changes and shows it.
    void ViewReport();
    // Whether the user applied the changes.
    bool WasApplied() const { return m_applied; }

    // Asks for a STEP file and runs the job on it (nothing when the user
    // cancels the question); the current folder is kept.
    static void AskAndRun(CDesign* design);

    // Tolerance of a move, millimetres.
    static constexpr double kMoveTolerance = 0.0001;

private:
    void Record(const Change& change);

    CDesign* m_design;
    CString m_path;
    std::vector<Change> m_changes;
    bool m_applied = false;
};
