// hosttool fenmarch: the outline kernel of the design basics library.
//
//   measure FILE [--points FILE]   areas, directions and boxes of the outlines,
//                                  and for each point whether each outline
//                                  holds it and how far its edges are
//   flatten FILE [--records]       every loop a boundary of a shape tree,
//                                  flattened by even-odd or by the records
//   merge FILE                     the union of the positive outlines less
//                                  the negative ones
//   grow FILE WIDTH [--negative] [--style N]
//                                  each outline grown (shrunk when WIDTH is
//                                  below 0) into a complex shape of its own
//   remove-self-intersections FILE each outline cleaned where it crosses
//                                  or touches itself
//   selected-grow FILE FROM TO WIDTH
//                                  the round-ended band about segments FROM
//                                  up to TO of the first outline
//   break-cutouts FILE             each outline with cut-outs as keyhole
//                                  outlines without
//   break FILE                     the positive outlines cut where the
//                                  negative ones cross them
//   colour-bands, bridge           design helpers (FenmarchHelperCommands.cpp)
//   pad-outline, track-outline, thermal-gaps
//                                  clearance outlines of a board
//                                  (FenmarchClearanceCommands.cpp)
//   diff-pairs                     differential pair routes and lengths
//                                  (FenmarchRulesCommands.cpp)
//   dimension                      dimensions tied to outlines, after a move
//                                  (FenmarchDimensionCommands.cpp)

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/FenmarchClearanceCommands.h"
#include "tools/hosttool/FenmarchDimensionCommands.h"
#include "tools/hosttool/FenmarchHelperCommands.h"
#include "tools/hosttool/FenmarchNearPointsCommands.h"
#include "tools/hosttool/FenmarchRulesCommands.h"
#include "tools/hosttool/HostLibrary.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CShapeTree.h"
#include "platform/corlow/HostOutlineForm.h"

#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <ostream>

namespace marrowick::hosttool {

// A const at namespace scope has internal linkage by default. The extern declaration in
// CommandGroups.h, included above, is what lets other source files link to this one.
const std::string_view kFenmarchUsage = "fenmarch measure FILE [--points FILE]\n"
                                        "fenmarch flatten FILE [--records]\n"
                                        "fenmarch merge FILE\n"
                                        "fenmarch grow FILE WIDTH [--negative] [--style N]\n"
                                        "fenmarch remove-self-intersections FILE\n"
                                        "fenmarch selected-grow FILE FROM TO WIDTH\n"
                                        "fenmarch break-cutouts FILE\n"
                                        "fenmarch break FILE\n"
                                        "fenmarch colour-bands --name R1 --value TEXT [--tolerance TEXT] [--five]\n"
                                        "fenmarch bridge NAME [--design pcb|scm|none] ARG...\n"
                                        "fenmarch pad-outline DESIGN [--grow N]\n"
                                        "fenmarch track-outline DESIGN\n"
                                        "fenmarch thermal-gaps DESIGN --gap G --spoke W --count N --angle A [--follow]\n"
                                        "fenmarch near-points DESIGN [--layer L] [--within D]\n"
                                        "fenmarch drc-areas DESIGN\n"
                                        "fenmarch diff-pairs DESIGN\n"
                                        "fenmarch dimension FILE --kind horizontal|vertical|radial --shift DX DY";

// The result points into the table that CommandGroups() gives, so it is borrowed and must not be
// deleted. It is null when no entry has this name.
const CommandGroup* FenmarchGroup() {
    for (const CommandGroup& g : CommandGroups())
        if (g.name.compare("fenmarch") == 0) return &g;
    return nullptr;
}

// Distances to a thousandth of a unit, so that results read the same on
// every machine.
double Thousandths(double d) {
    // The value is scaled, rounded to a whole number and scaled back: 12.34567 becomes 12345.67,
    // then 12346, then 12.346.
    return std::round(d * 1000.0) / 1000.0;
}

// The value is written only on success, so a default set by the caller survives a failed parse.
bool ParseLong(const std::string& text, long& value) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text, &used);
        // The test of used refuses trailing text such as "12x", which stoll would read as 12. The
        // limits are those of int because long is 32 bits on some platforms and 64 on others:
        // 3000000000 is refused on both.
        if (used != text.size() || v < INT_MIN || v > INT_MAX) return false;
        value = static_cast<long>(v);
        return true;
    } catch (const std::exception&) {
        // Text with no number at all, the empty string included, and numbers too big for long long
        // make stoll throw, and both cases end here.
        return false;
    }
}

