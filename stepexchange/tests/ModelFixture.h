/*
 * Shared ground for tests that turn a board into a 3D model and measure the result. A test
 * describes a board by chaining DesignBuilder calls, which gather JSON in one tree, and Build
 * passes that tree through the host form's parser and reader to get a CPcbDesign. ModelFixture
 * stores the export options in the "STEP" settings section and runs a CGenerateOCC over the
 * design. Files written from the model come back through ReadSTEP or ReadIGES as one shape, which
 * FactsOf reduces to numbers, or through ComparableStepText as text fit for an equality check.
 */
#pragma once

#include "stepexchange/model/CGenerateOCC.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <IGESControl_Reader.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// Database units per millimetre.
constexpr double kUnitsPerMm = 100000.0;
constexpr double kPi = 3.14159265358979323846;
// The integer twin of kUnitsPerMm, for coordinates that go into the JSON as ints; the two must
// agree. An int product overflows beyond 21474 mm.
constexpr int kMm = 100000;

// A PCB design in the JSON host form, built up by the tests: two copper
// layers "Top" and "Bottom" and whatever the test adds.
struct DesignBuilder {
    using Json = CHostJsonDocument::Json;
    Json root{{"layers", Json::array({{{"name", "Top"}}, {{"name", "Bottom"}}})}};

    // Four corners in turn, the first not repeated at the end. With x0 < x1 and y0 < y1 they run
    // counter-clockwise.
    static Json Rect(int x0, int y0, int x1, int y1) {
        return Json{{"points", Json::array({Json::array({x0, y0}), Json::array({x1, y0}), Json::array({x1, y1}),
                                            Json::array({x0, y1})})}};
    }
    static Json Circle(int cx, int cy, int r) {
        // Two points at the ends of the horizontal diameter, with one sweep entry for each: centre
        // (10, 10) and radius 5 give (15, 10) and (5, 10).
        return Json{{"points", Json::array({Json::array({cx + r, cy}), Json::array({cx - r, cy})})},
                    {"sweeps", Json::array({18000000, 18000000})}};
    }
    DesignBuilder& Board(Json outline, Json span = Json()) {
        Json entry{{"outline", std::move(outline)}};
        // A null span leaves the key out altogether instead of writing a null into the entry.
        if (!span.is_null()) entry["span"] = std::move(span);
        // The first push_back turns the missing entry into an array, so repeated calls add boards.
        root["boards"].push_back(std::move(entry));
        return *this;
    }
    DesignBuilder& Hole(int x, int y, int drill) {
        root["mountingHoles"].push_back({{"at", Json::array({x, y})}, {"drill", drill}});
        return *this;
    }
    DesignBuilder& SlotHole(int x, int y, int width, int length, bool turned) {
        // Goes into the same array as Hole, with a "slot" object where a round hole has "drill".
        root["mountingHoles"].push_back(
            {{"at", Json::array({x, y})}, {"slot", {{"width", width}, {"length", length}, {"turned", turned}}}});
        return *this;
    }
    DesignBuilder& Pad(int x, int y, int size, int drill) {
        root["pads"].push_back({{"at", Json::array({x, y})}, {"kind", 1}, {"size", Json::array({size, size})},
                                {"drill", drill}});
        return *this;
    }
    DesignBuilder& Via(int x, int y, int size, int drill) {
        // A nets list that is already there is kept as it stands, though the via names GND in
        // either case.
        if (!root.contains("nets")) root["nets"] = Json::array({{{"name", "GND"}}});
        root["vias"].push_back({{"at", Json::array({x, y})}, {"size", size}, {"drill", drill}, {"net", "GND"}});
        return *this;
    }
    DesignBuilder& Area(Json outline, Json span = Json()) {
        Json entry{{"outline", std::move(outline)}};
        if (!span.is_null()) entry["span"] = std::move(span);
        root["areas"].push_back(std::move(entry));
        return *this;
    }
    // Top, a core and Bottom, with an inner layer pair when inner is set.
    DesignBuilder& Stack(int copper, int core, bool inner = false) {
        if (inner) {
            // Replaces the whole layer list, so layers a test put there before this call are lost.
            // With copper 3500 and core 76500 the five sheets add up to 3 * 3500 + 2 * 76500 =
            // 163500 units; the plain stack below gives 83500.
            root["layers"] = Json::array({{{"name", "Top"}}, {{"name", "Inner"}}, {{"name", "Bottom"}}});
            root["stack"] = Json::array({{{"layer", "Top"}, {"thickness", copper}},
                                         {{"name", "Prepreg"}, {"thickness", core}},
                                         {{"layer", "Inner"}, {"thickness", copper}},
                                         {{"name", "Core"}, {"thickness", core}},
                                         {{"layer", "Bottom"}, {"thickness", copper}}});
        } else {
            root["stack"] = Json::array({{{"layer", "Top"}, {"thickness", copper}},
                                         {{"name", "Core"}, {"thickness", core}},
                                         {{"layer", "Bottom"}, {"thickness", copper}}});
        }
        return *this;
    }

