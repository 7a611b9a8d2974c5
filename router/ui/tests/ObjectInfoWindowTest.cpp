/*
 * Checks the text, size, position and lifetime of the windows that describe board objects. Most
 * tests wrap a lambda in a printable object, hand it to showObjects and compare the plain text
 * that the lambda wrote through its InfoOutput; the summary test uses real board items instead.
 * The windows are tied to the board window passed in, which also supplies the language and counts
 * them in its list of output windows. The tests get plain pointers back, so the one that closes
 * windows watches them through QPointer.
 */
#include "router/ui/ObjectInfoWindow.h"
#include "router/ui/tests/ListWindowFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTextBrowser>

#include <functional>

namespace marrowick::ui {
namespace {

using testing::ListWindowFixture;

// A printable object that writes what the test asks for.
class InfoWindowTestObject final : public board::InfoPrintable {
public:
    explicit InfoWindowTestObject(std::function<void(board::InfoOutput&)> print) : print_(std::move(print)) {}
    void printInfo(board::InfoOutput& output, const board::Locale&) const override { print_(output); }

private:
    std::function<void(board::InfoOutput&)> print_;
};

// The result is shared, so a lambda can capture one of these objects and link to it while a window
// lists another.
board::InfoOutput::Object infoWindowTestObject(std::function<void(board::InfoOutput&)> print) {
    return std::make_shared<InfoWindowTestObject>(std::move(print));
}

// One user unit per board unit.
const board::UnitTransformation INFO_WINDOW_UNITS(1.0, board::LengthUnit::MILLIMETER, 1.0,
                                                  board::LengthUnit::MILLIMETER);

// Deletion on close is posted as an event, and no event loop runs between the statements of a
// test. The null receiver delivers the pending deletions of all objects, so that a QPointer
// checked afterwards has already become null.
void deleteClosedInfoWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class ObjectInfoWindowTest : public ListWindowFixture {};

TEST_F(ObjectInfoWindowTest, TextsNumbersAndTheEmptyList) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    // An empty list still opens a window, with a sentence in place of the descriptions.
    ObjectInfoWindow* empty = ObjectInfoWindow::showObjects("Empty", {}, *window, INFO_WINDOW_UNITS);
    EXPECT_EQ(empty->plainText(), "The list of objects is empty.");
    EXPECT_EQ(empty->windowTitle().toStdString(), "Empty");

