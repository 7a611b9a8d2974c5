/*
 * Shows descriptions of board objects as styled text in a window of their own. The window is
 * itself the output the objects write to: showObjects and showBoardSummary create it, pass it to
 * each object's printInfo under the board's read lock, and then fit its size to the text. A link
 * in the text carries only a number, the index of its title and objects in links_; a click opens
 * these in a child window. Lengths, points and shapes are converted to user units before they are
 * printed.
 */
#include "router/ui/ObjectInfoWindow.h"

#include "router/board/BoardItem.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/board/Trace.h"
#include "router/board/UserUnitShape.h"
#include "router/board/output/Messages.h"
#include "router/geometry/RealPoint.h"
#include "router/ui/BoardWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

namespace marrowick::ui {

namespace {

// The English texts come first, then the German ones, under the same keys. Words that are counted
// have a singular and a plural key, between which the summary chooses.
const board::MessageSet objectInfoTexts("object_info_window",
                                        {
                                            {"empty", "The list of objects is empty."},
                                            {"summary_title", "Summary of the selection"},
                                            {"summary", "Selected:"},
                                            {"pin", "pin"},
                                            {"pins", "pins"},
                                            {"via", "via"},
                                            {"vias", "vias"},
                                            {"trace", "trace"},
                                            {"traces", "traces"},
                                            {"separator", ", "},
                                        },
                                        {
                                            {"empty", "Die Objektliste ist leer."},
                                            {"summary_title", "Übersicht der Auswahl"},
                                            {"summary", "Ausgewählt:"},
                                            {"pin", "Pin"},
                                            {"pins", "Pins"},
                                            {"via", "Durchkontaktierung"},
                                            {"vias", "Durchkontaktierungen"},
                                            {"trace", "Leiterbahn"},
                                            {"traces", "Leiterbahnen"},
                                            {"separator", ", "},
                                        });

// appendLink puts this scheme before the link number, and linkPressed ignores addresses with
// another one.
constexpr const char* OBJECT_INFO_LINK_SCHEME = "objects";

// What a summary counts while the items describe themselves.
struct ObjectInfoSummaryCounts {
    int pins = 0;
    int vias = 0;
    int traces = 0;
    // The sum stays in board units; appendLength converts it when the summary is written.
    double traceLength = 0.0;

