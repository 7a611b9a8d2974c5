#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/output/InfoPrintable.h"
#include "router/board/output/Locale.h"
#include "router/geometry/RealPoint.h"

#include <string>

namespace marrowick::interaction {

// One open connection as the user sees it: the net's name and the two items
// and points that an air line joins. Describes itself in the object
// information window.
class OpenConnectionLine final : public board::InfoPrintable {
public:
    OpenConnectionLine(int net, std::string netName, board::BoardItemPtr fromItem, geometry::RealPoint fromPoint,
                       board::BoardItemPtr toItem, geometry::RealPoint toPoint, board::Locale locale);

    int net() const { return net_; }
    const std::string& netName() const { return netName_; }
    const board::BoardItemPtr& fromItem() const { return fromItem_; }
    const geometry::RealPoint& fromPoint() const { return fromPoint_; }
    const board::BoardItemPtr& toItem() const { return toItem_; }
    const geometry::RealPoint& toPoint() const { return toPoint_; }

    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override;

    // Lists of open connections are ordered by net name.
    friend bool operator<(const OpenConnectionLine& a, const OpenConnectionLine& b) {
        return a.netName_ < b.netName_;
    }

private:
    int net_;
    std::string netName_;
    board::BoardItemPtr fromItem_;
    geometry::RealPoint fromPoint_;
    board::BoardItemPtr toItem_;
    geometry::RealPoint toPoint_;
    board::Locale locale_;
};

} // namespace marrowick::interaction
