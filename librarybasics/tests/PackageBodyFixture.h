#pragma once

#include "LibraryFixture.h"

#include "librarybasics/packages/CCompPackageDef.h"
#include "librarybasics/packages/CPackageBuilder.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/FootprintDesign.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

// Millimetres as database units, rounded to the nearest unit.
inline int Mm(double mm) {
    return static_cast<int>(std::lround(mm * 100000.0));
}

// A footprint drawn in code: pads at their drill positions, drawing shapes,
// areas and holes, in the order the calls make them.
class FootprintSketch {
public:
    FootprintSketch(CDesign& design, const char* name, int symbolType = 0)
        : m_design(design), m_symbol(design.NewSymbol(name, symbolType)) {}

    // A round pad of a diameter with a drill (0: a surface pad).
    FootprintSketch& Pad(const char* name, double x, double y, double diameter, double drill) {
        return AddPad(name, x, y, kCircle, diameter, diameter, drill);
    }
    // A rectangular surface pad, width along x and height along y.
    FootprintSketch& Smd(const char* name, double x, double y, double width, double height) {
        return AddPad(name, x, y, kRectangle, height, width, 0);
    }
    // A closed drawing rectangle; on a layer of a class when one is named.
    FootprintSketch& Rect(double x1, double y1, double x2, double y2, CLayer* layer = nullptr) {
        return Shape(CShape(CBox(Mm(x1), Mm(y1), Mm(x2), Mm(y2))), layer);
    }
    FootprintSketch& Circle(double x, double y, double radius, CLayer* layer = nullptr) {
        return Shape(CShape::Circle(CPoint(Mm(x), Mm(y)), Mm(radius)), layer);
    }
    FootprintSketch& Shape(const CShape& outline, CLayer* layer = nullptr) {
        auto shape = std::make_unique<CDocShape>();
        static_cast<CShape&>(*shape) = outline;
        shape->layer = layer;
        m_symbol->DocShapes().push_back(std::move(shape));
        return *this;
    }
    // An area with property flags and height texts ("" for none).
    FootprintSketch& Area(double x1, double y1, double x2, double y2, unsigned flags, const char* height = "",
                          const char* base = "") {
        CArea* area = m_symbol->AddArea();
        area->SetPropertyFlags(flags);
        area->Shape() = CBoundaryShape(CShape(CBox(Mm(x1), Mm(y1), Mm(x2), Mm(y2))));
        if (*height) area->SetAttribute("Height", DesignAttributeId::kHeight, height);
        if (*base) area->SetAttribute("Base Height", DesignAttributeId::kBaseHeight, base);
        return *this;
    }
    FootprintSketch& Hole(double x, double y, double drill) {
        CPadShapeGeometry g;
        g.kind = kCircle;
        g.first = g.second = Mm(drill);
        CMountingHole* hole = m_symbol->AddMountingHole();
        hole->SetStyle(FootprintDesign::PadStyle(m_design.PcbItems(), g, Mm(drill)));
        hole->SetPosition(CPoint(Mm(x), Mm(y)));
        hole->PlaceShape();
        return *this;
    }
    CSymbol* Symbol() const { return m_symbol; }

private:
    FootprintSketch& AddPad(const char* name, double x, double y, EPredefinedShape kind, double first, double second,
                            double drill) {
        CPadShapeGeometry g;
        g.kind = kind;
        g.first = Mm(first);
        g.second = Mm(second);
        CPad* pad = m_symbol->AddPad(CString(name));
        pad->SetStyle(FootprintDesign::PadStyle(m_design.PcbItems(), g, Mm(drill)));
        pad->SetPosition(CPoint(Mm(x), Mm(y)));
        pad->PlaceShape();
        return *this;
    }

    CDesign& m_design;
    CSymbol* m_symbol;
};

// Generated bodies over footprints drawn in code, in a design of their own
// with its own settings.
class PackageBodies : public LibraryFixture {
public:
    using Json = nlohmann::ordered_json;

    FootprintSketch Footprint(const char* name, int symbolType = 0) { return FootprintSketch(m_design, name, symbolType); }
    CComponent* Place(const char* name, const FootprintSketch& footprint) {
        CComponent* component = m_design.NewComponent(name);
        component->AddSymbolInstance(footprint.Symbol());
        return component;
    }
    CLayer* ClassLayer(const char* layer, const char* layerClass) {
        CPcbItems& items = m_design.PcbItems();
        CLayerClass* c = items.FindLayerClass(CString(layerClass));
        if (!c) c = items.AddLayerClass(CString(layerClass), 0);
        return items.AddLayer(CString(layer), c, 0, 5);
    }
    void Board(double x1, double y1, double x2, double y2) {
        auto board = std::make_unique<CBoardOutline>();
        static_cast<CShape&>(*board) = CShape(CBox(Mm(x1), Mm(y1), Mm(x2), Mm(y2)));
        m_design.PcbItems().Boards().push_back(std::move(board));
    }

    // The primitives as JSON, in order: type name, colour, material and the
    // numbers up to the last one that is not 0; a Shape's outline as its
    // points with their sweeps.
    static Json Primitives(const CCompPackageDef& def) {
        Json list = Json::array();
        POSITION pos = nullptr;
        for (const CCompDefPrim* p = def.FirstPrimitive(pos); p; p = def.NextPrimitive(pos)) {
            int last = CCompDefPrim::kNumbers;
            while (last > 0 && p->GetNumbers()[last - 1] == 0) --last;
            Json numbers = Json::array();
            for (int i = 0; i < last; ++i) numbers.push_back(p->GetNumbers()[i]);
            Json entry{{"type", p->GetTypeName().str()},
                       {"colour", {p->GetColour()[0], p->GetColour()[1], p->GetColour()[2]}},
                       {"material", p->GetMaterial()},
                       {"numbers", numbers}};
            if (p->GetType() == CCompDefPrim::eShape) {
                Json outline = Json::array();
                POSITION s = nullptr;
                for (const CSegment* seg = p->GetShape().FirstSegment(s); seg; seg = p->GetShape().NextSegment(s))
                    outline.push_back({seg->Start().x, seg->Start().y, seg->Sweep()});
                entry["outline"] = outline;
            }
            list.push_back(entry);
        }
        return list;
    }

    // Compares with the golden file of that name; with PACKAGE_GOLDEN_WRITE
    // set in the environment the file is written instead.
    static void ExpectGolden(const std::string& name, const Json& actual) {
        const std::string path = std::string(TEST_DATA_DIR) + "/packages/" + name + ".json";
        // One primitive a line, so that a change shows as the lines it changes.
        std::string text = "[\n";
        for (std::size_t i = 0; i < actual.size(); ++i) text += " " + actual[i].dump() + (i + 1 < actual.size() ? ",\n" : "\n");
        text += "]\n";
        if (std::getenv("PACKAGE_GOLDEN_WRITE")) {
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden file " << path;
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(expected.str(), text) << "golden file " << path;
    }

    CDesign m_design;
};