    // An object that is no board item is not counted, though the summary still prints its
    // description.
    void add(const board::InfoPrintable& object) {
        const auto* item = dynamic_cast<const board::BoardItem*>(&object);
        if (item == nullptr) return;
        if (item->isPin()) ++pins;
        if (item->isVia()) ++vias;
        if (const auto* trace = dynamic_cast<const board::Trace*>(item)) {
            ++traces;
            traceLength += trace->length();
        }
    }
};

// The board's read lock while objects describe themselves; nothing without
// a board.
class ObjectInfoBoardLock {
public:
    explicit ObjectInfoBoardLock(const BoardWindow& window) : board_(window.controller().sharedBoard()) {
        if (board_) lock_ = board_->readLock();
    }

private:
    // The order of these members matters: they are destroyed in reverse, so the lock is released
    // while board_ still keeps the board and its mutex alive.
    std::shared_ptr<board::RouterBoard> board_;
    std::shared_lock<board::BoardMutex> lock_;
};

} // namespace

ObjectInfoWindow::ObjectInfoWindow(BoardWindow& boardWindow, const board::UnitTransformation& units, QWidget* parent)
    : AppDialogBase(parent != nullptr ? parent : &boardWindow), boardWindow_(boardWindow), units_(units) {
    setObjectName("object_info_window");
    // Closing deletes the window, so a pointer returned by showObjects or showBoardSummary is
    // valid only until then. Child windows are held through QPointer for the same reason.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    textPane_ = new QTextBrowser(this);
    // The link addresses name no document, so the browser must not follow them itself; it still
    // emits anchorClicked, which leads to linkPressed.
    textPane_->setOpenLinks(false);
    textPane_->setOpenExternalLinks(false);
    // Unwrapped lines keep their full length, and pack takes the window's width from it.
    textPane_->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(textPane_);
    connect(textPane_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { linkPressed(url); });
    // Paired with removeOutputWindow in the destructor, so the board window is told before this
    // window is gone.
    boardWindow_.addOutputWindow(this);
}

ObjectInfoWindow::~ObjectInfoWindow() {
    // The link windows are Qt children and go with this one.
    boardWindow_.removeOutputWindow(this);
}

// Null objects are skipped, and an empty list gives a line saying so. The inner block ends the
// read lock before the window is sized and shown. The caller does not own the result.
ObjectInfoWindow* ObjectInfoWindow::showObjects(const std::string& title, const ObjectList& objects,
                                                BoardWindow& boardWindow, const board::UnitTransformation& units,
                                                QWidget* parent) {
    auto* window = new ObjectInfoWindow(boardWindow, units, parent);
    window->setWindowTitle(QString::fromStdString(title));
    const board::Locale& locale = boardWindow.getLocale();
    if (objects.empty()) window->append(objectInfoTexts.text(locale, "empty"));
    {
        // Descriptions read the board: a worker's step is not seen half done.
        const ObjectInfoBoardLock lock(boardWindow);
        for (const Object& object : objects)
            if (object) object->printInfo(*window, locale);
    }
    window->pack();
    // Under a hidden board window the new window is filled and returned but not shown; its text
    // can still be read through plainText.
    if (!boardWindow.isHiddenWindow()) window->show();
    return window;
}

ObjectInfoWindow* ObjectInfoWindow::showBoardSummary(const ObjectList& items, BoardWindow& boardWindow,
                                                     const board::UnitTransformation& units, const QPoint& location) {
    auto* window = new ObjectInfoWindow(boardWindow, units);
    const board::Locale& locale = boardWindow.getLocale();
    window->setWindowTitle(QString::fromStdString(objectInfoTexts.text(locale, "summary_title")));
    ObjectInfoSummaryCounts counts;
    {
        // Describing and counting share one pass under one lock, so the totals fit the
        // descriptions above them.
        const ObjectInfoBoardLock lock(boardWindow);
        for (const Object& item : items) {
            if (!item) continue;
            item->printInfo(*window, locale);
            counts.add(*item);
        }
    }
    window->appendBold(objectInfoTexts.text(locale, "summary") + " ");
    const auto count = [&](int n, const char* singular, const char* plural) {
        window->append(board::Messages::join(
            {locale.formatNumber(n, 0), " ", objectInfoTexts.text(locale, n == 1 ? singular : plural)}));
    };
    const std::string separator = objectInfoTexts.text(locale, "separator");
    // A separator is written only when a later group follows. Two pins, no vias and one trace of
    // 12.5 user units give "Selected: 2 pins, 1 trace 12.5". With nothing to count only the
    // heading remains.
    if (counts.pins > 0) {
        count(counts.pins, "pin", "pins");
        if (counts.vias > 0 || counts.traces > 0) window->append(separator);
    }
    if (counts.vias > 0) {
        count(counts.vias, "via", "vias");
        if (counts.traces > 0) window->append(separator);
    }
    if (counts.traces > 0) {
        count(counts.traces, "trace", "traces");
        window->append(" ");
        window->appendLength(counts.traceLength);
    }
    window->pack();
    window->move(location);
    if (!boardWindow.isHiddenWindow()) window->show();
    return window;
}

// A closed child has deleted itself and left a null QPointer in the list, which is passed over
// here.
std::vector<ObjectInfoWindow*> ObjectInfoWindow::getChildWindows() const {
    std::vector<ObjectInfoWindow*> open;
    for (const QPointer<ObjectInfoWindow>& child : childWindows_)
        if (child) open.push_back(child.data());
    return open;
}

std::string ObjectInfoWindow::plainText() const { return textPane_->toPlainText().toStdString(); }

std::string ObjectInfoWindow::formatNumber(double value) const {
    // Single precision keeps long fractions of converted lengths short.
    return boardWindow_.getLocale().formatNumber(static_cast<double>(static_cast<float>(value)), 4);
}

// Writes through a cursor of its own at the end of the document, so a selection made by the user
// does not matter. The weight is set on each call, so normal text after bold text does not inherit
// it. The length is passed along because a string_view need not end in a zero.
bool ObjectInfoWindow::appendStyled(std::string_view text, bool bold) {
    QTextCursor cursor(textPane_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), format);
    return true;
}

