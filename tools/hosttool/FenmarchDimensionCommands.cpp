// hosttool fenmarch dimension FILE --kind horizontal|vertical|radial --shift DX DY
//
// Each outline of the outlines document becomes a filled design shape (its
// cut-outs holes of it). A horizontal or vertical dimension is tied to the
// outline's two extreme edges (start type 1, end type 2); a radial one
// (type 3) to every circle among the outlines and their cut-outs. The
// outlines are then moved by the shift and the dimensions worked out again
// by the library; printed as
// {"dimensions": [{"kind", "start", "end"} or {"kind", "centre", "radius"}]}.

#include "tools/hosttool/FenmarchDimensionCommands.h"

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/FenmarchClearanceCommands.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/DimensionItems.h"
#include "platform/corlow/HostOutlineForm.h"

#include <cmath>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = CHostJsonDocument::Json;

// Entry points of the loaded library, looked up by mangled name. Resolve reports success only when
// both were found, so code holding a resolved pair calls through it without null checks.
struct DimensionExports {
    void (*setup)(CDimension*, CAttachment*, CDesignItem*, bool) = nullptr;
    CDesignItem* (*update)(CDimension*, bool) = nullptr;

    bool Resolve(const HostLibrary& library) {
        setup = library.Export<decltype(setup)>("_Z24SetupDimensionAttachmentP10CDimensionP11CAttachmentP11CDesignItemb");
        update = library.Export<decltype(update)>("_Z23UpdateAttachedDimensionP10CDimensionb");
        return setup && update;
    }
};

// An outline of the document as the items a design would hold.
struct DesignOutline {
    // Each cut-out stores this member's address in its cuts pointer, so a DesignOutline has to
    // stay where it was built. RunDimension keeps each one behind a unique_ptr, and growth of its
    // vector then moves only the pointers.
    CDesignShape shape;
    std::vector<std::unique_ptr<CDesignCutout>> cutouts;

    explicit DesignOutline(const CBoundaryShape& outline) {
        // Only the CShape part is copied. What CDesignShape adds, such as filled, has to be set
        // separately.
        static_cast<CShape&>(shape) = static_cast<const CShape&>(outline);
        shape.SetClosed(true);
        shape.filled = true;
        POSITION pos = nullptr;
        for (const CShape* c = outline.FirstCutout(pos); c; c = outline.NextCutout(pos)) {
            auto cutout = std::make_unique<CDesignCutout>();
            static_cast<CShape&>(*cutout) = *c;
            cutout->SetClosed(true);
            cutout->cuts = &shape;
            cutouts.push_back(std::move(cutout));
        }
    }
    // Outline and holes move together, so a radial dimension tied to a cut-out sees the same shift
    // as one tied to the outline.
    void ShiftBy(const CPoint& offset) {
        shape.ShiftBy(offset);
        for (auto& c : cutouts) c->ShiftBy(offset);
    }
};

Json PointJson(const CPoint& p) {
    return Json::array({p.x, p.y});
}

// value is written only when the text parses, so a failed call leaves it as it was.
bool ParseInt(const std::string& text, int& value) {
    long v = 0;
    if (!ParseLong(text, v)) return false;
    value = static_cast<int>(v);
    return true;
}

// A linear dimension across the outline's extents, tied to its edges.
std::unique_ptr<CLinearDimension> TieLinear(const DimensionExports& x, DesignOutline& outline, int kind) {
    const CBox box = outline.shape.Box();
    // The sum is taken in long long because two large int coordinates could overflow. Edges 0 and
    // 300 give 150; an odd sum is cut towards zero.
    const int midX = static_cast<int>((static_cast<long long>(box.left) + box.right) / 2);
    const int midY = static_cast<int>((static_cast<long long>(box.bottom) + box.top) / 2);
    auto d = std::make_unique<CLinearDimension>();
    d->dimensionKind = kind;
    // Kind 1 runs left to right at mid height, the other bottom to top at mid width. A box from
    // (0, 0) to (300, 100) gives (0, 50) to (300, 50) for kind 1.
    d->from = kind == 1 ? CPoint(box.left, midY) : CPoint(midX, box.bottom);
    d->to = kind == 1 ? CPoint(box.right, midY) : CPoint(midX, box.top);
    CAttachment* start = d->AttachStart();
    start->SetType(1);
    // The last argument names the end being tied: true goes with the start attachment, false with
    // the end. The update calls use the same flag.
    x.setup(d.get(), start, &outline.shape, true);
    CAttachment* end = d->AttachEnd();
    end->SetType(2);
    x.setup(d.get(), end, &outline.shape, false);
    // On the edges before the move.
    x.update(d.get(), true);
    x.update(d.get(), false);
    return d;
}

