#pragma once

#include "platform/mfc/CString.h"
#include "platform/stannard/CProgressDialog.h"

#include <map>
#include <memory>

class CComponent;
class CDesign;
class CReportFile;

// Sets the Height attribute of every component with a STEP model from the
// model: the model placed with the component's STEP offsets and rotations,
// its exact top (not the box of a triangulation) in millimetres, written
// as "%gmm". The changed components are listed in a report that is shown
// at the end.
//
// Each model file is read at most once per run; every component is
// measured with its own placement. A model that cannot be read or has no
// face gives a report line naming component and file, and the attribute
// stays as it was. Changes are recorded for undo when the design records
// an undo level.
//
// Threads: the user-interface thread (a modal job).
class CGenerateHeights : public CProgressDialog {
public:
    explicit CGenerateHeights(CDesign* design);
    ~CGenerateHeights() override;

    void OnProcess() override;

    // The number of components whose attribute was set by the last run.
    int GetChangedCount() const { return m_changed; }
    // The number of model files read by the last run.
    int GetFilesRead() const { return m_filesRead; }

private:
    struct Model;
    enum class Step { kSkipped, kChanged, kUnreadable, kNoFace };
    Step SetHeight(CComponent& component, CString& modelFile);
    const Model& ReadModel(const CString& path);

    CDesign* m_design;
    // Read models by file path, for this run.
    std::map<CString, std::unique_ptr<Model>> m_models;
    int m_changed = 0;
    int m_filesRead = 0;
    CString m_lastHeight;
};
