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
class ExampleDesignWindow;
class ExampleLogWindow;

// The small frame of the interactive road: it opens design files, each into
// a board window of its own, keeps the board windows it opened until they
// close, and asks before the program ends while any of them is open. With
// web start it also offers the two example lists and to delete the
// program's stored files.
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
    // The handlers of the two example buttons (web start only).
    void showExampleLogs();
    void showExampleDesigns();
    // Made hidden with the window.
    ExampleLogWindow& exampleLogWindow() const;
    ExampleDesignWindow& exampleDesignWindow() const;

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
    // The web-start store of this window and of the board windows opened
    // from here.
    void setStore(WebStartStore store);
    // The question the board windows opened from here ask before a rule
    // set file is read; none asks the platform's question box.
    void setRulesQuestion(std::function<bool(const std::string&)> question) { rulesQuestion_ = std::move(question); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Iconifying hides the example design list; restoring shows it again
    // when it was open.
    void changeEvent(QEvent* event) override;

private:
    BoardWindow* addBoardWindow(std::unique_ptr<BoardWindow> window);
    void boardWindowClosed(BoardWindow* window);
    void showMessage(const std::string& text);

    Options options_;
    QLineEdit* messageLine_ = nullptr;
    QPushButton* exampleLogsButton_ = nullptr;
    QPushButton* exampleDesignsButton_ = nullptr;
    QPushButton* openDesignButton_ = nullptr;
    QPushButton* clearStoredFilesButton_ = nullptr;
    std::vector<std::unique_ptr<BoardWindow>> boardWindows_;
    std::function<std::optional<DesignFileChooser>()> chooser_;
    std::function<bool(const std::string&)> question_;
    std::function<void(int)> exit_;
    std::function<bool(const std::string&)> rulesQuestion_;
    WebStartStore store_ = WebStartStore::local();
    std::unique_ptr<ExampleLogWindow> exampleLogWindow_;
    std::unique_ptr<ExampleDesignWindow> exampleDesignWindow_;
};

} // namespace marrowick::ui