namespace {

using Json = CHostJsonDocument::Json;

const CommandGroup* Group() {
    return FenmarchGroup();
}


Json BoxJson(const CBox& box) {
    // The order is left, bottom, right, top, and readers of the output depend on it since the
    // array has no names.
    return Json::array({box.left, box.bottom, box.right, box.top});
}

// The caller supplies the area because outlines and cut-outs get theirs in different ways. The
// direction is written separately, as the area passed in carries no sign for it.
Json Measure(const CShape& shape, double area) {
    Json out = Json::object();
    out["area"] = Thousandths(area);
    out["anticlockwise"] = shape.IsAntiClockwise();
    out["box"] = BoxJson(shape.Box());
    return out;
}

bool ReadOutlines(const std::string& path, std::vector<HostOutline>& outlines, HostStreams& streams) {
    CHostJsonDocument document;
    std::string error;
    // The second step runs only if the first succeeds, so error holds the message of the step that
    // failed. Callers turn false into kBadInput without printing anything more.
    if (!document.Read(path, error) || !HostOutlineForm::ReadOutlines(document, outlines, error)) {
        streams.err << error << '\n';
        return false;
    }
    return true;
}

int RunMeasure(const std::vector<std::string>& args, HostStreams& streams) {
    std::string pointsPath;
    // The first argument is the outlines file in both accepted forms, and an empty pointsPath
    // afterwards means that no points were asked for.
    if (args.size() == 3 && args[1] == "--points") pointsPath = args[2];
    else if (args.size() != 1) return Usage(Group(), streams);

    std::vector<HostOutline> outlines;
    if (!ReadOutlines(args[0], outlines, streams)) return kBadInput;
    std::vector<CPoint> points;
    if (!pointsPath.empty()) {
        CHostJsonDocument document;
        std::string error;
        if (!document.Read(pointsPath, error) || !HostOutlineForm::ReadPoints(document, points, error)) {
            streams.err << error << '\n';
            return kBadInput;
        }
    }

    Json result = Json::object();
    // This reference points into result and is last used before "points" is inserted below, so the
    // insertion cannot disturb it.
    Json& outlineList = result["outlines"] = Json::array();
    for (const HostOutline& outline : outlines) {
        Json entry = Measure(outline.shape, outline.shape.RegionArea());
        Json cutouts = Json::array();
        POSITION pos = nullptr;
        // FirstCutout sets pos and NextCutout moves it on, so the loop must not touch it. A
        // cut-out is a plain shape whose Area can be negative, hence the fabs.
        for (const CShape* c = outline.shape.FirstCutout(pos); c; c = outline.shape.NextCutout(pos))
            cutouts.push_back(Measure(*c, std::fabs(c->Area())));
        entry["cutouts"] = std::move(cutouts);
        outlineList.push_back(std::move(entry));
    }
    // The list is created even without a points file, so the document has the same two members in
    // either case.
    Json& pointList = result["points"] = Json::array();
    for (const CPoint& p : points) {
        Json inside = Json::array(), distance = Json::array();
        for (const HostOutline& outline : outlines) {
            // The two arrays get one value for each outline, in file order, so place n of both
            // belongs to place n of the "outlines" list.
            inside.push_back(outline.shape.Contains(CLargePoint(p), true));
            CLargePoint nearest;
            const CShape* shape = nullptr;
            POSITION segment = nullptr;
            // NearPoint also reports the nearest point and the segment it lies on. These variables
            // exist only to receive them, as just the distance is printed.
            const double d = outline.shape.NearPoint(CLargePoint(p), nearest, shape, segment, true);
            // A negative distance means that none was found. It is written as null, which keeps
            // the later distances in their places.
            distance.push_back(d < 0 ? Json() : Json(Thousandths(d)));
        }
        pointList.push_back(Json{{"inside", std::move(inside)}, {"distance", std::move(distance)}});
    }
    streams.out << result.dump() << '\n';
    return kDone;
}

// The library's exports that flatten calls, found by their linker names.
struct ShapeTreeExports {
    // Member functions are called here as plain functions that take the object as their first
    // argument, which is how the platform's C++ ABI passes it. The fields construct and destroy
    // must keep these names because HostObject uses them for every exports type.
    void (*construct)(CShapeTree*) = nullptr;
    void (*destroy)(CShapeTree*) = nullptr;
    void (*add)(CShapeTree*, CBoundaryShape*) = nullptr;
    void (*flatten)(CShapeTree*) = nullptr;
    void (*setUseShapeInfo)(CShapeTree*, bool) = nullptr;
    CTreeNode* (*tree)(CShapeTree*) = nullptr;
    // The functions of CShapeInfo from here on take no tree: allocate and free manage the shared
    // slot, and the others find a record by its shape.
    void (*allocate)() = nullptr;
    void (*free)() = nullptr;
    CShapeInfo* (*getInfo)(CShape*) = nullptr;
    void (*setPositive)(CShape*, bool) = nullptr;
    void (*setCutout)(CShape*, bool) = nullptr;