    struct NumberCase {
        const char* name;
        std::function<void(board::InfoOutput&)> print;
        std::string shown;
    };
    // Numbers pass through single precision before they are printed. Near 123456789 neighbouring
    // floats are 8 apart, so 123456789.123 comes out as 123456792, while 0.1 + 0.2 loses its
    // double rounding tail and shows 0.3.
    const std::vector<NumberCase> cases = {
        {"length with single precision and 4 digits", [](board::InfoOutput& o) { o.appendLength(1234.56789); },
         "1234.5679"},
        {"number", [](board::InfoOutput& o) { o.appendNumber(0.1 + 0.2); }, "0.3"},
        {"large number keeps about 7 digits", [](board::InfoOutput& o) { o.appendNumber(123456789.123); },
         "123456792"},
        {"point", [](board::InfoOutput& o) { o.appendPoint(geometry::RealPoint(1.5, -2)); }, "(1.5, -2)"},
        {"text, separator, bold and line end",
         [](board::InfoOutput& o) {
             // In plain text the separator is a comma with a space, bold leaves no mark, and the
             // final line end is kept.
             o.append("a");
             o.appendSeparator();
             o.appendBold("b");
             o.newLine();
         },
         "a, b\n"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectInfoWindow* info =
            ObjectInfoWindow::showObjects("t", {infoWindowTestObject(c.print)}, *window, INFO_WINDOW_UNITS);
        EXPECT_EQ(info->plainText(), c.shown);
    }
}

TEST_F(ObjectInfoWindowTest, GermanNumbersUseTheDecimalComma) {
    BoardOpener::Request request;
    request.hidden = true;
    // showObjects takes no locale, so the language has to be chosen when the board is opened. It
    // decides both the decimal sign and the sentence for an empty list.
    request.locale = board::Locale::german();
    request.ask = [](const std::string&) { return true; };
    BoardOpener::Opened opened =
        BoardOpener::openBoard(DesignFileChooser(folder_.copyBoard("test_pads_inside_pads.dsn")), request);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    ObjectInfoWindow* info = ObjectInfoWindow::showObjects(
        "t", {infoWindowTestObject([](board::InfoOutput& o) { o.appendLength(1234.56789); })}, *opened.window,
        INFO_WINDOW_UNITS);
    EXPECT_EQ(info->plainText(), "1234,5679");
    EXPECT_EQ(ObjectInfoWindow::showObjects("t", {}, *opened.window, INFO_WINDOW_UNITS)->plainText(),
              "Die Objektliste ist leer.");
}

TEST_F(ObjectInfoWindowTest, SummaryCountsPinsViasAndTraces) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    // Without a line break rfind gives npos, and npos + 1 wraps to 0, so a text of one line is
    // returned whole.
    const auto lastLine = [](const ObjectInfoWindow& info) {
        const std::string text = info.plainText();
        return text.substr(text.rfind('\n') + 1);
    };
    // With no items the summary is just its heading, including the trailing space, and the window
    // stands at the point given.
    ObjectInfoWindow* nothing = ObjectInfoWindow::showBoardSummary({}, *window, INFO_WINDOW_UNITS, QPoint(10, 20));
    EXPECT_EQ(nothing->plainText(), "Selected: ");
    EXPECT_EQ(nothing->pos(), QPoint(10, 20));

    const board::BoardItemPtr via = addVia(*window, stripPoint(*window, 3, 1), NET1);
    // The traces run from 5 to 6 and from 8 to 10, so their lengths add up to 1 + 2 = 3 steps
    // although they belong to different nets.
    const board::BoardItemPtr a = addTrace(*window, {stripPoint(*window, 5, 1), stripPoint(*window, 6, 1)}, 0, NET1);
    const board::BoardItemPtr b = addTrace(*window, {stripPoint(*window, 8, 1), stripPoint(*window, 10, 1)}, 0, NET2);
    ObjectInfoWindow* summary =
        ObjectInfoWindow::showBoardSummary({via, a, b}, *window, INFO_WINDOW_UNITS, QPoint(0, 0));
    // A kind with one item is named in the singular, and a kind with none, here pins, is left out.
    // The length total follows the traces; the pins and via below have none, so there the line
    // ends after the counts.
    EXPECT_EQ(lastLine(*summary), "Selected: 1 via, 2 traces " + std::to_string(3 * MM));

