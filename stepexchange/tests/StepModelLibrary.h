#pragma once

// A STEP model folder of the tests' own, registered as the only folder of
// the STEP model list, and the report a job shows.

#include "platform/mfc/CString.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CAutoFileList.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/HostShell.h"

#include <string>
#include <vector>

class StepModelFolder {
public:
    explicit StepModelFolder(const std::string& folder) {
        CAppRegistry(kSection).DeleteKey();
        CAutoFileList list;
        list.Init(nullptr, CString(kSection), "");
        list.InsertDir(CString(folder.c_str()), -1);
        list.Save();
    }
    ~StepModelFolder() { CAppRegistry(kSection).DeleteKey(); }
    StepModelFolder(const StepModelFolder&) = delete;
    StepModelFolder& operator=(const StepModelFolder&) = delete;

private:
    static constexpr const char* kSection = "Libraries\\STEPModels";
};

// Keeps the text of every report shown while it exists.
class ShownReports {
public:
    ShownReports() {
        m_previous = SetTextViewer([this](const CString& path) {
            texts.push_back(ScratchFolder::ReadFile(path.str()));
            return true;
        });
    }
    ~ShownReports() { SetTextViewer(m_previous); }
    ShownReports(const ShownReports&) = delete;
    ShownReports& operator=(const ShownReports&) = delete;

    std::vector<std::string> texts;

private:
    FileViewer m_previous;
};
