#pragma once

#include "router/board/output/InfoPrintable.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <string_view>
#include <vector>

namespace marrowick::geometry {
class RealPoint;
}

namespace marrowick::board {

// The writer side of the object information window, through which
// InfoPrintable objects describe themselves. The window decides fonts, the
// conversion of lengths into the user's unit and the number format; the
// callers give the words, from their message sets. Lower layers see only this
// interface; the window of the user interface implements it.
//
// Every operation answers true when the text went in.
class InfoOutput {
public:
    using Object = std::shared_ptr<const InfoPrintable>;
    using ObjectList = std::vector<Object>;

    virtual ~InfoOutput() = default;

    // A board length, shown in the user's unit.
    virtual bool appendLength(double boardLength) = 0;
    // A board point, shown in the user's unit.
    virtual bool appendPoint(const geometry::RealPoint& point) = 0;
    // A circle, box or polygon, shown in the user's unit; false (nothing
    // appended) for another kind of shape.
    virtual bool appendShape(const geometry::Shape& shape) = 0;
    // Plain text.
    virtual bool append(std::string_view text) = 0;
    // A link that opens a window describing the one object.
    virtual bool appendObjectLink(std::string_view linkText, std::string_view windowTitle, Object object) {
        return appendLink(linkText, windowTitle, ObjectList{std::move(object)});
    }
    // Bold text: titles, a component's name.
    virtual bool appendBold(std::string_view text) = 0;
    // A link that opens a window describing every object of the collection.
    virtual bool appendObjectsLink(std::string_view linkText, std::string_view windowTitle,
                                   const ObjectList& objects) {
        return appendLink(linkText, windowTitle, objects);
    }
    // A link button for the list of objects.
    virtual bool appendLink(std::string_view linkText, std::string_view windowTitle, ObjectList objects) = 0;
    // A plain number without unit conversion (a rotation in degrees).
    virtual bool appendNumber(double value) = 0;
    // The separator between entries of one line.
    virtual bool appendSeparator() = 0;
    // Ends the current line; descriptions end with it.
    virtual bool newLine() = 0;

    // The elements of a collection of shared printable objects (board items,
    // records) as a link list.
    template <class Range>
    static ObjectList objectList(const Range& range) {
        ObjectList list;
        for (const auto& element : range) list.push_back(element);
        return list;
    }

protected:
    InfoOutput() = default;
    InfoOutput(const InfoOutput&) = default;
    InfoOutput& operator=(const InfoOutput&) = default;
};

} // namespace marrowick::board
