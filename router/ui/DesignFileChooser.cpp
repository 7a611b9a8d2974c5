/*
 * Stands for the design file of a board window: it opens the design, loads and writes its rules,
 * and writes results, scripts and saved copies. A chooser works in one of two ways. Normally it
 * derives its paths from the design's path and reads and writes there. In web start it keeps the
 * design's contents in memory, asks the user for output paths and keeps rules in a store. Outcomes
 * go to the controller's status bar, and a save under a new name changes the chooser itself, so
 * later saves follow it.
 */
#include "router/ui/DesignFileChooser.h"

#include "router/board/RouterBoard.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/designfile/RuleSetFile.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/UiTexts.h"
#include "router/ui/WebStartStore.h"

#include <QFileDialog>
#include <QMessageBox>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace marrowick::ui {

namespace {

// Both patterns stand in one pair of parentheses, separated by a space, so Qt shows design texts
// and snapshots together under a single filter.
QString designFilter(const std::string& title) {
    return QString::fromStdString(title + " (*." + std::string(DesignFileNames::DESIGN_EXTENSION) + " *." +
                                  std::string(DesignFileNames::SNAPSHOT_EXTENSION) + ")");
}

// The web-start dialogs show design texts only.
std::string webDesignFilter(const std::string& title) {
    return title + " (*." + std::string(DesignFileNames::DESIGN_EXTENSION) + ")";
}

// The whole file, as the web-start services hand it over; none when it
// cannot be read.
std::optional<std::string> fileContents(const std::string& path) {
    // With an error code the test does not throw: a path that cannot be examined counts as no
    // folder and is left to the open below.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets the fail bit of bytes, not of in, so it comes back as an empty text and
    // not as none.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

// One dialog for all choosers, made at the first call. While it is empty, the Qt dialog is used.
DesignFileChooser::WebOpenDialog& webOpenDialog() {
    static DesignFileChooser::WebOpenDialog dialog;
    return dialog;
}

// A design without source information counts as not allowed, just like one whose flag is off.
bool rulesFromFileAllowed(const board::RouterBoard& board) {
    const std::optional<board::DesignSourceInfo>& info = board.designContext().sourceInfo();
    return info && info->sourceFlag;
}

} // namespace

std::optional<DesignFileChooser> DesignFileChooser::forPath(const std::optional<std::string>& path) {
    // A missing and an empty path both give no chooser, so callers test one thing.
    if (!path || path->empty()) return std::nullopt;
    return DesignFileChooser(*path);
}

void DesignFileChooser::setWebOpenDialog(WebOpenDialog dialog) { webOpenDialog() = std::move(dialog); }

std::optional<DesignFileChooser> DesignFileChooser::chooseDesign(const std::optional<std::string>& startDirectory,
                                                                 bool webStart, const std::string& title,
                                                                 QWidget* parent) {
    // In web start the contents are read once, here, and kept; otherwise the file is opened when
    // its stream is asked for.
    if (webStart) {
        std::optional<std::string> path;
        if (webOpenDialog()) {
            path = webOpenDialog()(startDirectory);
        } else {
            const QString chosen = QFileDialog::getOpenFileName(parent, QString::fromStdString(title),
                                                                QString::fromStdString(startDirectory.value_or("")),
                                                                QString::fromStdString(webDesignFilter(title)));
            if (!chosen.isEmpty()) path = chosen.toStdString();
        }
        // A replaced dialog may answer with an empty path, which counts as cancelled too.
        if (!path || path->empty()) return std::nullopt;
        // A file that cannot be read still gives a chooser, but one without contents, for which
        // getInputStream returns null.
        DesignFileChooser handle = forWebContents(*path, fileContents(*path));
        handle.lastDirectory_ = handle.getDirectory();
        return handle;
    }
    const QString chosen = QFileDialog::getOpenFileName(parent, QString::fromStdString(title),
                                                        QString::fromStdString(startDirectory.value_or("")),
                                                        designFilter(title));
    if (chosen.isEmpty()) return std::nullopt;
    DesignFileChooser handle(chosen.toStdString());
    // The folder is remembered as the starting place of the next save dialog.
    handle.lastDirectory_ = handle.getDirectory();
    return handle;
}

// outputFile_ is computed from names_, so names_ must be declared before it in the class. Until
// saveAs picks another file, the output is the snapshot file that belongs to the design's name.
DesignFileChooser::DesignFileChooser(std::string designFile)
    : names_(std::move(designFile)), outputFile_(names_.snapshotFile()) {}

DesignFileChooser DesignFileChooser::forWebContents(std::string name, std::optional<std::string> contents) {
    DesignFileChooser handle(std::move(name));
    handle.fromWebStart_ = true;
    handle.webContents_ = std::move(contents);
    return handle;
}

std::unique_ptr<std::istream> DesignFileChooser::getInputStream() const {
    // Each call gives a new stream over the kept contents, so the design can be read from the
    // start more than once.
    if (fromWebStart_) return webContents_ ? std::make_unique<std::istringstream>(*webContents_) : nullptr;
    std::error_code error;
    // A folder opens as a stream on some systems but reads nothing.
    if (std::filesystem::is_directory(names_.designPath(), error)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(names_.designPath(), std::ios::binary);
    if (!stream->is_open()) return nullptr;
    return stream;
}

std::string DesignFileChooser::getAbsolutePath() const {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(names_.designPath(), error);
    // If the path cannot be made absolute, it is returned as it was given.
    return error ? names_.designPath() : absolute.string();
}

// Reads the design's rules from the store or the directory, then removes what it found. The result
// is true only if the rules were read into the board; a missing board, a missing file, a refusal
// and a failed read all give false.
bool DesignFileChooser::loadRulesFile(const RulesRequest& request) {
    interaction::BoardController* controller = request.controller;
    if (controller == nullptr || controller->getBoard() == nullptr) return false;
    const std::string name = request.shortName + std::string(DesignFileNames::RULES_SUFFIX);
    // A stored entry is named by its name alone.
    const std::string path = request.store ? name : request.directory + "/" + name;
    std::unique_ptr<std::istream> input;
    if (request.store) {
        input = request.store->openStoredFile(name);
    } else {
        auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
        if (file->is_open()) input = std::move(file);
    }
    // No rules file is an ordinary case, so it ends without a message.
    if (!input) return false;
    // The user is asked only if the board allows rules from a file and the request is not hidden.
    // Without an ask function, allowed rules are read without a question.
    bool readIt = rulesFromFileAllowed(*controller->getBoard());
    if (readIt && !request.hidden && request.ask)
        readIt = request.ask(uiFormat(controller->getLocale(), "rules_question", {path}));
    bool read = false;
    if (readIt) {
        board::RouterBoard& board = *controller->getBoard();
        // The write lock covers the whole read, as the rules change the board step by step, and is
        // released at the end of this block, before any message or deletion.
        const auto lock = board.writeLock();
        // The job settings are passed as null when the controller has no settings; the board's
        // rules are read all the same.
        board::RoutingJobSettings* job = controller->getSettings() ? &controller->getSettings()->routingJob() : nullptr;
        read = designfile::RuleSetFile::read(*input, path, request.shortName, board, job);
    }
    // The stream is closed before the deletion below, because Windows does not delete a file that
    // is still open this way.
    input.reset();
    if (readIt && !read) {
        // The reader's line named the file and the line; the file stays, as
        // it may be the only copy of those rules.
        controller->statusBar().setMessage(uiFormat(controller->getLocale(), "rules_failed", {path}));
        return false;
    }
    // This point is reached after a successful read, but also when the rules were not allowed or
    // the user declined. The file is removed in those cases too, and the result is false.
    if (request.store) {
        // Every stored rule set file goes, not only this design's: the store
        // holds them only for the next design opened.
        request.store->deleteStoredFiles(DesignFileNames::RULES_SUFFIX, nullptr);
        return read;
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    // A failed deletion is only noted as a diagnostic line; the rules that were read stay in force
    // and the result does not change.
    if (error) geometry::Diagnostics::line(path + ": cannot delete: " + error.message());
    return read;
}

std::string DesignFileChooser::rulesFileName() const {
    // The store knows an entry by its bare name, while the file system needs the full path beside
    // the design.
    return fromWebStart_ ? names_.shortName() + std::string(DesignFileNames::RULES_SUFFIX) : names_.rulesFile();
}

bool DesignFileChooser::writeRulesFile(interaction::BoardController& controller, const WebStartStore& store) const {
    board::RouterBoard* board = controller.getBoard();
    const board::RoutingJobSettings* job = controller.getSettings() ? &controller.getSettings()->routingJob() : nullptr;
    const auto writeRules = [&](std::ostream& out) {
        // The read lock is taken inside the callback, so it is held while the rules are written
        // out and not while the target is being prepared.
        const auto lock = board->readLock();
        return designfile::RuleSetFile::write(*board, job, out, names_.shortName());
    };
    const std::string where = rulesFileName();
    // The null test must come first, because writeRules dereferences the board. Without a board no
    // target is touched and the failure message is shown.
    const bool written =
        board != nullptr && (fromWebStart_ ? store.writeStoredFile(where, writeRules)
                                           : designfile::ReplacingFileWriter::write(where, writeRules));
    if (!written) controller.statusBar().setMessage(uiFormat(controller.getLocale(), "rules_write_failed", {where}));
    return written;
}

bool DesignFileChooser::writeRulesFile(interaction::BoardController& controller) const {
    return writeRulesFile(controller, WebStartStore::local());
}

namespace {

// Shared by all choosers, like the open dialog; while it is empty, outputPath shows the Qt dialog.
DesignFileChooser::WebSaveDialog& webSaveDialog() {
    static DesignFileChooser::WebSaveDialog dialog;
    return dialog;
}

} // namespace

void DesignFileChooser::setWebSaveDialog(WebSaveDialog dialog) { webSaveDialog() = std::move(dialog); }

namespace {

DesignFileChooser::WebNotice& webNoticeHook() {
    static DesignFileChooser::WebNotice notice;
    return notice;
}

// An information box, unless replaced.
void webNotice(const std::string& text) {
    if (webNoticeHook())
        webNoticeHook()(text);
    else
        QMessageBox::information(nullptr, QString(), QString::fromStdString(text));
}

} // namespace

void DesignFileChooser::setWebNotice(WebNotice notice) { webNoticeHook() = std::move(notice); }

// Gives the path an output goes to. Outside web start that is the path beside the design, without
// a question; in web start the user chooses, and none means the choice was cancelled.
std::optional<std::string> DesignFileChooser::outputPath(const std::string& besideDesign, QWidget* parent,
                                                         const std::string& filter) const {
    if (!fromWebStart_) return besideDesign;
    // Only the file name is suggested, since the design's own folder need not be where the user
    // wants the output.
    const std::string suggested = DesignFileNames::fileName(besideDesign);
    if (webSaveDialog()) return webSaveDialog()(suggested);
    // In the folder the design was chosen in, when it was chosen in one.
    const std::string hint = lastDirectory_ ? *lastDirectory_ + "/" + suggested : suggested;
    const QString chosen = QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(hint),
                                                        QString::fromStdString(filter));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

bool DesignFileChooser::writeRoutingResult(BoardWindow& window) const {
    interaction::BoardController& controller = window.controller();
    // A none here can only come from web start, as a chooser with a design path gets its result
    // file back unasked.
    const std::optional<std::string> chosen = outputPath(names_.resultFile());
    if (!chosen) {
        controller.statusBar().setMessage(uiText(controller.getLocale(), "save_cancelled"));
        return false;
    }
    const std::string& path = *chosen;
    const std::string designName = getName();
    const bool written = designfile::ReplacingFileWriter::write(
        path, [&](std::ostream& out) { return controller.writeRoutingResult(designName, &out); });
    controller.statusBar().setMessage(
        uiFormat(controller.getLocale(), written ? "result_written" : "result_failed", {path}));
    // The names are compared without their folders, so the user may put the result anywhere. The
    // notice is for web start alone, where the name was typed or changed by the user; it comes
    // after a successful write and does not alter the outcome.
    const std::string expected = DesignFileNames::fileName(names_.resultFile());
    if (written && fromWebStart_ && DesignFileNames::fileName(path) != expected)
        webNotice(uiFormat(controller.getLocale(), "result_name_expected", {expected}));
    return written;
}

bool DesignFileChooser::writeScriptCopy(BoardWindow& window,
                                        const std::function<bool(const std::string& question)>& ask) const {
    interaction::BoardController& controller = window.controller();
    const board::Locale locale = controller.getLocale();
    // The result is built in memory before a path is asked for, so a controller that cannot write
    // it ends the command without a dialog.
    std::ostringstream result;
    if (!controller.writeRoutingResult(getName(), &result)) return false;
    const std::optional<std::string> chosen = outputPath(names_.scriptFile());
    if (!chosen) {
        controller.statusBar().setMessage(uiText(locale, "save_cancelled"));
        return false;
    }
    const std::string& path = *chosen;
    const bool written = designfile::ReplacingFileWriter::write(path, [&](std::ostream& out) {
        // The input stream is made inside the callback, so the conversion starts at the beginning
        // of the result whenever the writer calls it.
        std::istringstream in(result.str());
        return controller.convertResultToScript(&in, &out);
    });
    controller.statusBar().setMessage(uiFormat(locale, written ? "script_written" : "script_failed", {path}));
    // Here the ending alone is checked, and any name before it will do.
    if (written && fromWebStart_ && !path.ends_with(DesignFileNames::SCRIPT_SUFFIX))
        webNotice(uiFormat(locale, "script_name_expected", {DesignFileNames::SCRIPT_SUFFIX}));
    const std::string rules = rulesFileName();
    // The question is put whether or not the script was written, and neither its answer nor the
    // writing of the rules changes the return value.
    if (ask && ask(uiFormat(locale, "rules_write_question", {rules})))
        writeRulesFile(controller, WebStartStore::at(window.webStartFolder()));
    return written;
}

// Saves under the chosen path and lets its extension decide the form: a snapshot of the board or a
// design text. Any other extension writes nothing. In web start the extension is not looked at and
// a design text is written.
DesignFileChooser::SaveOutcome DesignFileChooser::saveAs(BoardWindow& window,
                                                         const std::optional<std::string>& chosenPath) {
    interaction::BoardController& controller = window.controller();
    const board::Locale locale = controller.getLocale();
    if (!chosenPath || chosenPath->empty()) {
        controller.statusBar().setMessage(uiText(locale, "save_cancelled"));
        return SaveOutcome::CANCELLED;
    }
    const std::string& path = *chosenPath;
    // Remembered before anything is written, so the next dialog opens in this folder even after a
    // failed save.
    lastDirectory_ = DesignFileNames::directoryOf(path);
    if (fromWebStart_) return saveWebContentsAs(window, path);
    const std::string extension = DesignFileNames::extensionOf(DesignFileNames::fileName(path));
    if (extension == DesignFileNames::SNAPSHOT_EXTENSION) {
        // saveSerializedBoard takes no path, so the new one has to be in outputFile_ before the
        // call. If the save fails, the previous file comes back and later saves go there as
        // before.
        const std::string previous = outputFile_;
        outputFile_ = path;
        if (window.saveSerializedBoard()) return SaveOutcome::SNAPSHOT_SAVED;
        outputFile_ = previous;
        return SaveOutcome::FAILED;
    }
    if (extension == DesignFileNames::DESIGN_EXTENSION) {
        // The saved design keeps the name of the design it came from.
        const bool saved = controller.writeDesignFile(path, names_.shortName());
        controller.statusBar().setMessage(uiFormat(locale, saved ? "saved" : "save_failed", {path}));
        // outputFile_ is left alone here: a design text is a copy on the side, and a plain save
        // still goes to the snapshot file.
        return saved ? SaveOutcome::DESIGN_SAVED : SaveOutcome::FAILED;
    }
    controller.statusBar().setMessage(uiFormat(locale, "wrong_extension", {path}));
    return SaveOutcome::WRONG_EXTENSION;
}

DesignFileChooser::SaveOutcome DesignFileChooser::saveWebContentsAs(BoardWindow& window, const std::string& path) {
    interaction::BoardController& controller = window.controller();
    // The text is kept in memory because it is needed twice: for the file, and as the new contents
    // of this chooser.
    std::ostringstream text;
    // The saved design keeps the name of the design it came from.
    const bool written = controller.writeDesign(&text, names_.shortName());
    // If the controller failed, no file is touched. The callback returns the state of the stream,
    // so a write error there is passed to the writer.
    const bool saved = written && designfile::ReplacingFileWriter::write(path, [&text](std::ostream& out) {
        out << text.str();
        return static_cast<bool>(out);
    });
    controller.statusBar().setMessage(uiFormat(controller.getLocale(), saved ? "saved" : "save_failed", {path}));
    // On failure the chooser keeps its old name and contents.
    if (!saved) return SaveOutcome::FAILED;
    // The handle stands for what was saved from now on.
    const std::optional<std::string> lastDirectory = lastDirectory_;
    *this = forWebContents(path, text.str());
    // The assignment above replaced every member, the output file included, and forWebContents
    // sets no last directory, so the folder saved beforehand is put back.
    lastDirectory_ = lastDirectory;
    return SaveOutcome::DESIGN_SAVED;
}

DesignFileChooser::SaveOutcome DesignFileChooser::saveAsWithDialog(QWidget* parent, BoardWindow& window) {
    // In web start the path comes through outputPath, which honours a replaced save dialog; the Qt
    // dialog below is for designs with a path of their own.
    if (fromWebStart_)
        return saveAs(window, outputPath(names_.designPath(), parent,
                                         webDesignFilter(uiText(window.controller().getLocale(), "design_files"))));
    const std::string title = uiText(window.controller().getLocale(), "design_files");
    // The dialog starts in the folder last chosen, or else in that of the current output file.
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QString(), QString::fromStdString(lastDirectory_.value_or(DesignFileNames::directoryOf(outputFile_))),
        designFilter(title));
    // An empty choice becomes none, which saveAs reports as cancelled.
    return saveAs(window, chosen.isEmpty() ? std::nullopt : std::optional<std::string>(chosen.toStdString()));
}

} // namespace marrowick::ui
