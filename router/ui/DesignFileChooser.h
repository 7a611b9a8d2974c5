#pragma once

#include "router/ui/DesignFileNames.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace marrowick::interaction {
class BoardController;
}

namespace marrowick::ui {

class BoardWindow;
class WebStartStore;

// The handle of the file a board window was opened from, with the dialogs
// that choose such a file. It opens the design stream, knows every file that
// goes with the design (DesignFileNames) and writes the routing result and
// the rule set next to it. A snapshot (.mrb) is saved onto itself, any other
// design into the snapshot beside it, so that a design text is never
// overwritten by a snapshot. Every write goes through the replacing writer.
//
// Threads: writeRoutingResult and the name queries run on the routing worker
// during a calling program's run, everything else on the event thread. The
// names of a plain file never change after construction; what save-as
// changes (the output file, the last folder) the worker never reads. Save-as
// of web contents changes the names too: a web-start window has no calling
// program's run, so no worker reads them.
class DesignFileChooser {
public:
    // None without a path.
    static std::optional<DesignFileChooser> forPath(const std::optional<std::string>& path);
    // The platform's file chooser in the start directory, showing folders
    // and design files; none when nothing was chosen. With web start the
    // web-start open dialog, showing design texts only: the handle stands for
    // the chosen file's contents, read at once.
    static std::optional<DesignFileChooser> chooseDesign(const std::optional<std::string>& startDirectory,
                                                         bool webStart, const std::string& title,
                                                         QWidget* parent = nullptr);

    explicit DesignFileChooser(std::string designFile);
    // A handle for design contents handed over by the web-start road: the
    // name names the design (a path keeps its folder for the save dialogs),
    // the contents are read from memory; none stands for contents that could
    // not be read.
    static DesignFileChooser forWebContents(std::string name, std::optional<std::string> contents);

    // A stream over the design file; none when it cannot be opened.
    std::unique_ptr<std::istream> getInputStream() const;
    // The file name without its folder.
    std::string getName() const { return DesignFileNames::fileName(names_.designPath()); }
    const std::string& getDesignFile() const { return names_.designPath(); }
    const std::string& getOutputFile() const { return outputFile_; }
    const std::string& getDirectory() const { return names_.directory(); }
    std::string getAbsolutePath() const;
    // False for a snapshot file: the board window then reads a snapshot.
    bool isDesignText() const { return fromWebStart_ || outputFile_ != names_.designPath(); }
    // The handle stands for web-start contents: its files go through the
    // store and the save dialog, never beside the design.
    bool isWebContents() const { return fromWebStart_; }
    const DesignFileNames& names() const { return names_; }
    void setOutputFile(std::string path) { outputFile_ = std::move(path); }

    // What loadRulesFile needs: the design's short name, its folder, the
    // controller of the loaded board, whether the window is hidden, the
    // question to the user (none: read without asking), and with web start
    // the store that holds the rule set file instead of the folder.
    struct RulesRequest {
        std::string shortName;
        std::string directory;
        interaction::BoardController* controller = nullptr;
        bool hidden = false;
        std::function<bool(const std::string& question)> ask;
        const WebStartStore* store = nullptr;
    };
    // Reads the rule set file beside the design (or the store's entry) when
    // the design allows it. The file is deleted after it was read or when the
    // user declined it; with web start every stored rule set file goes then.
    // A file whose read failed is kept, and the reader's line names the file
    // and the line. False when nothing was read.
    static bool loadRulesFile(const RulesRequest& request);
    // The rule set file of the board beside the design, or for web contents
    // into the store; false after a message naming the file.
    bool writeRulesFile(interaction::BoardController& controller, const WebStartStore& store) const;
    bool writeRulesFile(interaction::BoardController& controller) const;
    // The final routing result beside the design; the status line says how
    // it went. False when it was not written.
    bool writeRoutingResult(BoardWindow& window) const;

    // The command-text copy of the routing result beside the design; then
    // the user is asked whether to write the rule set file too (for web
    // contents into the window's store). False when the copy was not
    // written.
    bool writeScriptCopy(BoardWindow& window, const std::function<bool(const std::string& question)>& ask) const;

    // Web contents have no folder of their own: the routing result, the
    // command-text copy and save-as are offered under their names through
    // the save dialog, which answers the chosen path (none when cancelled). The
    // platform's dialog unless replaced (tests).
    using WebSaveDialog = std::function<std::optional<std::string>(const std::string& suggestedName)>;
    static void setWebSaveDialog(WebSaveDialog dialog);
    // The web-start open dialog, answering the chosen file (none when
    // cancelled); the platform's dialog unless replaced (tests).
    using WebOpenDialog = std::function<std::optional<std::string>(const std::optional<std::string>& startDirectory)>;
    static void setWebOpenDialog(WebOpenDialog dialog);
    // A result of web contents saved under another name than the one a
    // calling program looks for is followed by a notice saying so; the
    // platform's information box unless replaced (tests).
    using WebNotice = std::function<void(const std::string& text)>;
    static void setWebNotice(WebNotice notice);

    // Saving under a chosen name: a snapshot for .mrb (which becomes the
    // handle's output file), a design text for .dsn, nothing otherwise. Web
    // contents are saved as design text, which the handle then stands for.
    enum class SaveOutcome { SNAPSHOT_SAVED, DESIGN_SAVED, FAILED, WRONG_EXTENSION, CANCELLED };
    SaveOutcome saveAs(BoardWindow& window, const std::optional<std::string>& chosenPath);
    // The same with the platform's save dialog over the parent (for web
    // contents the web-start save dialog).
    SaveOutcome saveAsWithDialog(QWidget* parent, BoardWindow& window);

private:
    // Where an output file goes: beside the design, or for web contents
    // where the user saves it; none when the user cancelled.
    std::optional<std::string> outputPath(const std::string& besideDesign, QWidget* parent = nullptr,
                                          const std::string& filter = {}) const;
    SaveOutcome saveWebContentsAs(BoardWindow& window, const std::string& path);
    // The rule set file beside the design, or the store's entry for web
    // contents.
    std::string rulesFileName() const;

    DesignFileNames names_;
    std::string outputFile_;
    bool fromWebStart_ = false;
    // The design's bytes of a web-start handle; none when they could not be
    // read.
    std::optional<std::string> webContents_;
    // The folder the user last chose in, for the next dialog.
    std::optional<std::string> lastDirectory_;
};

} // namespace marrowick::ui
