/*
 * Converts outlines and point lists between their JSON form and CBoundaryShape. The public read
 * functions build a Reader over the document and the caller's error text, and the first value
 * refused stops the read with its message. A shape is rebuilt only after its own points, flags,
 * width and sweeps have passed; its cut-outs come last, through the same routine. Writing walks
 * the segments back into points and sweeps with the counts that reading expects.
 */
#include "platform/corlow/HostOutlineForm.h"

#include "platform/corlow/HostFormReader.h"

#include "platform/pellan/CAngle.h"

#include <climits>

namespace {

using Json = HostOutlineForm::Json;

struct Reader : HostFormReader {

    bool Points(const Json& value, std::vector<CPoint>& points) {
        if (!value.is_array()) return Fail(value, "\"points\" must be a list of [x, y]");
        // Cleared once the value is known to be a list, so a refused non-list leaves the caller's
        // points as they were, while a bad entry leaves those read before it.
        points.clear();
        for (const Json& item : value) {
            CPoint p;
            if (!Point(item, p)) return false;
            points.push_back(p);
        }
        return true;
    }

    // Reads one outline, or a cut-out when cutout is set, which changes just the wording of the
    // key check. It calls itself for each cut-out. A fault found before the shape is cleared
    // leaves the old shape in place; a fault in a cut-out leaves the new contour with the cut-outs
    // added so far.
    bool Outline(const Json& value, HostOutline& outline, bool cutout) {
        if (!Object(value, cutout ? "a cut-out" : "an outline",
                    {"points", "sweeps", "cutouts", "positive", "width", "closed", "area"}))
            return false;
        if (!value.contains("points")) return Fail(value, "an outline needs \"points\"");
        std::vector<CPoint> points;
        if (!Points(value["points"], points)) return false;
        bool closed = true;
        if (value.contains("closed")) {
            if (!value["closed"].is_boolean()) return Fail(value["closed"], "\"closed\" must be true or false");
            closed = value["closed"].get<bool>();
        }
        if (value.contains("positive")) {
            if (!value["positive"].is_boolean()) return Fail(value["positive"], "\"positive\" must be true or false");
            // Without the key the value stays as the caller passed it, which is true for a fresh
            // HostOutline.
            outline.positive = value["positive"].get<bool>();
        }
        int width = 0;
        if (value.contains("width") && !Int(value["width"], "width", 0, INT_MAX, width)) return false;
        if (points.empty()) return Fail(value["points"], "an outline needs at least one point");
        // A closed outline has an extra segment from the last point back to the first: 4 points
        // give 4 segments closed and 3 open. The empty list is refused above because size() - 1
        // would wrap around on it.
        const std::size_t segments = closed ? points.size() : points.size() - 1;
        std::vector<int> sweeps(segments, 0);
        if (value.contains("sweeps")) {
            const Json& list = value["sweeps"];
            if (!list.is_array()) return Fail(list, "\"sweeps\" must be a list of integers");
            if (list.size() != segments)
                return Fail(list, "\"sweeps\" holds " + std::to_string(list.size()) + " values for " +
                                      std::to_string(segments) + " segments");
            for (std::size_t i = 0; i < segments; ++i) {
                if (!Int(list[i], "sweep", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, sweeps[i])) return false;
                const CPoint& a = points[i];
                // The modulo takes the last segment of a closed outline back to point 0. With a
                // single closed point, both ends are that point, so a nonzero sweep is refused
                // below.
                const CPoint& b = points[(i + 1) % points.size()];
                if (sweeps[i] != 0 && a == b) return Fail(list[i], "an arc needs two different end points");
            }
        }
        CBoundaryShape& shape = outline.shape;
        // The caller may hand in an outline that already holds a shape, so contour and cut-outs
        // are both emptied before the new start point is set.
        shape.DeleteAll();
        shape.DeleteCutouts();
        shape.Start(points[0]);
        for (std::size_t i = 0; i < segments; ++i) {
            const CPoint& b = points[(i + 1) % points.size()];
            if (sweeps[i] != 0) shape.ArcTo(b, sweeps[i]);
            else shape.LineTo(b);
        }
        shape.SetClosed(closed);
        shape.SetWidth(width);
        if (value.contains("cutouts")) {
            const Json& list = value["cutouts"];
            if (!list.is_array()) return Fail(list, "\"cutouts\" must be a list of outlines");
            for (const Json& item : list) {
                HostOutline cut;
                if (!Outline(item, cut, true)) return false;
                if (!cut.shape.IsClosed()) return Fail(item, "a cut-out must be closed");
                shape.AddCutout(cut.shape);
            }
        }
        return true;
    }
};

// Writes the start of each segment as a point and its sweep at the same index. An open shape of 3
// segments gives 4 points and 3 sweeps, a closed one of 3 gives 3 and 3, which are the counts
// Reader::Outline checks for.
void AddSegments(const CShape& shape, Json& out) {
    Json points = Json::array();
    Json sweeps = Json::array();
    bool arcs = false;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) {
        points.push_back({s->Start().x, s->Start().y});
        sweeps.push_back(s->Sweep());
        arcs = arcs || s->IsArc();
    }
    // An open shape's last point; a closed one returns to its first.
    if (shape.CountSegments() == 0) {
        // With no segment to take a start from, the shape's start point is written alone, so the
        // list still has the one point that reading requires.
        const CPoint p = shape.StartPoint();
        points.push_back({p.x, p.y});
    } else if (!shape.IsClosed()) {
        const CPoint p = shape.GetSegment(shape.LastPosn()).End();
        points.push_back({p.x, p.y});
    }
    out["points"] = std::move(points);
    // Left out when every segment is straight; reading then fills in zero sweeps.
    if (arcs) out["sweeps"] = std::move(sweeps);
}

} // namespace