    bool Resolve(const HostLibrary& library) {
        // C1 and D1 in these names mark the constructor and destructor of a complete object, which
        // is what HostObject needs for storage of its own.
        construct = library.Export<decltype(construct)>("_ZN10CShapeTreeC1Ev");
        destroy = library.Export<decltype(destroy)>("_ZN10CShapeTreeD1Ev");
        add = library.Export<decltype(add)>("_ZN10CShapeTree3AddEP14CBoundaryShape");
        flatten = library.Export<decltype(flatten)>("_ZN10CShapeTree7FlattenEv");
        setUseShapeInfo = library.Export<decltype(setUseShapeInfo)>("_ZN10CShapeTree15SetUseShapeInfoEb");
        tree = library.Export<decltype(tree)>("_ZN10CShapeTree4TreeEv");
        allocate = library.Export<decltype(allocate)>("_ZN10CShapeInfo19AllocateShapeInfoWsEv");
        free = library.Export<decltype(free)>("_ZN10CShapeInfo15FreeShapeInfoWsEv");
        getInfo = library.Export<decltype(getInfo)>("_ZN10CShapeInfo12GetShapeInfoEP6CShape");
        setPositive = library.Export<decltype(setPositive)>("_ZN10CShapeInfo11SetPositiveEP6CShapeb");
        setCutout = library.Export<decltype(setCutout)>("_ZN10CShapeInfo9SetCutoutEP6CShapeb");
        // All eleven must be found, even those that a given command does not call, so that later
        // code can use them without null tests.
        return construct && destroy && add && flatten && setUseShapeInfo && tree && allocate && free && getInfo &&
               setPositive && setCutout;
    }
};

// An object of the library's made and destroyed by the library's own code
// (its constructor and destructor are exports) in storage of the host's.
template <class T, class Exports>
class HostObject {
public:
    // The object keeps a reference to the exports, so they must outlive it. The destructor calls
    // through the same reference.
    explicit HostObject(const Exports& exports) : m_exports(exports) { m_exports.construct(Get()); }
    ~HostObject() { m_exports.destroy(Get()); }
    // A copy would duplicate the raw bytes without running a constructor, and the library's
    // destructor would then run twice on the same contents.
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;
    // The pointer is good only between the constructor and the destructor of this wrapper, and it
    // must not be deleted, since the bytes are part of the wrapper.
    T* Get() { return reinterpret_cast<T*>(m_storage); }

private:
    const Exports& m_exports;
    // The size comes from the header the host is built with, so that header must describe the same
    // layout as the library, or the constructor would write past the end.
    alignas(T) unsigned char m_storage[sizeof(T)];
};

using HostShapeTree = HostObject<CShapeTree, ShapeTreeExports>;

// Holds the shape-info slot for the length of a command.
class HeldSlot {
public:
    // Declare the slot before any object that uses the records: locals are destroyed in reverse
    // order, so the object goes first and the slot is freed after it.
    explicit HeldSlot(const ShapeTreeExports& exports) : m_exports(exports) { m_exports.allocate(); }
    ~HeldSlot() { m_exports.free(); }
    // Copying is ruled out because a second holder would free the same slot again.
    HeldSlot(const HeldSlot&) = delete;
    HeldSlot& operator=(const HeldSlot&) = delete;

private:
    const ShapeTreeExports& m_exports;
};

int RunFlatten(const std::vector<std::string>& args, HostStreams& streams) {
    bool records = false;
    if (args.size() == 2 && args[1] == "--records") records = true;
    else if (args.size() != 1) return Usage(Group(), streams);

    std::vector<HostOutline> outlines;
    if (!ReadOutlines(args[0], outlines, streams)) return kBadInput;
    // The library is declared before the slot and the tree, whose destructors call into it, so it
    // is destroyed after them.
    HostLibrary library("fenmarch", streams.err);
    ShapeTreeExports exports;
    if (!library.IsLoaded() || !exports.Resolve(library)) return kFailed;

    // The records live in the slot: it is held until the result is read.
    HeldSlot slot(exports);
    // Every loop becomes a boundary of its own; cut-outs are negative ones.
    std::vector<std::unique_ptr<CBoundaryShape>> loops;
    for (const HostOutline& outline : outlines) {
        // Copying into a plain CShape drops the cut-outs, which only the boundary type carries.
        // They are added as loops of their own below and would otherwise be counted twice.
        CShape plain = outline.shape;
        loops.push_back(std::make_unique<CBoundaryShape>(plain));
        if (!outline.positive) exports.setPositive(loops.back().get(), false);
        POSITION pos = nullptr;
        // Cut-outs are marked negative even when their outline is negative itself, and they also
        // carry the cut-out mark, which a negative outline does not get.
        for (const CShape* c = outline.shape.FirstCutout(pos); c; c = outline.shape.NextCutout(pos)) {
            loops.push_back(std::make_unique<CBoundaryShape>(*c));
            exports.setPositive(loops.back().get(), false);
            exports.setCutout(loops.back().get(), true);
        }
    }
    // The tree is given bare pointers while loops stays their owner. Being declared later, the
    // tree is destroyed before the boundaries it points to.
    HostShapeTree tree(exports);
    // The choice between even-odd and records has to be made before flatten runs, since flatten is
    // what uses it.
    exports.setUseShapeInfo(tree.Get(), records);
    for (auto& loop : loops) exports.add(tree.Get(), loop.get());
    exports.flatten(tree.Get());

    Json result = Json::object();
    Json& list = result["outlines"] = Json::array();
    // After flattening, the root's children are the outer outlines and their children in turn are
    // the holes. Only these two levels are read.
    const CTreeNode* root = exports.tree(tree.Get());
    // GetNextChild moves p on, so the loop has no step of its own and the continue below still
    // advances.
    for (POSITION p = root->GetFirstChildPosition(); p;) {
        const CTreeNode* node = root->GetNextChild(p);
        CBoundaryShape* outer = CShapeTree::BoundaryOf(node);
        // A record marked as deleted removes the outline from the output together with the holes
        // under it.
        if (CShapeInfo::IsDeleted(exports.getInfo(outer))) continue;
        // The cast copies only the outer loop, and the holes come from the tree nodes instead.
        // Inside this loop the name result means this boundary and hides the JSON document, which
        // is still reached through list.
        CBoundaryShape result(*static_cast<const CShape*>(outer));
        for (POSITION q = node->GetFirstChildPosition(); q;)
            result.AddCutout(*CShapeTree::BoundaryOf(node->GetNextChild(q)));
        Json entry = HostOutlineForm::WriteOutline(result, true);
        entry["area"] = Thousandths(result.RegionArea());
        list.push_back(std::move(entry));
    }
    streams.out << result.dump() << '\n';
    return kDone;
}

// The library's exports that the outline operations call.
struct ComplexShapeExports {
    void (*construct)(CComplexShape*) = nullptr;
    void (*destroy)(CComplexShape*) = nullptr;
    POSITION (*addBoundary)(CComplexShape*, const CBoundaryShape&) = nullptr;
    int (*merge)(CComplexShape*) = nullptr;
    void (*grow)(CComplexShape*, CBoundaryShape*, long, bool, UINT) = nullptr;
    void (*removeSelfIntersects)(CComplexShape*, CBoundaryShape*) = nullptr;
    // This export takes no complex shape: the first shape receives the band and the second is the
    // source.
    void (*selectedGrow)(CShape*, CShape*, POSITION, POSITION, long) = nullptr;
    void (*breakCutouts)(CComplexShape*, CBoundaryShape*) = nullptr;
    void (*breakBoundaries)(CComplexShape*) = nullptr;
    // The shape-info functions are needed here too, for HeldSlot and for marking negative
    // boundaries.
    ShapeTreeExports records;

