/*
 * Copies parts from a design or from another library into a target part library, with a progress
 * dialog and a question before a part is overwritten. The two entry calls store the job in members
 * and run the dialog; OnProcess then picks the walk, which opens the target, gathers parts by
 * group and passes each group through WriteGroup and DoAddPart down to AddPart, where the write
 * happens. The target and the yes-to-all and no-to-all answers are members, so a choice made for
 * one part holds for those after it. AddPartToLibrary skips the dialog and writes one part to a
 * library its caller has opened.
 */
#include "librarybasics/libraries/CPartToLibrary.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/ClosingLibrary.h"
#include "librarybasics/libraries/OverwriteQuestion.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppMessageBox.h"

#include <memory>
#include <set>
#include <string>

namespace {

// Reports the error a failed call left; a cancel with nothing to report
// shows nothing.
void ReportLastErrorIfAny() {
    if (CAppError::m_LastError != 0) CAppError::ReportLastError();
}

} // namespace

// The workspace slot belongs to this object for its whole life. AddPart sets its mark there, and
// after the destructor frees the slot those marks mean nothing.
CPartToLibrary::CPartToLibrary(CWnd* parent) : CProgressDialog(parent), m_slot(CWorkspace::Allocate()) {}

CPartToLibrary::~CPartToLibrary() {
    SaveAndClose(m_target);
    CWorkspace::Free(m_slot);
}

int CPartToLibrary::AddDesignToLibrary(CDesign* design, CString libraryPath, CRuntimeClass* libraryClass,
                                       bool yesToAll) {
    return Start(design, nullptr, CopyTarget{libraryPath, libraryClass, yesToAll});
}

int CPartToLibrary::AddLibraryToLibrary(CPartLibrary* source, CString libraryPath, CRuntimeClass* libraryClass,
                                        bool yesToAll) {
    return Start(nullptr, source, CopyTarget{libraryPath, libraryClass, yesToAll});
}

// One of design and source is null, and OnProcess chooses the walk by testing the design. Only the
// pointers are kept, so both objects must outlive the dialog.
int CPartToLibrary::Start(CDesign* design, CPartLibrary* source, const CopyTarget& target) {
    m_design = design;
    m_sourceLibrary = source;
    m_libraryPath = target.path;
    m_libraryClass = target.libraryClass;
    m_yesToAll = target.yesToAll;
    m_groupMode = true;
    return DoModal(100);
}

void CPartToLibrary::OnProcess() {
    SetWindowText(IDS_ADD_PARTS_TO_LIBRARY);
    if (m_design) DoDesignToLibrary();
    else DoLibraryToLibrary();
}

// Both to-all flags go in and come out: a caller that passes the same variables for the next part
// carries the user's choice along. True means only that the user did not cancel; whether the part
// was stored is in written. A null library gives false and leaves written untouched.
bool CPartToLibrary::AddPartToLibrary(CPartLibrary* library, CPart* part, bool& yesToAll, bool& written,
                                      bool& noToAll, bool inGroup, CPartBody* body) {
    m_yesToAll = yesToAll;
    m_noToAll = noToAll;
    bool attempted = false;
    const bool notCancelled = library && AddPart(*library, part, written, inGroup, body, attempted);
    yesToAll = m_yesToAll;
    noToAll = m_noToAll;
    return notCancelled;
}

// False is returned only for a cancel. The other results are told apart by the flags: a part kept
// as it was has attempted false, a failed write has attempted true and written false.
bool CPartToLibrary::AddPart(CPartLibrary& library, CPart* part, bool& written, bool inGroup, CPartBody* body,
                             bool& attempted) {
    attempted = false;
    written = false;
    const bool marked = part->Workspace().GetValue(m_slot) != 0;
    // The library is searched only if the answer can matter, that is when neither yes-to-all nor a
    // mark from an earlier attempt has settled it.
    if (!m_yesToAll && !marked && library.Contains(part->GetName())) {
        if (m_noToAll) return true;
        OverwriteAnswers answers{m_yesToAll, m_noToAll, false};
        const bool overwrite = ConfirmOverwrite(IDS_PART_EXISTS_UPDATE, part->GetName(), answers);
        // Taken over before the cancel test, so the members match the dialog's answers on every
        // way out.
        m_yesToAll = answers.yesToAll;
        m_noToAll = answers.noToAll;
        if (answers.cancel) return false;
        if (!overwrite) return true;
    }
    // The mark keeps a second attempt from asking again.
    part->Workspace().SetValue(m_slot, 1, false);
    attempted = true;
    // The library's part is replaced by the write itself, so a failed write
    // leaves it in place.
    written = library.Write(part, inGroup, body);
    return true;
}

