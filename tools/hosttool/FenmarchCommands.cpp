// hosttool fenmarch: the outline kernel of the design basics library.
//
//   measure FILE [--points FILE]   areas, directions and boxes of the outlines,
//                                  and for each point whether each outline
//                                  holds it and how far its edges are
//   flatten FILE [--records]       every loop a boundary of a shape tree,
//                                  flattened by even-odd or by the records
//   colour-bands, bridge           design helpers (FenmarchHelperCommands.cpp)

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/FenmarchHelperCommands.h"
#include "tools/hosttool/HostLibrary.h"

#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CShapeTree.h"
#include "platform/corlow/HostOutlineForm.h"

#include <cmath>
#include <memory>
#include <new>
#include <ostream>

namespace marrowick::hosttool {

const std::string_view kFenmarchUsage = "fenmarch measure FILE [--points FILE]\n"
                                        "fenmarch flatten FILE [--records]\n"
                                        "fenmarch colour-bands --name R1 --value TEXT [--tolerance TEXT] [--five]\n"
                                        "fenmarch bridge NAME [--design pcb|scm|none] ARG...";

namespace {

using Json = CHostJsonDocument::Json;

const CommandGroup* Group() {
    for (const CommandGroup& g : CommandGroups())
        if (g.name.compare("fenmarch") == 0) return &g;
    return nullptr;
}

// Distances to a thousandth of a unit, so that results read the same on
// every machine.
double Thousandths(double d) {
    return std::round(d * 1000.0) / 1000.0;
}

Json BoxJson(const CBox& box) {
    return Json::array({box.left, box.bottom, box.right, box.top});
}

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
    if (!document.Read(path, error) || !HostOutlineForm::ReadOutlines(document, outlines, error)) {
        streams.err << error << '\n';
        return false;
    }
    return true;
}

int RunMeasure(const std::vector<std::string>& args, HostStreams& streams) {
    std::string pointsPath;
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
    Json& outlineList = result["outlines"] = Json::array();
    for (const HostOutline& outline : outlines) {
        Json entry = Measure(outline.shape, outline.shape.RegionArea());
        Json cutouts = Json::array();
        POSITION pos = nullptr;
        for (const CShape* c = outline.shape.FirstCutout(pos); c; c = outline.shape.NextCutout(pos))
            cutouts.push_back(Measure(*c, std::fabs(c->Area())));
        entry["cutouts"] = std::move(cutouts);
        outlineList.push_back(std::move(entry));
    }
    Json& pointList = result["points"] = Json::array();
    for (const CPoint& p : points) {
        Json inside = Json::array(), distance = Json::array();
        for (const HostOutline& outline : outlines) {
            inside.push_back(outline.shape.Contains(CLargePoint(p), true));
            CLargePoint nearest;
            const CShape* shape = nullptr;
            POSITION segment = nullptr;
            const double d = outline.shape.NearPoint(CLargePoint(p), nearest, shape, segment, true);
            distance.push_back(d < 0 ? Json() : Json(Thousandths(d)));
        }
        pointList.push_back(Json{{"inside", std::move(inside)}, {"distance", std::move(distance)}});
    }
    streams.out << result.dump() << '\n';
    return kDone;
}

// The library's exports that flatten calls, found by their linker names.
struct ShapeTreeExports {
    void (*construct)(CShapeTree*) = nullptr;
    void (*destroy)(CShapeTree*) = nullptr;
    void (*add)(CShapeTree*, CBoundaryShape*) = nullptr;
    void (*flatten)(CShapeTree*) = nullptr;
    void (*setUseShapeInfo)(CShapeTree*, bool) = nullptr;
    CTreeNode* (*tree)(CShapeTree*) = nullptr;
    void (*allocate)() = nullptr;
    void (*free)() = nullptr;
    CShapeInfo* (*getInfo)(CShape*) = nullptr;
    void (*setPositive)(CShape*, bool) = nullptr;
    void (*setCutout)(CShape*, bool) = nullptr;

    bool Resolve(const HostLibrary& library) {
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
        return construct && destroy && add && flatten && setUseShapeInfo && tree && allocate && free && getInfo &&
               setPositive && setCutout;
    }
};

// A shape tree made and destroyed by the library's own code.
class HostShapeTree {
public:
    explicit HostShapeTree(const ShapeTreeExports& exports) : m_exports(exports) {
        m_exports.construct(Tree());
    }
    ~HostShapeTree() { m_exports.destroy(Tree()); }
    HostShapeTree(const HostShapeTree&) = delete;
    HostShapeTree& operator=(const HostShapeTree&) = delete;
    CShapeTree* Tree() { return reinterpret_cast<CShapeTree*>(m_storage); }

private:
    const ShapeTreeExports& m_exports;
    alignas(CShapeTree) unsigned char m_storage[sizeof(CShapeTree)];
};

// Holds the shape-info slot for the length of a command.
class HeldSlot {
public:
    explicit HeldSlot(const ShapeTreeExports& exports) : m_exports(exports) { m_exports.allocate(); }
    ~HeldSlot() { m_exports.free(); }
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
    HostLibrary library("fenmarch", streams.err);
    ShapeTreeExports exports;
    if (!library.IsLoaded() || !exports.Resolve(library)) return kFailed;

    // The records live in the slot: it is held until the result is read.
    HeldSlot slot(exports);
    // Every loop becomes a boundary of its own; cut-outs are negative ones.
    std::vector<std::unique_ptr<CBoundaryShape>> loops;
    for (const HostOutline& outline : outlines) {
        CShape plain = outline.shape;
        loops.push_back(std::make_unique<CBoundaryShape>(plain));
        if (!outline.positive) exports.setPositive(loops.back().get(), false);
        POSITION pos = nullptr;
        for (const CShape* c = outline.shape.FirstCutout(pos); c; c = outline.shape.NextCutout(pos)) {
            loops.push_back(std::make_unique<CBoundaryShape>(*c));
            exports.setPositive(loops.back().get(), false);
            exports.setCutout(loops.back().get(), true);
        }
    }
    HostShapeTree tree(exports);
    exports.setUseShapeInfo(tree.Tree(), records);
    for (auto& loop : loops) exports.add(tree.Tree(), loop.get());
    exports.flatten(tree.Tree());

    Json result = Json::object();
    Json& list = result["outlines"] = Json::array();
    const CTreeNode* root = exports.tree(tree.Tree());
    for (POSITION p = root->GetFirstChildPosition(); p;) {
        const CTreeNode* node = root->GetNextChild(p);
        CBoundaryShape* outer = CShapeTree::BoundaryOf(node);
        if (CShapeInfo::IsDeleted(exports.getInfo(outer))) continue;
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

} // namespace

int RunFenmarchCommands(const std::vector<std::string>& args, HostStreams& streams) {
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    try {
        if (!args.empty() && args[0] == "measure" && !rest.empty()) return RunMeasure(rest, streams);
        if (!args.empty() && args[0] == "flatten" && !rest.empty()) return RunFlatten(rest, streams);
        if (!args.empty() && args[0] == "colour-bands") return RunColourBands(rest, streams);
        if (!args.empty() && args[0] == "bridge") return RunBridge(rest, streams);
    } catch (const std::bad_alloc&) {
        streams.err << "hosttool fenmarch: out of memory\n";
        return kFailed;
    }
    return Usage(Group(), streams);
}

} // namespace marrowick::hosttool