    bool Resolve(const HostLibrary& library) {
        construct = library.Export<decltype(construct)>("_ZN13CComplexShapeC1Ev");
        destroy = library.Export<decltype(destroy)>("_ZN13CComplexShapeD1Ev");
        addBoundary = library.Export<decltype(addBoundary)>("_ZN13CComplexShape11AddBoundaryERK14CBoundaryShape");
        merge = library.Export<decltype(merge)>("_ZN13CComplexShape5MergeEv");
        grow = library.Export<decltype(grow)>("_ZN13CComplexShape4GrowEP14CBoundaryShapelbj");
        removeSelfIntersects =
            library.Export<decltype(removeSelfIntersects)>("_ZN13CComplexShape20RemoveSelfIntersectsEP14CBoundaryShape");
        selectedGrow =
            library.Export<decltype(selectedGrow)>("_ZN13CComplexShape12SelectedGrowEP6CShapeS1_P11PositionTagS3_l");
        breakCutouts = library.Export<decltype(breakCutouts)>("_ZN13CComplexShape12BreakCutoutsEP14CBoundaryShape");
        breakBoundaries = library.Export<decltype(breakBoundaries)>("_ZN13CComplexShape5BreakEv");
        // The nested exports are part of the test, so every outline operation needs the shape-info
        // functions to be present, including the ones that never use a slot.
        return construct && destroy && addBoundary && merge && grow && removeSelfIntersects && selectedGrow &&
               breakCutouts && breakBoundaries && records.Resolve(library);
    }
};

using HostComplexShape = HostObject<CComplexShape, ComplexShapeExports>;

// The outlines of the complex shape as the result document's list.
void AppendOutlines(CComplexShape* shape, Json& list, int& count) {
    // The count is added to, not reset, so a caller can sum it over several shapes.
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape->FirstBoundary(pos); b; b = shape->NextBoundary(pos)) {
        Json entry = HostOutlineForm::WriteOutline(*b, true);
        // An open outline encloses nothing, so it is listed with area 0 rather than asked for its
        // region.
        const double area = b->IsClosed() ? b->RegionArea() : 0.0;
        entry["area"] = Thousandths(area);
        // Only closed outlines with an Area above 10 are counted, while all are listed. A closed
        // sliver of area 8 therefore appears in "outlines" but does not raise "count".
        if (b->IsClosed() && b->Area() > 10.0) ++count;
        list.push_back(std::move(entry));
    }
}


