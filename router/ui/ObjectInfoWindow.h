#pragma once

#include "router/board/UnitTransformation.h"
#include "router/board/output/InfoOutput.h"
#include "router/ui/AppDialogBase.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QPoint;
class QTextBrowser;
class QUrl;

namespace marrowick::ui {

class BoardWindow;

// A text window in which board items, breaches and records describe
// themselves (InfoOutput): plain and bold text, lengths, points and shapes
// in the user's unit, and blue links that open a further window with the
// objects behind them. Every window is registered with its board window
// while it lives; the windows opened from its links are its Qt children, so
// closing it closes them first.
//
// Numbers are shown in the board window's locale after a conversion to
// single precision, with at most 4 fraction digits.
//
// Threads: event thread only.
class ObjectInfoWindow final : public AppDialogBase, public board::InfoOutput {
public:
    // Windows higher than this scroll.
    static constexpr int MAX_HEIGHT = 500;
    // The width the scroll bar of a limited window needs.
    static constexpr int SCROLL_BAR_ROOM = 30;
    // A link's window stands this far right of and below its parent.
    static constexpr int CHILD_OFFSET = 30;

    ObjectInfoWindow(BoardWindow& boardWindow, const board::UnitTransformation& units, QWidget* parent = nullptr);
    ~ObjectInfoWindow() override;

    // A window with the title describing every object in order (the
    // empty-list text for none), sized and shown.
    static ObjectInfoWindow* showObjects(const std::string& title, const ObjectList& objects, BoardWindow& boardWindow,
                                         const board::UnitTransformation& units, QWidget* parent = nullptr);
    // The descriptions of the items followed by the count line of their
    // pins, vias and traces (with the traces' total length), at the screen
    // point.
    static ObjectInfoWindow* showBoardSummary(const ObjectList& items, BoardWindow& boardWindow,
                                              const board::UnitTransformation& units, const QPoint& location);

    const board::UnitTransformation& getUnitTransformation() const { return units_; }
    // The windows opened from this window's links and still open.
    std::vector<ObjectInfoWindow*> getChildWindows() const;
    // The document as plain text (links as their text).
    std::string plainText() const;
    QTextBrowser& textPane() const { return *textPane_; }
    // Opens the link's window as a press on it does; false for an unknown
    // link number.
    bool openLink(int linkNumber);
    int linkCount() const { return static_cast<int>(links_.size()); }

    bool appendLength(double boardLength) override;
    bool appendPoint(const geometry::RealPoint& point) override;
    bool appendShape(const geometry::Shape& shape) override;
    bool append(std::string_view text) override;
    bool appendBold(std::string_view text) override;
    bool appendLink(std::string_view linkText, std::string_view windowTitle, ObjectList objects) override;
    bool appendNumber(double value) override;
    bool appendSeparator() override;
    bool newLine() override;

private:
    struct Link {
        std::string title;
        ObjectList objects;
    };

    bool appendStyled(std::string_view text, bool bold);
    // The size the document asks for; higher than MAX_HEIGHT it becomes
    // (width + SCROLL_BAR_ROOM, MAX_HEIGHT).
    void pack();
    void linkPressed(const QUrl& url);
    std::string formatNumber(double value) const;

    BoardWindow& boardWindow_;
    board::UnitTransformation units_;
    QTextBrowser* textPane_ = nullptr;
    std::vector<Link> links_;
    std::vector<QPointer<ObjectInfoWindow>> childWindows_;
};

} // namespace marrowick::ui
