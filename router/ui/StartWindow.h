#pragma once

#include "router/board/output/Locale.h"
#include "router/ui/DesignFileChooser.h"
#include "router/ui/WebStartStore.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace marrowick::ui {

class BoardWindow;

// The small frame of the interactive road: it opens design files, each into
// a board window of its own, keeps the board windows it opened until they
// close, and asks before the program ends while any of them is open. With
// web start it also offers to delete the program's stored files.
//
// Ending: closing the window with no board open (or with diagnostics) ends
// the program with status 0; otherwise the exit question decides, and only
// Yes ends it: No or a dismissed question keeps everything open.
//
// Event thread only.
class StartWindow final : public QWidget {
public:
    struct Options {
        std::optional<std::string> startDirectory;
        bool diagnostics = false;
        bool webStart = false;
        board::Locale locale;
    };

    explicit StartWindow(const Options& options);
    ~StartWindow() override;

    // The handler of the open button: the user chooses a design, which is
    // opened into a new board window.
    void openDesign();
    // The handler of the delete button (web start only).
    void clearStoredFiles();

    // Board windows opened from here and not closed yet.
    std::vector<BoardWindow*> boardWindows() const;
    QLineEdit& messageLine() const { return *messageLine_; }
    // The buttons shown, in order.
    std::vector<QPushButton*> buttons() const;

    // Replaceable for tests: the design chooser, the yes/no question and
    // what ends the program (status 0).
    void setDesignChooser(std::function<std::optional<DesignFileChooser>()> chooser) {
        chooser_ = std::move(chooser);
    }
    void setQuestion(std::function<bool(const std::string&)> question) { question_ = std::move(question); }
    void setExitHandler(std::function<void(int)> handler) { exit_ = std::move(handler); }
    // The question the board windows opened from here ask before a rule
    // set file is read; none asks the platform's question box.
    void setStore(WebStartStore store) { store_ = std::move(store); }
    void setRulesQuestion(std::function<bool(const std::string&)> question) { rulesQuestion_ = std::move(question); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addBoardWindow(std::unique_ptr<BoardWindow> window);
    void boardWindowClosed(BoardWindow* window);
    void showMessage(const std::string& text);

    Options options_;
    QLineEdit* messageLine_ = nullptr;
    QPushButton* openDesignButton_ = nullptr;
    QPushButton* clearStoredFilesButton_ = nullptr;
    std::vector<std::unique_ptr<BoardWindow>> boardWindows_;
    std::function<std::optional<DesignFileChooser>()> chooser_;
    std::function<bool(const std::string&)> question_;
    std::function<void(int)> exit_;
    std::function<bool(const std::string&)> rulesQuestion_;
    WebStartStore store_ = WebStartStore::local();
};

} // namespace marrowick::ui
