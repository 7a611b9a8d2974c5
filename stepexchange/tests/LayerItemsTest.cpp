#include "ModelFixture.h"

#include "stepexchange/export/CSTEPDocumentWriter.h"
#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/occ/OCAFApp.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "platform/lindqvale/CPPRItem.h"

#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_Name.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <TopoDS.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

constexpr int kLayerCopper = 3500;
constexpr int kLayerCore = 76500;
constexpr int kLayerThickness = 160000; // the BoardThickness option
// Where the bottom of the inner layer lies: the top copper, the prepreg and
// the inner copper of the fixture's stack.
constexpr int kInnerBottom = -(kLayerCopper + kLayerCore + kLayerCopper);

double Level(int units) {
    return units / kUnitsPerMm;
}

// What one label of the model holds.
struct LabelFacts {
    std::string name;
    int faces = 0;
    int solids = 0;
    double area = 0;   // mm2
    double volume = 0; // mm3
    double zmin = 0, zmax = 0;
};

LabelFacts FactsOfLabel(const TDF_Label& label) {
    LabelFacts facts;
    Handle(TDataStd_Name) name;
    if (label.FindAttribute(TDataStd_Name::GetID(), name)) facts.name = TCollection_AsciiString(name->Get()).ToCString();
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
    if (shape.IsNull()) return facts;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) ++facts.faces;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++facts.solids;
    GProp_GProps surface, volume;
    BRepGProp::SurfaceProperties(shape, surface);
    BRepGProp::VolumeProperties(shape, volume);
    facts.area = surface.Mass();
    facts.volume = volume.Mass();
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    double x0, y0, x1, y1;
    if (!box.IsVoid()) box.Get(x0, y0, facts.zmin, x1, y1, facts.zmax);
    return facts;
}

// The colours of a label, of the shapes it refers to and of their
// sub-shapes, as 0..255 values.
void CollectLabelColours(const Handle(XCAFDoc_ColorTool)& tool, const TDF_Label& label,
                         std::set<std::array<int, 3>>& colours) {
    for (const XCAFDoc_ColorType type : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv}) {
        Quantity_Color colour;
        if (!tool->GetColor(label, type, colour)) continue;
        double r, g, b;
        colour.Values(r, g, b, Quantity_TOC_sRGB);
        colours.insert({int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))});
    }
    TDF_Label referred;
    if (XCAFDoc_ShapeTool::GetReferredShape(label, referred)) CollectLabelColours(tool, referred, colours);
    for (TDF_ChildIterator child(label, Standard_False); child.More(); child.Next())
        CollectLabelColours(tool, child.Value(), colours);
}

// Every free shape of a document by its name, with its colours, sorted.
std::vector<std::pair<std::string, std::set<std::array<int, 3>>>> NamedColours(const Handle(TDocStd_Document)& doc) {
    const Handle(XCAFDoc_ColorTool) tool = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
    std::vector<std::pair<std::string, std::set<std::array<int, 3>>>> result;
    for (TDF_LabelSequence::Iterator root(roots); root.More(); root.Next()) {
        Handle(TDataStd_Name) name;
        std::string text;
        if (root.Value().FindAttribute(TDataStd_Name::GetID(), name)) text = TCollection_AsciiString(name->Get()).ToCString();
        std::set<std::array<int, 3>> colours;
        CollectLabelColours(tool, root.Value(), colours);
        result.emplace_back(text, colours);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Every free shape of a document by its name with what it holds, sorted.
std::vector<std::pair<std::string, LabelFacts>> NamedFacts(const Handle(TDocStd_Document)& doc) {
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
    std::vector<std::pair<std::string, LabelFacts>> result;
    for (TDF_LabelSequence::Iterator root(roots); root.More(); root.Next()) {
        const LabelFacts facts = FactsOfLabel(root.Value());
        result.emplace_back(facts.name, facts);
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.area) < std::tie(b.first, b.second.area);
    });
    return result;
}

// A written file read back into a document of its own, names and colours
// included.
Handle(TDocStd_Document) ReadSTEPDocument(const std::string& path) {
    Handle(TDocStd_Document) doc = NewXCAFDocument();
    STEPCAFControl_Reader reader;
    reader.SetColorMode(Standard_True);
    reader.SetNameMode(Standard_True);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(doc)) return Handle(TDocStd_Document)();
    return doc;
}

