/*
 * Keeps the data of one open connection and writes it out as a single line of localized text, in
 * which labels looked up by key alternate with the net name and the two end points.
 */
#include "router/interaction/OpenConnectionLine.h"

#include "router/board/BoardItem.h"
#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"

namespace marrowick::interaction {

namespace {

// English texts come first, then German, with the same four keys in both lists. printInfo looks
// them up by these keys, so a key renamed here has to be renamed there too.
const board::MessageSet texts("open_connection",
                              {
                                  {"incomplete", "Incomplete connection"},
                                  {"net", "net"},
                                  {"from", "from"},
                                  {"to", "to"},
                              },
                              {
                                  {"incomplete", "Offene Verbindung"},
                                  {"net", "Netz"},
                                  {"from", "von"},
                                  {"to", "bis"},
                              });

} // namespace

OpenConnectionLine::OpenConnectionLine(int net, std::string netName, board::BoardItemPtr fromItem,
                                       geometry::RealPoint fromPoint, board::BoardItemPtr toItem,
                                       geometry::RealPoint toPoint, board::Locale locale)
    : net_(net), netName_(std::move(netName)), fromItem_(std::move(fromItem)), fromPoint_(fromPoint),
      toItem_(std::move(toItem)), toPoint_(toPoint), locale_(locale) {}

// The language is that of the argument, not of locale_. In English a net named GND reads:
// Incomplete connection net GND from, the first point, to, the second point.
void OpenConnectionLine::printInfo(board::InfoOutput& output, const board::Locale& locale) const {
    output.appendBold(texts.text(locale, "incomplete"));
    output.append(board::Messages::join({" ", texts.text(locale, "net"), " ", netName_, " ",
                                         texts.text(locale, "from"), " "}));
    output.appendPoint(fromPoint_);
    output.append(board::Messages::join({" ", texts.text(locale, "to"), " "}));
    output.appendPoint(toPoint_);
    output.newLine();
}

} // namespace marrowick::interaction