bool ObjectInfoWindow::append(std::string_view text) { return appendStyled(text, false); }

bool ObjectInfoWindow::appendBold(std::string_view text) { return appendStyled(text, true); }

bool ObjectInfoWindow::appendLength(double boardLength) {
    return append(formatNumber(units_.boardToUser(boardLength)));
}

bool ObjectInfoWindow::appendNumber(double value) { return append(formatNumber(value)); }

bool ObjectInfoWindow::appendPoint(const geometry::RealPoint& point) {
    const geometry::RealPoint user = units_.pointToUser(point);
    return append(board::Messages::join({"(", formatNumber(user.x), ", ", formatNumber(user.y), ")"}));
}

// A shape without a user unit form adds nothing to the text and returns false; the other output
// methods here return true.
bool ObjectInfoWindow::appendShape(const geometry::Shape& shape) {
    const std::unique_ptr<board::UserUnitShape> user = units_.shapeToUser(&shape, boardWindow_.getLocale());
    if (!user) {
        std::cout << "The information window shows no shape of this kind" << std::endl;
        return false;
    }
    return append(user->toString());
}

bool ObjectInfoWindow::appendSeparator() { return append(", "); }

bool ObjectInfoWindow::newLine() { return append("\n"); }

// The number is taken before the entry is added, so it is the entry's index: the first link is 0.
// Entries are only ever added at the end, which keeps the numbers in the text valid.
bool ObjectInfoWindow::appendLink(std::string_view linkText, std::string_view windowTitle, ObjectList objects) {
    const int number = static_cast<int>(links_.size());
    links_.push_back(Link{std::string(windowTitle), std::move(objects)});
    QTextCursor cursor(textPane_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setAnchor(true);
    // The fourth link gets the address "objects:3", from which linkPressed reads the scheme and,
    // as the path, the number.
    format.setAnchorHref(QString("%1:%2").arg(OBJECT_INFO_LINK_SCHEME).arg(number));
    format.setForeground(QColor(0, 0, 255));
    cursor.insertText(QString::fromUtf8(linkText.data(), static_cast<qsizetype>(linkText.size())), format);
    // What follows the link is plain again.
    cursor.setCharFormat(QTextCharFormat());
    return true;
}

// An address whose path is not a whole number is ignored; openLink checks the range.
void ObjectInfoWindow::linkPressed(const QUrl& url) {
    if (url.scheme() != OBJECT_INFO_LINK_SCHEME) return;
    bool ok = false;
    const int number = url.path().toInt(&ok);
    if (ok) openLink(number);
}

bool ObjectInfoWindow::openLink(int linkNumber) {
    if (linkNumber < 0 || linkNumber >= linkCount()) return false;
    // The reference stays valid during the call, because showObjects fills the links of the new
    // child and not those of this window.
    const Link& link = links_[static_cast<std::size_t>(linkNumber)];
    ObjectInfoWindow* child = showObjects(link.title, link.objects, boardWindow_, units_, this);
    // The offset from this window's position keeps the child from lying exactly on top of it.
    child->move(pos() + QPoint(CHILD_OFFSET, CHILD_OFFSET));
    childWindows_.emplace_back(child);
    return true;
}

// Must run after the last text is added, since the size is measured from the finished document.
void ObjectInfoWindow::pack() {
    QTextDocument* document = textPane_->document();
    document->adjustSize();
    const int frame = 2 * textPane_->frameWidth();
    // Rounding up keeps the last fraction of a pixel: an ideal width of 200.3 with a margin of 4
    // gives 208.3, so 209, and a frame width of 1 adds 2 more for 211.
    const int width = static_cast<int>(std::ceil(document->idealWidth() + 2 * document->documentMargin())) + frame;
    const int height = static_cast<int>(std::ceil(document->size().height())) + frame;
    // A text that is too tall is cut to the maximum height and scrolls; the extra width keeps the
    // vertical scroll bar from covering the longest line.
    if (height > MAX_HEIGHT)
        resize(width + SCROLL_BAR_ROOM, MAX_HEIGHT);
    else
        resize(width, height);
}

} // namespace marrowick::ui