// A board of 50 x 30 mm on a stack with one inner layer: one item of each
// kind on the outer layers, two blind-span cavities over copper of the
// inner layer, texts on both silk screens.
DesignBuilder LayerFixture() {
    using Json = DesignBuilder::Json;
    DesignBuilder b;
    b.Stack(kLayerCopper, kLayerCore, true).Board(DesignBuilder::Rect(0, 0, 50 * kMm, 30 * kMm));
    b.root["otherLayers"] = Json::array({{{"name", "Silk Top"}, {"type", "Silk Screen"}, {"side", 0}},
                                         {{"name", "Silk Bottom"}, {"type", "Silk Screen"}, {"side", 1}}});
    b.Pad(10 * kMm, 10 * kMm, 160000, 80000).Via(20 * kMm, 10 * kMm, 60000, 30000);
    b.root["tracks"] = Json::array(
        {{{"points", Json::array({Json::array({1 * kMm, 20 * kMm}), Json::array({5 * kMm, 20 * kMm}),
                                  Json::array({5 * kMm, 25 * kMm}), Json::array({9 * kMm, 25 * kMm})})},
          {"width", 20000}, {"layer", "Top"}, {"net", "GND"}},
         {{"points", Json::array({Json::array({1 * kMm, 2 * kMm}), Json::array({6 * kMm, 2 * kMm})})},
          {"width", 20000}, {"layer", "Bottom"}, {"net", "GND"}}});
    Json withCutout = DesignBuilder::Rect(30 * kMm, 20 * kMm, 34 * kMm, 24 * kMm);
    withCutout["cutouts"] = Json::array({DesignBuilder::Rect(31 * kMm, 21 * kMm, 33 * kMm, 23 * kMm)});
    b.root["drawing"] = Json::array(
        {{{"layer", "Top"}, {"filled", true}, {"width", 0}, {"outline", withCutout}},
         {{"layer", "Top"}, {"filled", false}, {"width", 10000}, {"outline", DesignBuilder::Rect(40 * kMm, 20 * kMm, 42 * kMm, 22 * kMm)}},
         {{"layer", "Top"}, {"filled", false}, {"width", 0}, {"outline", DesignBuilder::Rect(44 * kMm, 20 * kMm, 46 * kMm, 22 * kMm)}},
         {{"layer", "Inner"}, {"filled", true}, {"width", 0}, {"outline", DesignBuilder::Rect(35 * kMm, 5 * kMm, 45 * kMm, 15 * kMm)}},
         {{"layer", "Silk Top"}, {"filled", true}, {"width", 0}, {"outline", DesignBuilder::Rect(1 * kMm, 27 * kMm, 3 * kMm, 29 * kMm)}}});
    b.Area(DesignBuilder::Rect(36 * kMm, 6 * kMm, 39 * kMm, 9 * kMm), Json::array({"Top", "Inner"}));
    b.Area(DesignBuilder::Rect(41 * kMm, 6 * kMm, 44 * kMm, 9 * kMm), Json::array({"Top", "Inner"}));
    // Hershey L: a stem and a foot in one pen run (a lift on the stem's
    // line between them); two strings; no characters at all.
    b.root["texts"] = Json::array(
        {{{"text", "L"}, {"at", Json::array({10 * kMm, 27 * kMm})}, {"layer", "Silk Top"}, {"height", 210000}, {"width", 15000}},
         {{"text", "A~B~"}, {"at", Json::array({10 * kMm, 5 * kMm})}, {"layer", "Silk Bottom"}, {"height", 210000}, {"width", 15000}},
         {{"text", ""}, {"at", Json::array({20 * kMm, 5 * kMm})}, {"layer", "Silk Bottom"}, {"height", 210000}, {"width", 15000}}});
    return b;
}

class LayerItemsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        StoreThickness(kLayerThickness);
        for (const char* option : {"OutputPads", "OutputVias", "OutputTracks", "OutputCopper", "OutputDocShapes",
                                   "OutputText", "NoComponents"})
            StoreOption(option, true);
    }

    // The layer labels of a run (the board's come first), by name.
    std::multimap<std::string, LabelFacts> Run(CGenerateOCC& generator) {
        EXPECT_EQ(Generate(generator), IDOK);
        std::multimap<std::string, LabelFacts> labels;
        for (Standard_Integer i = 1; i <= generator.Labels().Length(); ++i) {
            const LabelFacts facts = FactsOfLabel(generator.Labels().Value(i));
            if (!facts.name.empty()) labels.emplace(facts.name, facts);
        }
        return labels;
    }

    std::unique_ptr<CPcbDesign> m_design = LayerFixture().Build();
};

TEST_F(LayerItemsTest, ItemsBecomeNamedFacesAtTheirLevels) {
    CGenerateOCC generator(m_design.get());
    const auto labels = Run(generator);
    const double top = Level(100), bottom = Level(-kLayerThickness - 100), inner = Level(100 + kInnerBottom);
    const double strokeEnds = kPi * 0.1 * 0.1;
    const struct {
        const char* name;
        std::size_t count;
        int faces;    // of each
        double area;  // of each, mm2 (0: not checked)
        double level; // mm
    } cases[] = {
        {"Pad Top", 1, 1, kPi * (0.8 * 0.8 - 0.4 * 0.4), top},
        {"Pad Bottom", 1, 1, kPi * (0.8 * 0.8 - 0.4 * 0.4), bottom},
        {"Via GND Top", 1, 1, kPi * (0.3 * 0.3 - 0.15 * 0.15), top},
        {"Via GND Bottom", 1, 1, kPi * (0.3 * 0.3 - 0.15 * 0.15), bottom},
        // Three segments, three pieces; the bottom track at -thickness - 100.
        {"Track GND Top", 3, 1, 0, top},
        {"Track GND Bottom", 1, 1, 5 * 0.2 + strokeEnds, bottom},
        // The filled square with its hole, then the four strokes of the
        // open square (the one of width 0 makes nothing).
        {"Copper Top", 5, 1, 0, top},
        // Cut to each blind-span cavity.
        {"Copper Inner", 2, 1, 3 * 3, inner},
        {"Shape Silk Top", 1, 1, 2 * 2, top},
        {"text1", 1, 1, 0, top},
        {"text2", 1, 0, 0, bottom},
        {"text3", 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(labels.count(c.name), c.count);
        const auto [from, to] = labels.equal_range(c.name);
        for (auto it = from; it != to; ++it) {
            const LabelFacts& f = it->second;
            if (c.faces) {
                EXPECT_EQ(f.faces, c.faces);
                EXPECT_NEAR(f.zmin, c.level, 1e-9);
                EXPECT_NEAR(f.zmax, c.level, 1e-9);
            }
            if (c.area > 0) { EXPECT_NEAR(f.area, c.area, c.area * 2e-3); }
            EXPECT_EQ(f.solids, 0);
        }
    }
    const auto copper = labels.equal_range("Copper Top");
    EXPECT_NEAR(copper.first->second.area, 4 * 4 - 2 * 2, 1e-6);
    EXPECT_EQ(generator.GetTextName(), CString("text4"));
    EXPECT_FALSE(generator.IsFuseMode());

    // Two strings, one label: A and the overbarred B, each of united strokes.
    const LabelFacts& two = labels.find("text2")->second;
    EXPECT_GE(two.faces, 3);
    EXPECT_NEAR(two.zmin, bottom, 1e-9);
    EXPECT_EQ(labels.find("text3")->second.faces, 0);

    // The written file holds every face; the pad's ring reads back at its
    // level.
    const std::string path = m_folder / "layers.stp";
    ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
    const TopoDS_Shape back = ReadSTEP(path);
    int topFaces = 0, modelTopFaces = 0;
    for (TopExp_Explorer e(back, TopAbs_FACE); e.More(); e.Next()) {
        Bnd_Box box;
        BRepBndLib::Add(e.Current(), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        if (std::fabs(z0 - top) < 1e-4 && std::fabs(z1 - top) < 1e-4) ++topFaces;
    }
    for (const auto& [name, f] : labels)
        if (f.faces && std::fabs(f.zmin - top) < 1e-9 && std::fabs(f.zmax - top) < 1e-9) modelTopFaces += f.faces;
    EXPECT_EQ(topFaces, modelTopFaces);
}

TEST_F(LayerItemsTest, EveryLabelReadsBackWithItsNameAndColour) {
    CGenerateOCC generator(m_design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    generator.ShapeTool()->UpdateAssemblies();
    const auto expected = NamedColours(generator.GetDocument());
    ASSERT_GT(expected.size(), 10u);
    // One colour on every label, pads and areas with holes (booleans'
    // results) among them; the empty text has no face to colour.
    for (const auto& [name, colours] : expected) EXPECT_EQ(colours.size(), name == "text3" ? 0u : 1u) << name;
    // Chunks of three split the labels and their parts every way; one
    // chunk holds them all.
    for (const int chunk : {1, 3, CSTEPDocumentWriter::kColourChunk}) {
        SCOPED_TRACE(chunk);
        CSTEPDocumentWriter writer(chunk);
        writer.SetNameMode(Standard_True);
        writer.SetColorMode(Standard_True);
        ASSERT_TRUE(writer.TransferDocument(generator.GetDocument()));
        const std::string path = m_folder / ("chunks" + std::to_string(chunk) + ".stp");
        ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
        const Handle(TDocStd_Document) back = ReadSTEPDocument(path);
        ASSERT_FALSE(back.IsNull());
        EXPECT_EQ(NamedColours(back), expected);
    }
}

TEST_F(LayerItemsTest, EveryLabelReadsBackWithTheSameFaces) {
    // The drill holes make the board's solid curved.
    StoreOption("OutputDrillHoles", true);
    CGenerateOCC generator(m_design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    const std::string path = m_folder / "same_faces.stp";
    const int setting = Interface_Static::IVal("write.surfacecurve.mode");
    ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
    EXPECT_EQ(Interface_Static::IVal("write.surfacecurve.mode"), setting);
    const Handle(TDocStd_Document) back = ReadSTEPDocument(path);
    ASSERT_FALSE(back.IsNull());
    const auto model = NamedFacts(generator.GetDocument());
    const auto read = NamedFacts(back);
    ASSERT_EQ(read.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(model[i].first);
        const LabelFacts &m = model[i].second, &r = read[i].second;
        EXPECT_EQ(read[i].first, model[i].first);
        EXPECT_EQ(r.faces, m.faces);
        EXPECT_EQ(r.solids, m.solids);
        EXPECT_NEAR(r.area, m.area, 1e-6 * (1 + m.area));
        EXPECT_NEAR(r.volume, m.volume, 1e-6 * (1 + m.volume));
        EXPECT_NEAR(r.zmin, m.zmin, 1e-6);
        EXPECT_NEAR(r.zmax, m.zmax, 1e-6);
    }
    // The flat items' edges went out without their curves in the faces'
    // planes; the board's round holes kept theirs.
    const std::string text = ScratchFolder::ReadFile(path);
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_GT(count("= PCURVE("), 0);
    EXPECT_LT(count("= PCURVE("), count("= EDGE_CURVE(") / 2);
}

TEST_F(LayerItemsTest, TwoExportsOfTheSameBoardAreTheSameFile) {
    // Dozens of coloured labels: the colour presentations used to come out
    // in the order of the shapes' addresses.
    std::string files[2];
    for (int run = 0; run < 2; ++run) {
        CGenerateOCC generator(m_design.get());
        ASSERT_EQ(Generate(generator), IDOK);
        const std::string path = m_folder / ("same" + std::to_string(run) + ".stp");
        ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
        files[run] = ComparableStepText(path);
    }
    ASSERT_GT(std::count_if(files[0].begin(), files[0].end(), [](char c) { return c == '\n'; }), 1000);
    EXPECT_GT(files[0].find("MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION"), files[0].find("PRODUCT('text"));
    EXPECT_TRUE(files[0] == files[1]);
}

TEST_F(LayerItemsTest, OptionsLeaveOutTheirItems) {
    const struct {
        const char* name;
        const char* option;
        std::vector<const char*> gone;
    } cases[] = {
        {"pads", "OutputPads", {"Pad Top", "Pad Bottom"}},
        {"vias", "OutputVias", {"Via GND Top", "Via GND Bottom"}},
        {"tracks", "OutputTracks", {"Track GND Top", "Track GND Bottom"}},
        {"copper", "OutputCopper", {"Copper Top", "Copper Inner"}},
        {"documentation shapes", "OutputDocShapes", {"Shape Silk Top"}},
        {"text", "OutputText", {"text1", "text2", "text3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOption(c.option, false);
        StoreOption("OutputDrillHoles", true);
        CGenerateOCC generator(m_design.get());
        const auto labels = Run(generator);
        for (const char* name : c.gone) EXPECT_EQ(labels.count(name), 0u) << name;
        EXPECT_EQ(labels.count("Shape Silk Top") + labels.count("Pad Top") + labels.count("Track GND Top") > 0, true);
        StoreOption(c.option, true);
        if (std::string(c.option) != "OutputPads") continue;
        // The pads' holes are still cut in the board.
        const LabelFacts board = FactsOfLabel(generator.Labels().Value(1));
        const double plain = 50 * 30 * Level(kLayerThickness);
        EXPECT_LT(board.volume, plain - kPi * 0.4 * 0.4 * Level(kLayerThickness) * 0.99);
    }
}

TEST_F(LayerItemsTest, PadRingsWhereverTheHoleLies) {
    // A 1.6 mm pad with a 0.8 mm hole, the pad moved off the hole: a ring
    // with the hole inside, then a hole that breaks through the rim.
    const double big = 0.8, small = 0.4;
    const auto lens = [&](double d) { // the overlap of the hole and the pad
        const double a = small * small * std::acos((d * d + small * small - big * big) / (2 * d * small)) +
                         big * big * std::acos((d * d + big * big - small * small) / (2 * d * big));
        return a - 0.5 * std::sqrt((-d + small + big) * (d + small - big) * (d - small + big) * (d + small + big));
    };
    const struct {
        const char* name;
        int offset;  // design units
        double area; // mm2
    } cases[] = {
        {"centred", 0, kPi * (big * big - small * small)},
        {"off centre, inside", 30000, kPi * (big * big - small * small)},
        {"through the rim", 60000, kPi * big * big - lens(0.6)},
    };
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 10 * kMm));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        b.root["pads"].push_back({{"at", DesignBuilder::Json::array({int(2 + 5 * i) * kMm, 5 * kMm})},
                                  {"kind", 1},
                                  {"size", DesignBuilder::Json::array({160000, 160000})},
                                  {"offset", DesignBuilder::Json::array({cases[i].offset, 0})},
                                  {"drill", 80000}});
    const auto design = b.Build();
    CGenerateOCC generator(design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    // The board, then the pads on the top and on the bottom layer.
    ASSERT_EQ(generator.Labels().Length(), 1 + 2 * int(std::size(cases)));
    for (int side = 0; side < 2; ++side)
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + (side ? " bottom" : " top"));
            const TDF_Label label = generator.Labels().Value(2 + side * int(std::size(cases)) + int(i));
            const LabelFacts facts = FactsOfLabel(label);
            EXPECT_EQ(facts.faces, 1);
            EXPECT_NEAR(facts.area, cases[i].area, cases[i].area * 2e-3);
            EXPECT_TRUE(BRepCheck_Analyzer(XCAFDoc_ShapeTool::GetShape(label)).IsValid());
        }
}

TEST_F(LayerItemsTest, SolidWorksMakesThinSolidsAndNoText) {
    StoreOption("SolidWorks", true);
    CGenerateOCC generator(m_design.get());
    const auto labels = Run(generator);
    EXPECT_EQ(labels.count("text1"), 0u);
    EXPECT_EQ(generator.GetTextName(), CString("text1"));
    const LabelFacts& pad = labels.find("Pad Top")->second;
    EXPECT_EQ(pad.solids, 1);
    EXPECT_NEAR(pad.volume, kPi * (0.8 * 0.8 - 0.4 * 0.4) * 0.001, 1e-6);
    EXPECT_NEAR(pad.zmin, Level(100), 1e-9);
    EXPECT_NEAR(pad.zmax, Level(100) + 0.001, 1e-9);
    const LabelFacts& track = labels.find("Track GND Bottom")->second;
    EXPECT_EQ(track.solids, 1);
    EXPECT_NEAR(track.zmin, Level(-kLayerThickness - 100), 1e-9);
}

TEST_F(LayerItemsTest, UnderlineOfBarWidthFive) {
    using Json = DesignBuilder::Json;
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 10 * kMm, 10 * kMm));
    b.root["otherLayers"] = Json::array({{{"name", "Silk Top"}, {"type", "Silk Screen"}, {"side", 0}}});
    // Hershey I: one stem, 8 units wide; a unit is 1000 at height 21000.
    b.root["texts"] = Json::array({{{"text", "I"}, {"at", Json::array({kMm, kMm})}, {"layer", "Silk Top"},
                                    {"height", 21000}, {"width", 5}, {"underline", true}}});
    auto design = b.Build();
    CGenerateOCC generator(design.get());
    const auto labels = Run(generator);
    ASSERT_EQ(labels.count("text1"), 1u);
    const TopoDS_Shape text = XCAFDoc_ShapeTool::GetShape(generator.Labels().Value(generator.Labels().Length()));
    // The stem and the bar: 4 high, from x + 2 to x + 8000 - 3.
    int bars = 0;
    for (TopExp_Explorer e(text, TopAbs_FACE); e.More(); e.Next()) {
        Bnd_Box box;
        BRepBndLib::AddOptimal(e.Current(), box, Standard_False, Standard_False);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        if (y1 - y0 > Level(10)) continue;
        ++bars;
        EXPECT_NEAR(y1 - y0, Level(4), 1e-9);
        EXPECT_NEAR(x0, Level(kMm + 2), 1e-9);
        EXPECT_NEAR(x1, Level(kMm + 8000 - 3), 1e-9);
        EXPECT_NEAR((y0 + y1) / 2, Level(kMm - 21000 / 5), 1e-9);
    }
    EXPECT_EQ(bars, 1);
}

TEST_F(LayerItemsTest, RerunAfterAFailureKeepsTheText) {
    CGenerateOCC generator(m_design.get());
    const int users = CShapeInfo::m_RefCount;
    // A failure while a stroke text's run is being united.
    generator.SetLayerItemHook([&](const CPPRItem& item) {
        if (item.GetKind() == CPPRItem::kText && generator.IsFuseMode()) throw std::runtime_error("injected");
    });
    EXPECT_THROW(generator.DoModal(100), std::runtime_error);
    EXPECT_EQ(CShapeInfo::m_RefCount, users);
    EXPECT_FALSE(generator.IsFuseMode());

    generator.SetLayerItemHook(nullptr);
    const auto labels = Run(generator);
    // The failed text made no label; the L of the second run is whole.
    ASSERT_EQ(labels.count("text1"), 1u);
    EXPECT_EQ(labels.find("text1")->second.faces, 1);
    EXPECT_EQ(generator.GetTextName(), CString("text4"));
    EXPECT_EQ(CShapeInfo::m_RefCount, users);
}

} // namespace

