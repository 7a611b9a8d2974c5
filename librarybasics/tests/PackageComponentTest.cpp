// The package library and the components of a design: a component's
// definition, its heights and the conversion of height texts.

#include "PackageLibraryFixture.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"

namespace {

// A board design with a height and a package attribute, and components made
// on footprints by name.
class PackageComponents : public PackageLibrary {
protected:
    void SetUp() override {
        PackageLibrary::SetUp();
        m_design.AddAttributeName("Body Height", 0, DesignAttributeId::kHeight);
        m_design.AddAttributeName("Package", 0, DesignAttributeId::kPackageName);
    }
    // footprint null: a component without a symbol instance.
    CComponent* Component(const char* name, const char* footprint, const char* package = "",
                          const char* height = "") {
        CComponent* component = m_design.NewComponent(name);
        if (footprint) component->AddSymbolInstance(m_design.NewSymbol(footprint));
        if (*package) component->SetAttribute("Package", DesignAttributeId::kPackageName, package);
        if (*height) component->SetAttribute("Body Height", DesignAttributeId::kHeight, height);
        return component;
    }
    // An area of the component's first symbol instance with a height text.
    void Area(CComponent* component, const char* height) {
        component->FirstSymbolInstance()->AddArea()->SetAttribute("Height", DesignAttributeId::kHeight, height);
    }
    void LoadLibraries() {
        Library("libs/a.pkg", "NAME=DIP*\r\nSTYLE=DIL\r\nNAME=*\r\nSTYLE=Box\r\nSTANDOFF=0.5\r\n"
                              "NAME=R0805\r\nSTEM=R\r\nSTANDOFF=1\r\n");
        Library("libs/b.pkg", "NAME=DIP8\r\nSTYLE=DIL\r\nHEIGHT=3\r\n");
        StoreFolders("Libraries\\Directories", {Path("libs")});
        ASSERT_TRUE(m_library.Load(&m_design));
    }