// The caller must have checked IsCircle, since centre and radius are read from the first segment
// alone.
std::unique_ptr<CRadialDimension> TieRadial(const DimensionExports& x, CShape& circle) {
    const CSegment& first = circle.GetSegment(circle.FirstPosn());
    const CLargePoint& c = first.Centre();
    auto d = std::make_unique<CRadialDimension>();
    // The dimension holds whole coordinates; lround takes halves away from zero, so 10.5 becomes
    // 11 and -10.5 becomes -11.
    const CPoint centre(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
    d->ChangeArc(centre, static_cast<int>(std::lround(first.Radius())), CAngle(0), CAngle(0), true);
    d->SetEndPoint(first.Start());
    CAttachment* end = d->AttachEnd();
    end->SetType(3);
    x.setup(d.get(), end, &circle, false);
    return d;
}

} // namespace

int RunDimension(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.size() != 6 || args[1] != "--kind" || args[3] != "--shift") return Usage(FenmarchGroup(), streams);
    const std::string& kindName = args[2];
    // 1 and 2 are also the values stored in dimensionKind. 0 marks an unknown name and leads to
    // the usage text.
    const int kind = kindName == "horizontal" ? 1 : kindName == "vertical" ? 2 : kindName == "radial" ? 8 : 0;
    CPoint shift;
    if (kind == 0 || !ParseInt(args[4], shift.x) || !ParseInt(args[5], shift.y)) return Usage(FenmarchGroup(), streams);

    CHostJsonDocument document;
    std::string error;
    std::vector<HostOutline> read;
    if (!document.Read(args[0], error) || !HostOutlineForm::ReadOutlines(document, read, error)) {
        streams.err << error << '\n';
        return kBadInput;
    }
    HostLibrary library("fenmarch", streams.err);
    DimensionExports x;
    if (!library.IsLoaded() || !x.Resolve(library)) return kFailed;

    // Declared before the dimensions, so the outlines are destroyed after the dimensions tied to
    // them.
    std::vector<std::unique_ptr<DesignOutline>> outlines;
    std::vector<std::unique_ptr<CDimension>> dimensions;
    for (const HostOutline& h : read) {
        outlines.push_back(std::make_unique<DesignOutline>(h.shape));
        DesignOutline& outline = *outlines.back();
        if (kind != 8) {
            dimensions.push_back(TieLinear(x, outline, kind));
            continue;
        }
        // Shapes that are not circles are passed over, so a radial run may print an empty list.
        if (outline.shape.IsCircle()) dimensions.push_back(TieRadial(x, outline.shape));
        for (auto& cutout : outline.cutouts)
            if (cutout->IsCircle()) dimensions.push_back(TieRadial(x, *cutout));
    }
    // This waits until every dimension is tied. The dimensions themselves are not moved; the
    // updates below bring them after their outlines.
    for (auto& outline : outlines) outline->ShiftBy(shift);

    Json list = Json::array();
    for (auto& d : dimensions) {
        if (kind == 8) {
            // TieRadial attaches only the end, so one update is enough here, while a linear
            // dimension needs one for each end.
            x.update(d.get(), false);
            const auto& radial = static_cast<const CRadialDimension&>(*d);
            list.push_back(Json{{"kind", kindName}, {"centre", PointJson(radial.GetStartPoint())},
                                {"radius", radial.GetRadius()}});
            continue;
        }
        x.update(d.get(), true);
        x.update(d.get(), false);
        list.push_back(Json{{"kind", kindName}, {"start", PointJson(d->GetStartPoint())},
                            {"end", PointJson(d->GetEndPoint())}});
    }
    Json result = Json::object();
    result["dimensions"] = std::move(list);
    streams.out << result.dump() << '\n';
    return kDone;
}

} // namespace marrowick::hosttool