    const board::ItemList pins = boardOf(*window).itemsOfNet(NET1);
    board::InfoOutput::ObjectList pinsAndVia;
    // The net also holds the via and the trace added above, so the pins are picked out and the via
    // is then appended once by hand.
    for (const board::BoardItemPtr& item : pins)
        if (item->isPin()) pinsAndVia.push_back(item);
    ASSERT_EQ(pinsAndVia.size(), 2u);
    pinsAndVia.push_back(via);
    EXPECT_EQ(lastLine(*ObjectInfoWindow::showBoardSummary(pinsAndVia, *window, INFO_WINDOW_UNITS, QPoint(0, 0))),
              "Selected: 2 pins, 1 via");
}

TEST_F(ObjectInfoWindowTest, LinksOpenWindowsThatCloseWithTheirParent) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    // A chain: the first object links to the second, which links to a third.
    const board::InfoOutput::Object third = infoWindowTestObject([](board::InfoOutput& o) { o.append("third"); });
    // The chain is built from its end, because each lambda captures the object it links to by
    // value and thereby keeps it alive.
    const board::InfoOutput::Object second =
        infoWindowTestObject([third](board::InfoOutput& o) { o.appendObjectLink("more", "Third", third); });
    const board::InfoOutput::Object first =
        infoWindowTestObject([second](board::InfoOutput& o) { o.appendObjectLink("next", "Second", second); });
    // A QPointer turns null when its window is deleted, so the checks after closing read no
    // dangling pointer.
    QPointer<ObjectInfoWindow> one = ObjectInfoWindow::showObjects("First", {first}, *window, INFO_WINDOW_UNITS);
    // The move must come before the link is opened: the child is placed 30 pixels right of and
    // below its parent, here at 100 + 30 = 130.
    one->move(100, 100);
    EXPECT_EQ(one->plainText(), "next");
    // Links are numbered from 0, so with a single link index 1 is refused and opens nothing.
    EXPECT_FALSE(one->openLink(1));
    ASSERT_TRUE(one->openLink(0));
    ASSERT_EQ(one->getChildWindows().size(), 1u);
    QPointer<ObjectInfoWindow> two = one->getChildWindows().front();
    EXPECT_EQ(two->windowTitle().toStdString(), "Second");
    EXPECT_EQ(two->pos(), QPoint(130, 130));
    ASSERT_TRUE(two->openLink(0));
    QPointer<ObjectInfoWindow> three = two->getChildWindows().front();
    EXPECT_EQ(three->plainText(), "third");
    // Windows opened through links count here too, at whatever depth: one, two and three.
    EXPECT_EQ(window->outputWindows().size(), 3u);

    // Only the first window is closed; the second and third must go with it, down the whole chain,
    // and leave the board window's list.
    one->close();
    deleteClosedInfoWindows();
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(two.isNull());
    EXPECT_TRUE(three.isNull());
    EXPECT_TRUE(window->outputWindows().empty());
}

TEST_F(ObjectInfoWindowTest, LongDescriptionsScrollInAWindowOf500Pixels) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    const std::string line = "a line of the same width in every window";
    ObjectInfoWindow* shortOne = ObjectInfoWindow::showObjects(
        "short", {infoWindowTestObject([&](board::InfoOutput& o) { o.append(line); })}, *window, INFO_WINDOW_UNITS);
    ObjectInfoWindow* longOne = ObjectInfoWindow::showObjects("long", {infoWindowTestObject([&](board::InfoOutput& o) {
                                                                  // 200 lines are far more than fit, so the height
                                                                  // stops at the maximum. Both windows show the same
                                                                  // line, so their widths can differ only by the room
                                                                  // for the scroll bar.
                                                                  for (int i = 0; i < 200; ++i) {
                                                                      o.append(line);
                                                                      o.newLine();
                                                                  }
                                                              })},
                                                              *window, INFO_WINDOW_UNITS);
    EXPECT_LT(shortOne->height(), ObjectInfoWindow::MAX_HEIGHT);
    EXPECT_EQ(longOne->height(), ObjectInfoWindow::MAX_HEIGHT);
    EXPECT_EQ(longOne->width(), shortOne->width() + ObjectInfoWindow::SCROLL_BAR_ROOM);
}

TEST_F(ObjectInfoWindowTest, IconifyingHidesInfoWindowsAndRestoringShowsThoseOpen) {
    BoardOpener::Opened opened = open(folder_.copyBoard("test_pads_inside_pads.dsn"), false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    ObjectInfoWindow* open = ObjectInfoWindow::showObjects("open", {}, window, INFO_WINDOW_UNITS);
    ObjectInfoWindow* closed = ObjectInfoWindow::showObjects("hidden", {}, window, INFO_WINDOW_UNITS);
    // Hidden but not deleted, so restoring the board window could bring it back by mistake. The
    // last check demands that it stays hidden.
    closed->hide();
    window.setWindowState(Qt::WindowMinimized);
    // A change of window state may arrive as an event, so pending events are processed before
    // visibility is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(open->isVisible());
    window.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(closed->isVisible());
}

} // namespace
} // namespace marrowick::ui