// The operations on outlines documents: the file read, the library loaded,
// the result written as {"count": n, "outlines": [...]}.
using OutlineOperation = int (*)(const ComplexShapeExports&, std::vector<HostOutline>&, Json& list,
                                 const std::vector<long>& numbers, bool flag);

int RunOutlineOperation(const std::string& path, OutlineOperation operation, const std::vector<long>& numbers,
                        bool flag, HostStreams& streams) {
    std::vector<HostOutline> outlines;
    if (!ReadOutlines(path, outlines, streams)) return kBadInput;
    HostLibrary library("fenmarch", streams.err);
    ComplexShapeExports exports;
    if (!library.IsLoaded() || !exports.Resolve(library)) return kFailed;
    // The list is built apart from the document and nothing is printed until the operation has
    // succeeded, so a failure leaves no partial output.
    Json result = Json::object();
    Json list = Json::array();
    const int count = operation(exports, outlines, list, numbers, flag);
    // A negative count is how BandOutline refuses its segment range. The message reads numbers[0]
    // and numbers[1], so an operation that uses this signal must be given at least two numbers.
    if (count < 0) {
        streams.err << "hosttool fenmarch: " << path << ": no segments " << numbers[0] << " to " << numbers[1]
                    << " in the first outline\n";
        return kBadInput;
    }
    result["count"] = count;
    result["outlines"] = std::move(list);
    streams.out << result.dump() << '\n';
    return kDone;
}

// The outlines as boundaries of the shape, negative ones marked so (the
// caller holds the shape-info slot).
void AddSignedBoundaries(const ComplexShapeExports& x, HostComplexShape& shape, std::vector<HostOutline>& outlines) {
    for (HostOutline& o : outlines) {
        // The mark is set on the boundary found at the returned position, inside the shape, and
        // not on the outline that was passed in.
        const POSITION pos = x.addBoundary(shape.Get(), o.shape);
        if (!o.positive) x.records.setPositive(shape.Get()->ThisBoundary(pos), false);
    }
}