// Makes at most two attempts, the second on a reopened target. Returns true also for a part the
// user chose to keep, so that the walk goes on.
bool CPartToLibrary::DoAddPart(CPart* part, bool inGroup, CPartBody* body, Outcome& outcome) {
    outcome = Outcome{};
    CString reason;
    for (int attempt = 0; attempt < 2 && !outcome.stop && !outcome.failed; ++attempt) {
        // Reached with no target when reopening failed; the part then counts as failed below.
        if (!m_target) break;
        bool attempted = false, written = false;
        if (!AddPart(*m_target, part, written, inGroup, body, attempted)) {
            ReportLastErrorIfAny();
            outcome.stop = true;
            break;
        }
        if (!attempted) {
            outcome.written = true;
            m_log.push_back("kept " + part->GetName());
            return true;
        }
        if (written) {
            outcome.written = true;
            m_log.push_back("written " + part->GetName());
            return true;
        }
        // Fetched before the target is closed and reopened, so the log names the cause of the
        // failed write and not an error from those calls.
        reason = CAppError::GetLastErrorText();
        if (attempt == 0) {
            // Try once more on the library as the file holds it.
            SaveAndClose(m_target);
            m_target = CPartLibrary::Open(m_libraryPath);
        }
    }
    if (!outcome.written && !outcome.stop) {
        m_log.push_back("failed " + part->GetName() + (reason.IsEmpty() ? CString() : ": " + reason));
        CAppMessageBox::Show(CAppError::GetErrorString(IDS_ERROR_WRITING_PART), 0, 1);
        outcome.failed = true;
    }
    return outcome.written;
}

// The first part is written as the start of the group, the later ones as members that receive the
// first one's body. An empty group succeeds and leaves the outcome alone.
bool CPartToLibrary::WriteGroup(const std::vector<CPart*>& group, Outcome& outcome) {
    CPart* first = nullptr;
    for (CPart* part : group) {
        if (!first) {
            // The group keeps its name in the target, so that its parts stay
            // together under the name the user gave them.
            first = part;
            DoAddPart(part, false, nullptr, outcome);
        } else {
            part->SetGroupName(first->GetGroupName());
            DoAddPart(part, true, first->GetBody(), outcome);
        }
        if (outcome.stop || outcome.failed) return false;
    }
    return true;
}

void CPartToLibrary::DoDesignToLibrary() {
    m_target = CPartLibrary::Open(m_libraryPath);
    if (!m_target) {
        CAppError::ReportLastError();
        return;
    }
    int count = 0;
    POSITION pos = nullptr;
    for (CPart* part = m_design->FirstPart(pos); part; part = m_design->NextPart(pos)) ++count;
    SetRange(count, 0, 0, 1);

    // Consecutive parts of one group are collected in a scratch design and
    // written together; a part without a group is a group of its own.
    auto scratch = std::make_unique<CDesign>();
    std::vector<CPart*> group;
    Outcome outcome;
    // Writes the pending group, then empties it before the scratch design is replaced: the group's
    // pointers refer to copies in that design and would dangle otherwise.
    auto flush = [&] {
        const bool ok = group.empty() || WriteGroup(group, outcome);
        group.clear();
        scratch = std::make_unique<CDesign>();
        return ok;
    };
    for (CPart* part = m_design->FirstPart(pos); part; part = m_design->NextPart(pos)) {
        const CString& name = part->GetGroupName();
        // A group ends when either name is empty or the names differ beyond case. Group names A,
        // a, none, none, B, A give five writes: the first two parts together, then each of the
        // others alone.
        if (!group.empty() && (name.IsEmpty() || group.front()->GetGroupName().IsEmpty() ||
                               name.CompareNoCase(group.front()->GetGroupName()) != 0))
            if (!flush()) break;
        CPart* copy = scratch->AddPart(part);
        if (!copy) continue;
        // Set on the copy because the comparison above reads the group name from the first
        // collected copy.
        copy->SetGroupName(name);
        group.push_back(copy);
        StepIt();
    }
    // The last group has no following part to trigger its write, so it is written here, unless the
    // walk was stopped.
    if (!outcome.stop && !outcome.failed) flush();
    SaveAndClose(m_target);
}

void CPartToLibrary::DoLibraryToLibrary() {
    if (!m_sourceLibrary || !m_sourceLibrary->GetFile()) return;
    m_target = CPartLibrary::Open(m_libraryPath);
    if (!m_target) {
        CAppError::ReportLastError();
        return;
    }
    // Source entries are copied so that a source that is also the target
    // stays walkable while the target changes.
    const auto entries = m_sourceLibrary->GetFile()->Entries();
    SetRange(static_cast<int>(entries.size()), 0, 0, 1);
    // Every part is copied, in library order: a group when its first part
    // is met, a part without a group alone.
    std::set<std::string> groupsDone;
    Outcome outcome;
    for (const CLibraryContent::Entry& entry : entries) {
        std::vector<CString> names;
        if (entry.group.IsEmpty()) {
            names.push_back(entry.name);
        } else {
            // The group's first entry brings in all its parts, so its later entries are skipped.
            // With entries P in G, Q without a group and R in G, the writes are P with R, then Q.
            if (!groupsDone.insert(LibraryForm::NameKey(entry.group.str())).second) continue;
            int pos = 0;
            for (CString name = m_sourceLibrary->FirstPartNameInGroup(entry.group, pos); !name.IsEmpty();
                 name = m_sourceLibrary->NextPartNameInGroup(entry.group, pos))
                names.push_back(name);
        }
        std::vector<std::unique_ptr<CPart>> parts;
        for (const CString& name : names) {
            // The last argument stays true until one part has been read, so if the first name
            // cannot be read the next takes its place as leader.
            std::unique_ptr<CPart> part(m_sourceLibrary->ReadPart(entry.group, name, parts.empty()));
            StepIt();
            if (part) parts.push_back(std::move(part));
        }
        std::vector<CPart*> group;
        // These pointers are borrowed; parts owns the objects until the end of this round, after
        // the group is written.
        for (auto& part : parts) group.push_back(part.get());
        if (!WriteGroup(group, outcome)) break;
    }
    SaveAndClose(m_target);
}