namespace {

// A real board held in a host file: its copper and silk screens, text
// included, at the levels of their sides.
TEST_F(LayerItemsTest, RealBoardShowsCopperAndSilkScreen) {
    StoreOption("OutputDrillHoles", true);
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(PcbDesignForm::ReadFile(std::string(TOVEBRAND_MODEL_DATA) + "/ecc83_layers.json", design, error)) << error;
    CGenerateOCC generator(&design);
    const auto labels = Run(generator);
    const double top = Level(100), bottom = Level(-kLayerThickness - 100);
    std::map<std::string, int> byLayer;
    int texts = 0, textFaces = 0;
    for (const auto& [name, f] : labels) {
        if (name.rfind("text", 0) == 0) {
            ++texts;
            textFaces += f.faces;
            EXPECT_NEAR(f.zmin, top, 1e-9) << name;
            continue;
        }
        if (f.solids) continue; // the board
        const std::string layer = name.substr(name.rfind(' ') + 1);
        ++byLayer[layer];
        const double level = layer == "bottom_cu" || name.find("Silk Bottom") != std::string::npos ? bottom : top;
        EXPECT_NEAR(f.zmin, level, 1e-9) << name;
        EXPECT_NEAR(f.zmax, level, 1e-9) << name;
    }
    // Every reference and free text of the silk screen, with faces.
    EXPECT_EQ(texts, 15);
    EXPECT_GT(textFaces, 15);
    EXPECT_GT(byLayer["bottom_cu"], 59);
    EXPECT_GT(byLayer["Top"], 100); // "Silk Top"
}

} // namespace