int MergeOutlines(const ComplexShapeExports& x, std::vector<HostOutline>& outlines, Json& list,
                  const std::vector<long>&, bool) {
    // The slot comes before the shape so that the records exist while boundaries are marked and
    // merged, and until the shape has been destroyed.
    HeldSlot slot(x.records);
    HostComplexShape shape(x);
    AddSignedBoundaries(x, shape, outlines);
    // The count reported is the one merge returns. AppendOutlines keeps its own by the area rule,
    // and that one is dropped.
    const int count = x.merge(shape.Get());
    int ignored = 0;
    AppendOutlines(shape.Get(), list, ignored);
    return count;
}

int GrowOutlines(const ComplexShapeExports& x, std::vector<HostOutline>& outlines, Json& list,
                 const std::vector<long>& numbers, bool negative) {
    int count = 0;
    for (HostOutline& o : outlines) {
        // A fresh shape for each outline keeps the results apart, so grown outlines that overlap
        // are not combined. The count runs on over all of them.
        HostComplexShape shape(x);
        // The first number is the width and the second the style, in the order RunGrow packs them.
        x.grow(shape.Get(), &o.shape, numbers[0], negative, static_cast<UINT>(numbers[1]));
        AppendOutlines(shape.Get(), list, count);
    }
    return count;
}

int CleanOutlines(const ComplexShapeExports& x, std::vector<HostOutline>& outlines, Json& list,
                  const std::vector<long>&, bool) {
    int count = 0;
    for (HostOutline& o : outlines) {
        HostComplexShape shape(x);
        // The cleaned pieces are collected in a shape made for this outline alone, so crossings
        // between different outlines are left as they are.
        x.removeSelfIntersects(shape.Get(), &o.shape);
        AppendOutlines(shape.Get(), list, count);
    }
    return count;
}

int BandOutline(const ComplexShapeExports& x, std::vector<HostOutline>& outlines, Json& list,
                const std::vector<long>& numbers, bool) {
    if (outlines.empty()) return -1;
    CShape& source = outlines.front().shape;
    const long from = numbers[0], to = numbers[1];
    const long segments = source.CountSegments();
    // Segments are numbered from 0 and to may equal the number of segments, meaning the end. With
    // 4 segments, 0 to 4 is accepted, while 4 to 4 and 2 to 5 are refused. An outline without
    // segments is refused for any range.
    if (from < 0 || to < from || to > segments || from == segments) return -1;
    POSITION fromPos = source.FirstPosn(), toPos = source.FirstPosn();
    // After the check above from is at most the last segment, so this walk stops on a real one and
    // needs no test for null.
    for (long i = 0; i < from; ++i) fromPos = source.NextPosn(fromPos, false);
    // When to equals the number of segments the walk runs off the end and toPos is null, which
    // stands for "up to the last segment".
    for (long i = 0; i < to && toPos; ++i) toPos = source.NextPosn(toPos, false);
    CShape band;
    x.selectedGrow(&band, &source, fromPos, toPos, numbers[2]);
    // An empty band is a valid result: the list stays empty, the count is 0 and the command still
    // succeeds.
    if (band.IsEmpty()) return 0;
    Json entry = HostOutlineForm::WriteOutline(band, true);
    // The band is a plain shape whose Area takes its sign from the direction, so the sign is
    // removed.
    entry["area"] = Thousandths(std::fabs(band.Area()));
    list.push_back(std::move(entry));
    // The limit of 10 matches the one in AppendOutlines, so a smaller band is listed but not
    // counted.
    return std::fabs(band.Area()) > 10.0 ? 1 : 0;
}

int KeyholeOutlines(const ComplexShapeExports& x, std::vector<HostOutline>& outlines, Json& list,
                    const std::vector<long>&, bool) {
    // One shape gathers the keyhole outlines of all the input outlines, and they are written once
    // at the end. No slot is held, since no boundary is marked negative.
    HostComplexShape shape(x);
    for (HostOutline& o : outlines) x.breakCutouts(shape.Get(), &o.shape);
    int count = 0;
    AppendOutlines(shape.Get(), list, count);
    return count;
}

