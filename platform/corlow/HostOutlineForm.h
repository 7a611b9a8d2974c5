#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CHostJsonDocument.h"

#include <string>
#include <vector>

// Outlines and points in the JSON host form (see README.md).
//
//   outline:  {"points": [[x, y], ...], "sweeps": [...], "cutouts": [...],
//              "positive": true, "width": 0, "closed": true}
//   outlines document: {"outlines": [outline, ...]}
//   points document:   {"points": [[x, y], ...]}
struct HostOutline {
    CBoundaryShape shape;
    bool positive = true;
};

class HostOutlineForm {
public:
    using Json = CHostJsonDocument::Json;

    // An outline value of the document; false with "file:line: message".
    static bool ReadOutline(const CHostJsonDocument& document, const Json& value, HostOutline& outline,
                            std::string& error);
    static bool ReadOutlines(const CHostJsonDocument& document, std::vector<HostOutline>& outlines,
                             std::string& error);
    static bool ReadPoints(const CHostJsonDocument& document, std::vector<CPoint>& points, std::string& error);

    // A closed or open shape as an outline value (its cut-outs included when
    // it is a boundary).
    static Json WriteOutline(const CShape& shape, bool positive);
    static Json WriteOutline(const CBoundaryShape& shape, bool positive);
};
