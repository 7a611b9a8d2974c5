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

// The handle of the file a board window was opened from, with the dialogs
// that choose such a file. It opens the design stream, knows every file that
// goes with the design (DesignFileNames) and writes the routing result and
// the rule set next to it. A snapshot (.mrb) is saved onto itself, any other
// design into the snapshot beside it, so that a design text is never
// overwritten by a snapshot. Every write goes through the replacing writer.
//
// Threads: writeRoutingResult and the name queries run on the routing worker
// during a calling program's run, everything else on the event thread. The
// names never change after construction; what save-as changes (the output
// file, the last folder) the worker never reads.
class DesignFileChooser {
public:
    // None without a path.
    static std::optional<DesignFileChooser> forPath(const std::optional<std::string>& path);
    // The platform's file chooser in the start directory, showing folders
    // and design files; none when nothing was chosen.
    static std::optional<DesignFileChooser> chooseDesign(const std::optional<std::string>& startDirectory,
                                                         const std::string& title, QWidget* parent = nullptr);

    explicit DesignFileChooser(std::string designFile);
    // A handle for design contents handed over by the web-start road (an
    // example): the name names the design, the contents are read from memory.
    static DesignFileChooser forWebContents(std::string name, std::string contents);

    // A stream over the design file; none when it cannot be opened.
    std::unique_ptr<std::istream> getInputStream() const;
    // The file name without its folder.
    std::string getName() const { return DesignFileNames::fileName(names_.designPath()); }
    const std::string& getDesignFile() const { return names_.designPath(); }
    const std::string& getOutputFile() const { return outputFile_; }
    const std::string& getDirectory() const { return names_.directory(); }
    std::string getAbsolutePath() const;
    // False for a snapshot file: the board window then reads a snapshot.
    bool isDesignText() const { return webContents_ || outputFile_ != names_.designPath(); }
    bool isWebContents() const { return webContents_.has_value(); }
    const DesignFileNames& names() const { return names_; }
    void setOutputFile(std::string path) { outputFile_ = std::move(path); }

    // What loadRulesFile needs: the design's short name, its folder, the
    // controller of the loaded board, whether the window is hidden, and the
    // question to the user (none: read without asking).
    struct RulesRequest {
        std::string shortName;
        std::string directory;
        interaction::BoardController* controller = nullptr;
        bool hidden = false;
        std::function<bool(const std::string& question)> ask;
    };
    // Reads the rule set file beside the design when the design allows it.
    // The file is deleted after it was read or when the user declined it; a
    // file whose read failed is kept, and the reader's line names the file
    // and the line. False when nothing was read.
    static bool loadRulesFile(const RulesRequest& request);
    // The rule set file of the board beside the design; false after a
    // message naming the file.
    bool writeRulesFile(interaction::BoardController& controller) const;
    // The final routing result beside the design; the status line says how
    // it went. False when it was not written.
    bool writeRoutingResult(BoardWindow& window) const;

    // The command-text copy of the routing result beside the design; then
    // the user is asked whether to write the rule set file too. False when
    // the copy was not written.
    bool writeScriptCopy(BoardWindow& window, const std::function<bool(const std::string& question)>& ask) const;

    // Web contents have no folder of their own: the routing result and the
    // command-text copy are offered under their names through the save
    // dialog, which answers the chosen path (none when cancelled). The
    // platform's dialog unless replaced (tests).
    using WebSaveDialog = std::function<std::optional<std::string>(const std::string& suggestedName)>;
    static void setWebSaveDialog(WebSaveDialog dialog);

    // Saving under a chosen name: a snapshot for .mrb (which becomes the
    // handle's output file), a design text for .dsn, nothing otherwise.
    enum class SaveOutcome { SNAPSHOT_SAVED, DESIGN_SAVED, FAILED, WRONG_EXTENSION, CANCELLED };
    SaveOutcome saveAs(BoardWindow& window, const std::optional<std::string>& chosenPath);
    // The same with the platform's save dialog over the parent.
    SaveOutcome saveAsWithDialog(QWidget* parent, BoardWindow& window);

private:
    // Where an output file goes: beside the design, or for web contents
    // where the user saves it; none when the user cancelled.
    std::optional<std::string> outputPath(const std::string& besideDesign) const;

    DesignFileNames names_;
    std::string outputFile_;
    // The design's bytes of a web-start handle.
    std::optional<std::string> webContents_;
    // The folder the user last chose in, for the next dialog.
    std::optional<std::string> lastDirectory_;
};

} // namespace marrowick::ui