int BreakOutlines(const ComplexShapeExports& x, std::vector<HostOutline>& outlines, Json& list,
                  const std::vector<long>&, bool) {
    HeldSlot slot(x.records);
    HostComplexShape shape(x);
    // The signs must be set before the break, because they tell which boundaries cut and which are
    // cut.
    AddSignedBoundaries(x, shape, outlines);
    x.breakBoundaries(shape.Get());
    int count = 0;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.Get()->FirstBoundary(pos); b; b = shape.Get()->NextBoundary(pos)) {
        Json entry = HostOutlineForm::WriteOutline(*b, true);
        entry["area"] = Thousandths(b->IsClosed() ? b->RegionArea() : 0.0);
        // Every piece counts here, open or closed and of any size, so "count" equals the length of
        // the list. This is why AppendOutlines is not used.
        ++count;
        list.push_back(std::move(entry));
    }
    return count;
}

int RunGrow(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.size() < 2) return Usage(Group(), streams);
    // The style is 3 unless --style gives another. It may not be negative because GrowOutlines
    // converts it to an unsigned number.
    long width = 0, style = 3;
    bool negative = false;
    if (!ParseLong(args[1], width)) return Usage(Group(), streams);
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--negative") negative = true;
        else if (args[i] == "--style" && i + 1 < args.size() && ParseLong(args[i + 1], style) && style >= 0) ++i;
        else return Usage(Group(), streams);
    }
    return RunOutlineOperation(args[0], &GrowOutlines, {width, style}, negative, streams);
}

int RunSelectedGrow(const std::vector<std::string>& args, HostStreams& streams) {
    long from = 0, to = 0, width = 0;
    if (args.size() != 4 || !ParseLong(args[1], from) || !ParseLong(args[2], to) || !ParseLong(args[3], width))
        return Usage(Group(), streams);
    // The order from, to, width is shared with BandOutline, and the error message for a bad range
    // reads the first two.
    return RunOutlineOperation(args[0], &BandOutline, {from, to, width}, false, streams);
}

} // namespace

int RunFenmarchCommands(const std::vector<std::string>& args, HostStreams& streams) {
    // With no arguments the start must not move, as one step would pass the end of the empty list.
    // Otherwise rest leaves out the command, so rest[0] is the file in the commands that take one.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    try {
        if (!args.empty() && args[0] == "measure" && !rest.empty()) return RunMeasure(rest, streams);
        if (!args.empty() && args[0] == "flatten" && !rest.empty()) return RunFlatten(rest, streams);
        const std::string command = args.empty() ? std::string() : args[0];
        // These four take a file and nothing else. With any other number of arguments they match
        // nothing further down and end in the usage text.
        if (rest.size() == 1) {
            if (command == "merge") return RunOutlineOperation(rest[0], &MergeOutlines, {}, false, streams);
            if (command == "remove-self-intersections")
                return RunOutlineOperation(rest[0], &CleanOutlines, {}, false, streams);
            if (command == "break-cutouts") return RunOutlineOperation(rest[0], &KeyholeOutlines, {}, false, streams);
            if (command == "break") return RunOutlineOperation(rest[0], &BreakOutlines, {}, false, streams);
        }
        // From here on the commands check their own arguments, so an empty rest is passed along as
        // it is.
        if (command == "grow") return RunGrow(rest, streams);
        if (command == "selected-grow") return RunSelectedGrow(rest, streams);
        if (!args.empty() && args[0] == "colour-bands") return RunColourBands(rest, streams);
        if (!args.empty() && args[0] == "bridge") return RunBridge(rest, streams);
        if (command == "pad-outline") return RunPadOutline(rest, streams);
        if (command == "track-outline") return RunTrackOutline(rest, streams);
        if (command == "thermal-gaps") return RunThermalGaps(rest, streams);
        if (command == "near-points") return RunNearPoints(rest, streams);
        if (command == "drc-areas") return RunDrcAreas(rest, streams);
        if (command == "diff-pairs") return RunDiffPairs(rest, streams);
        if (command == "dimension") return RunDimension(rest, streams);
    } catch (const std::bad_alloc&) {
        // Only running out of memory is turned into an exit code here; other exceptions go on to
        // the caller.
        streams.err << "hosttool fenmarch: out of memory\n";
        return kFailed;
    }
    // Unknown commands arrive here, and so do known ones whose number of arguments did not match
    // above.
    return Usage(Group(), streams);
}

} // namespace marrowick::hosttool