    CDesign m_design;
    CCompPackageLibrary m_library;
};

TEST_F(PackageComponents, EveryComponentGetsABoundDefinition) {
    LoadLibraries();
    EXPECT_EQ(m_library.GetHeightAttributeName(), "Body Height");
    struct Case {
        const char* name;
        const char* component;
        const char* footprint;
        const char* package;
        const char* height;
        const char* source; // the definition the result was bound from
        int resultHeight;
        int maxHeight;
    };
    const Case cases[] = {
        {"exact pass first", "U1", "DIP8", "", "", "DIP8", 300000, 300000},
        {"pattern", "U2", "DIP14", "", "", "DIP*", 200000, 200000},
        {"default", "U3", "SO8", "", "", "*", 200000, 250000},
        {"package attribute over the footprint", "U4", "SO8", "DIP8", "", "DIP8", 300000, 300000},
        {"package attribute as a pattern", "U5", "SO8", "DIP16", "", "DIP*", 200000, 200000},
        {"empty package attribute", "U6", "DIP8", "", "", "DIP8", 300000, 300000},
        {"stem fits", "R3", "R0805", "", "", "R0805", 200000, 300000},
        {"stem skipped, then ignored", "C1", "R0805", "", "", "R0805", 200000, 300000},
        {"height attribute less the standoff", "R1", "R0805", "", "5mm", "R0805", 400000, 500000},
        {"height attribute in another unit", "R2", "R0805", "", " 200 MIL ", "R0805", 408000, 508000},
        {"height attribute on the default", "U7", "SO8", "", "5", "*", 450000, 500000},
        {"unreadable height: any height", "U8", "DIP8", "", "tall", "DIP8", 300000, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComponent* component = Component(c.component, c.footprint, c.package, c.height);
        CCompPackageDef* def = m_library.GetPackageDef(component);
        ASSERT_NE(def, nullptr);
        ASSERT_NE(def->GetSourceDef(), nullptr);
        EXPECT_EQ(def->GetSourceDef()->GetName().str(), c.source);
        EXPECT_EQ(def->GetName().str(), "");
        EXPECT_FALSE(def->IsRule());
        EXPECT_EQ(def->GetHeight(), c.resultHeight);
        EXPECT_EQ(def->GetMaxHeight(), c.maxHeight);
        // Applied to the component, the default's copy as well.
        EXPECT_EQ(def->GetFootprintName().str(), c.footprint);
    }
}

TEST_F(PackageComponents, ComponentsWithoutAFootprintOrADefinition) {
    EXPECT_EQ(m_library.GetPackageDef(nullptr), nullptr);

    // No library: a definition of its own, bound to the footprint.
    CCompPackageDef* def = m_library.GetPackageDef(Component("U1", "SO8"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetSourceDef(), nullptr);
    EXPECT_EQ(def->GetFootprintName().str(), "SO8");

    // No symbol instance: an empty definition, even with a package that
    // names one.
    LoadLibraries();
    def = m_library.GetPackageDef(Component("U2", nullptr, "DIP8", "4mm"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetSourceDef(), nullptr);
    EXPECT_EQ(def->GetPrimitiveCount(), 0);
    EXPECT_EQ(def->GetFootprintName().str(), "");
    EXPECT_EQ(def->GetHeight(), 400000);
    POSITION pos = nullptr;
    bool listed = false;
    for (CCompPackageDef* d = m_library.FirstPackage(pos); d; d = m_library.NextPackage(pos)) listed |= d == def;
    EXPECT_TRUE(listed); // freed with the library
}

TEST_F(PackageComponents, AnUnboundDefinitionIsAppliedItself) {
    ASSERT_TRUE(m_library.Load(&m_design)); // no libraries; the height attribute
    auto* own = new CCompPackageDef("QFP44"); // not from a file: no rule
    m_library.Add(own);
    int before = m_library.GetDefinitions().GetCount();
    EXPECT_EQ(m_library.GetPackageDef(Component("U1", "QFP44")), own);
    EXPECT_EQ(own->GetFootprintName().str(), "QFP44");
    EXPECT_EQ(m_library.GetDefinitions().GetCount(), before);
    // A height binds a copy; without a load naming the height attribute
    // there is none.
    CCompPackageLibrary unloaded;
    auto* other = new CCompPackageDef("QFP44");
    unloaded.Add(other);
    EXPECT_EQ(unloaded.GetPackageDef(Component("U3", "QFP44", "", "1mm")), other);
    CCompPackageDef* copy = m_library.GetPackageDef(Component("U2", "QFP44", "", "1mm"));
    EXPECT_NE(copy, own);
    EXPECT_EQ(copy->GetSourceDef(), own);
    EXPECT_EQ(m_library.GetDefinitions().GetCount(), before + 1);
}

TEST_F(PackageComponents, ApplyBindsOnce) {
    CCompPackageDef def("ANY");
    def.Apply(nullptr);
    def.Apply(Component("U1", nullptr));
    EXPECT_EQ(def.GetFootprintName().str(), "");
    def.Apply(Component("U2", "SO8"));
    EXPECT_EQ(def.GetFootprintName().str(), "SO8");
    // Without a body it is bound again.
    def.Apply(Component("U3", "SO14"));
    EXPECT_EQ(def.GetFootprintName().str(), "SO14");
    // With one it keeps its footprint, even for a component on another.
    def.SetStyle(CCompPackageDef::eUser);
    CCompDefPrim box;
    def.AddPrimitive(&box);
    def.Apply(Component("U4", "DIP8"));
    EXPECT_EQ(def.GetFootprintName().str(), "SO14");
    EXPECT_EQ(def.GetPrimitiveCount(), 1);
}

TEST_F(PackageComponents, DefinedHeights) {
    LoadLibraries();
    struct Case {
        const char* name;
        const char* attribute; // the component's height attribute
        std::vector<const char*> areas;
        bool placed;
        bool found;
        int height;
    };
    const Case cases[] = {
        {"none", "", {}, true, false, -7},
        {"areas: the largest", "", {"3mm", "4mm"}, true, true, 400000},
        {"attribute and a larger area", "2mm", {"3mm"}, true, true, 300000},
        {"attribute over the areas", "5mm", {"3mm"}, true, true, 500000},
        {"an area without a readable height", "", {"high"}, true, true, -1},
        {"unplaced instances do not count", "", {"3mm"}, false, false, -7},
        {"attribute with an unplaced instance", "2mm", {"3mm"}, false, true, 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComponent* component = Component("X1", "NOTHING", "", c.attribute);
        for (const char* area : c.areas) Area(component, area);
        component->FirstSymbolInstance()->SetPlaced(c.placed);
        int height = -7;
        EXPECT_EQ(m_library.FindDefinedHeight(component, height), c.found);
        EXPECT_EQ(height, c.height);
    }
    int height = -7;
    EXPECT_FALSE(m_library.FindDefinedHeight(nullptr, height));
    EXPECT_EQ(height, -7);
}

TEST_F(PackageComponents, ComponentHeights) {
    LoadLibraries();
    // Areas give it, although no package matches.
    CComponent* areas = Component("X1", "NOTHING");
    Area(areas, "3mm");
    Area(areas, "4mm");
    int before = m_library.GetDefinitions().GetCount();
    EXPECT_EQ(m_library.GetCompHeight(areas), 400000);
    EXPECT_EQ(m_library.GetDefinitions().GetCount(), before); // no definition asked for
    // Else the overall height of its definition: the default's standoff and
    // height.
    EXPECT_EQ(m_library.GetCompHeight(Component("X2", "NOTHING")), 250000);
    EXPECT_EQ(m_library.GetCompHeight(Component("U1", "DIP8")), 300000);
    EXPECT_EQ(m_library.GetCompHeight(nullptr), -1);
}

TEST_F(PackageComponents, DistancesAreConvertedOncePerLoad) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"5", 500000}, {" 5MM ", 500000}, {"0.1in", 254000}, {"", -1}, {"   ", -1}, {"abc", -1}, {"99999mm", -1},
    };
    LoadLibraries();
    for (const Case& c : cases) {
        CString text = c.text;
        EXPECT_EQ(m_library.ConvertDistance(text), c.value) << c.text;
        EXPECT_EQ(text, c.text); // the caller's text stays as it was
    }
    // The cache answers until the next load, which also takes the design's
    // new unit.
    m_design.SetUnits("mil", 1);
    CString five = "5";
    EXPECT_EQ(m_library.ConvertDistance(five), 500000);
    ASSERT_TRUE(m_library.Load(&m_design));
    EXPECT_EQ(m_library.ConvertDistance(five), 12700);
}

TEST_F(PackageComponents, TheHeightAttributeNameOutlivesDesignsWithoutOne) {
    CCompPackageLibrary library;
    EXPECT_TRUE(library.Load(nullptr));
    EXPECT_EQ(library.GetHeightAttributeName(), "");
    ASSERT_TRUE(library.Load(&m_design));
    EXPECT_EQ(library.GetHeightAttributeName(), "Body Height");
    CDesign plain;
    ASSERT_TRUE(library.Load(&plain));
    EXPECT_EQ(library.GetHeightAttributeName(), "Body Height");
    EXPECT_EQ(library.GetDesign(), &plain);
    // That design lacks the attribute name: a component's value of it gives
    // no height.
    CComponent component(&plain, "R1");
    component.AddSymbolInstance(plain.NewSymbol("R0805"));
    component.SetAttribute("Body Height", 0, "5mm");
    int height = -7;
    EXPECT_FALSE(library.FindDefinedHeight(&component, height));
}

} // namespace