bool HostOutlineForm::ReadOutline(const CHostJsonDocument& document, const Json& value, HostOutline& outline,
                                  std::string& error) {
    // The inner braces initialise the HostFormReader base, which holds both references.
    return Reader{{document, error}}.Outline(value, outline, false);
}

bool HostOutlineForm::ReadOutlines(const CHostJsonDocument& document, std::vector<HostOutline>& outlines,
                                   std::string& error) {
    Reader reader{{document, error}};
    const Json& root = document.Root();
    if (!reader.Object(root, "an outlines document", {"outlines"})) return false;
    if (!root.contains("outlines") || !root["outlines"].is_array())
        return reader.Fail(root, "an outlines document needs an \"outlines\" list");
    // The old list survives a document refused above; a fault in an entry leaves the outlines read
    // before it.
    outlines.clear();
    for (const Json& item : root["outlines"]) {
        HostOutline outline;
        if (!reader.Outline(item, outline, false)) return false;
        outlines.push_back(std::move(outline));
    }
    return true;
}

bool HostOutlineForm::ReadPoints(const CHostJsonDocument& document, std::vector<CPoint>& points,
                                 std::string& error) {
    Reader reader{{document, error}};
    const Json& root = document.Root();
    if (!reader.Object(root, "a points document", {"points"})) return false;
    if (!root.contains("points")) return reader.Fail(root, "a points document needs a \"points\" list");
    return reader.Points(root["points"], points);
}

HostOutlineForm::Json HostOutlineForm::WriteOutline(const CShape& shape, bool positive) {
    Json out = Json::object();
    AddSegments(shape, out);
    out["positive"] = positive;
    out["width"] = shape.GetWidth();
    out["closed"] = shape.IsClosed();
    return out;
}

HostOutlineForm::Json HostOutlineForm::WriteOutline(const CBoundaryShape& shape, bool positive) {
    // The cast selects the CShape overload for the contour; without it this function would call
    // itself without end.
    Json out = WriteOutline(static_cast<const CShape&>(shape), positive);
    if (shape.CountCutouts() > 0) {
        Json cutouts = Json::array();
        POSITION pos = nullptr;
        // Each cut-out is a CShape here, so it goes to the overload that writes no nested
        // cut-outs.
        for (const CShape* c = shape.FirstCutout(pos); c; c = shape.NextCutout(pos))
            cutouts.push_back(WriteOutline(*c, true));
        out["cutouts"] = std::move(cutouts);
    }
    return out;
}