    // Leaves root untouched, so one builder can build several designs. A parse or read error fails
    // the test but does not stop it: the caller still gets a design object, never null.
    std::unique_ptr<CPcbDesign> Build(const std::string& path = "") const {
        auto design = std::make_unique<CPcbDesign>();
        CHostJsonDocument document;
        std::string error;
        EXPECT_TRUE(document.Parse(root.dump(), "design.json", error)) << error;
        EXPECT_TRUE(PcbDesignForm::Read(document, *design, error)) << error;
        if (!path.empty()) design->SetPathName(CString(path.c_str()));
        return design;
    }
};

// The numbers of a solid read back: volume (mm3), faces, solids and box.
struct SolidFacts {
    double volume = 0;
    int faces = 0;
    int solids = 0;
    bool valid = false;
    // Lower x, y, z, then upper x, y, z, in mm; all zero when the shape is null or its box is
    // void.
    double box[6] = {0, 0, 0, 0, 0, 0};
};

inline SolidFacts FactsOf(const TopoDS_Shape& shape) {
    SolidFacts facts;
    if (shape.IsNull()) return facts;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    facts.volume = props.Mass();
    // The explorer visits occurrences, so a face shared by two solids counts twice.
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) ++facts.faces;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) ++facts.solids;
    facts.valid = BRepCheck_Analyzer(shape).IsValid() == Standard_True;
    Bnd_Box box;
    // The two flags ignore any triangulation and the shape tolerances, so the box fits the
    // geometry closely enough for tight comparisons.
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    // Get throws on a void box.
    if (!box.IsVoid()) box.Get(facts.box[0], facts.box[1], facts.box[2], facts.box[3], facts.box[4], facts.box[5]);
    return facts;
}

inline TopoDS_Shape ReadSTEP(const std::string& path) {
    STEPControl_Reader reader;
    // A file that can't be read gives a null shape, which FactsOf turns into zeros and valid =
    // false.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
    reader.TransferRoots();
    return reader.OneShape();
}

inline TopoDS_Shape ReadIGES(const std::string& path) {
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
    reader.TransferRoots();
    return reader.OneShape();
}

// A written STEP file's text for comparing two writes, its records joined
// into one line each (the writer breaks lines by length): the header's time
// stamp (the FILE_NAME record) is taken out, and so are the ids of assembly
// occurrences, which the kernel numbers on through the process (two
// processes write the same numbers).
inline std::string ComparableStepText(const std::string& path) {
    const std::string written = ScratchFolder::ReadFile(path);
    std::string text;
    text.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\n') {
            text += written[i];
            continue;
        }
        while (i + 1 < written.size() && written[i + 1] == ' ') ++i;
        // A line break survives only after a semicolon; elsewhere it goes, along with the indent
        // that follows. "#1=A(1,", a break and "  2);" become "#1=A(1,2);".
        if (!text.empty() && text.back() == ';') text += '\n';
    }
    const std::size_t stamp = text.find("FILE_NAME(");
    // Works only on joined text, as the record may span several lines in the file. The semicolon
    // itself stays.
    if (stamp != std::string::npos) text.erase(stamp, text.find(';', stamp) - stamp);
    for (std::size_t at = text.find("NEXT_ASSEMBLY_USAGE_OCCURRENCE('"); at != std::string::npos;
         at = text.find("NEXT_ASSEMBLY_USAGE_OCCURRENCE('", at + 1)) {
        // 32 is the length of the search text, so from points just past the opening quote. Only
        // the id goes: ('12','x' becomes ('','x'.
        const std::size_t from = at + 32;
        text.erase(from, text.find('\'', from) - from);
    }
    return text;
}

// Every test starts from an empty "STEP" settings section and a scratch
// folder of its own.
class ModelFixture : public ::testing::Test {
protected:
    // A derived SetUp has to call this before it stores its own options, or they are deleted
    // again. Clearing in TearDown as well keeps a test's options from outliving it.
    void SetUp() override { CAppRegistry("STEP").DeleteKey(); }
    void TearDown() override { CAppRegistry("STEP").DeleteKey(); }

    // In database units: 160000 is 1.6 mm.
    static void StoreThickness(int thickness) { CAppRegistry("STEP").SetValue("BoardThickness", thickness); }
    static void StoreOption(const char* name, bool on) { CAppRegistry("STEP").SetValue(name, on ? 1 : 0); }

    // Runs the generator over the design (its result code).
    static int Generate(CGenerateOCC& generator) { return generator.DoModal(100); }

    ScratchFolder m_folder;
};
