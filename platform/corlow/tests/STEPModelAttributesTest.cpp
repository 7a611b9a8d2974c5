// The STEP model attributes of components and free symbol instances, and
// the keys of the PCB design form that carry them.

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/corlow/STEPModelAttributes.h"

#include <gtest/gtest.h>

namespace {

using ModelJson = CHostJsonDocument::Json;

// Follows one attribute through its levels, from the weakest to the strongest. A component's
// lookup takes its own value first, then that of its instance, its part and its footprint. A free
// instance has no component or part, so it asks itself and then the footprint.
TEST(STEPModelAttributes, ValuesAreInheritedInOrder) {
    CPcbDesign design;
    CSymbol* footprint = design.NewSymbol("SO8");
    CComponent* component = design.NewComponent("U1");
    CPart* part = design.NewPart("7400");
    component->SetPart(part);
    CSymbolInstance* instance = component->AddSymbolInstance(footprint);
    // Made by the design and not by the component, so values set on the component or its part must
    // not reach it, though both instances share the footprint.
    CSymbolInstance* free = design.NewSymbolInstance(footprint);
    CString value;
    // Without the design's name nothing counts.
    footprint->SetAttribute("STEP Model", 0, "symbol.stp");
    EXPECT_FALSE(GetInheritedAttributeValue(design, *component, STEPModelAttribute::kModel, value));

    // Ties the text "STEP Model" to the id that the lookup asks for. The footprint's value set
    // earlier now counts, without being set again.
    design.AddAttributeName("STEP Model", 0, STEPModelAttribute::kModel);
    // The steps build on each other: a value set in one round stays for the next, so their order
    // matters. The last two fields are the results expected for the component and for the free
    // instance after the new value is set.
    struct Step {
        const char* name;
        CDesignItem* item; // gets a value before the lookup; null: none
        const char* value;
        const char* component;
        const char* freeInstance;
    };
    const Step steps[] = {
        {"the footprint's", nullptr, "", "symbol.stp", "symbol.stp"},
        {"the part's over the footprint's", part, "part.stp", "part.stp", "symbol.stp"},
        {"the instance's over the part's", instance, "instance.stp", "instance.stp", "symbol.stp"},
        {"the component's own", component, "own.stp", "own.stp", "symbol.stp"},
        {"a free instance's own", free, "free.stp", "own.stp", "free.stp"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The first step sets nothing and shows the footprint's value alone. From then on each
        // value goes to a stronger level than the one before, until the last, which goes to the
        // free instance and must leave the component at "own.stp".
        if (s.item) s.item->SetAttribute("STEP Model", 0, s.value);
        ASSERT_TRUE(GetInheritedAttributeValue(design, *component, STEPModelAttribute::kModel, value));
        EXPECT_EQ(value.str(), s.component);
        ASSERT_TRUE(GetInheritedAttributeValue(design, *free, STEPModelAttribute::kModel, value));
        EXPECT_EQ(value.str(), s.freeInstance);
    }
    // An empty value is a value.
    component->SetAttribute("STEP Model", 0, "");
    ASSERT_TRUE(GetInheritedAttributeValue(design, *component, STEPModelAttribute::kModel, value));
    EXPECT_TRUE(value.IsEmpty());
}

// Keeps the parser's message if the text is not valid JSON, since Read is then skipped.
bool ReadModelBoard(const std::string& text, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Parse(text, "models.json", error) && PcbDesignForm::Read(document, design, error);
}

TEST(STEPModelAttributes, FormCarriesNamesAndEmbeddedLayers) {
    // Two of the listed names are known STEP attributes and "Colour" is not. The component is
    // placed on the middle layer, neither Top nor Bottom.
    const char* const board = R"({
 "layers": [{"name": "Top"}, {"name": "Inner"}, {"name": "Bottom"}],
 "footprints": [{"name": "FP"}],
 "components": [{"name": "U1", "footprint": "FP", "at": [0, 0], "layer": "Inner",
                 "attributes": {"STEP Model": "a.stp"}}],
 "attributeNames": ["STEP Model", "STEP Offsets", "Colour"]
})";
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(ReadModelBoard(board, design, error)) << error;
    const CAttributeName* model = design.FindAttributeName(STEPModelAttribute::kModel);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetName().str(), "STEP Model");
    EXPECT_NE(design.FindAttributeName(STEPModelAttribute::kOffsets), nullptr);
    // Known names are not added on their own: the text does not list one for rotations, so the
    // lookup by id finds nothing.
    EXPECT_EQ(design.FindAttributeName(STEPModelAttribute::kRotations), nullptr);
    // An unknown name is kept in the list with id 0, so it survives writing but cannot be found
    // through an id of its own.
    EXPECT_EQ(design.FindAttributeName("Colour")->id, 0);
    const CSymbolInstance* instance = design.FindComponent("U1")->FirstSymbolInstance();
    ASSERT_NE(instance->GetLayer(), nullptr);
    EXPECT_EQ(instance->GetLayer()->GetName().str(), "Inner");

    const ModelJson written = PcbDesignForm::Write(design);
    // The comparison of arrays includes their order, so names must be written in the order they
    // were read.
    EXPECT_EQ(written["attributeNames"], ModelJson::parse(board)["attributeNames"]);
    EXPECT_EQ(written["components"][0]["layer"], "Inner");
    CPcbDesign again;
    ASSERT_TRUE(ReadModelBoard(written.dump(), again, error)) << error;
    EXPECT_EQ(PcbDesignForm::Write(again), written);

    struct Bad {
        const char* name;
        const char* text;
        const char* message;
    };
    // "A" and "a" count as the same name, so case does not make an attribute name unique. For the
    // unknown layer just the file and line are fixed, and the reason is left open.
    const Bad bad[] = {
        {"a name twice", R"({"layers": [{"name": "Top"}], "attributeNames": ["A", "a"]})", "models.json:1: an attribute name stands in the list once"},
        {"an empty name", R"({"layers": [{"name": "Top"}], "attributeNames": [""]})", "models.json:1: an attribute name must be a text"},
        {"an unknown layer", R"({"layers": [{"name": "Top"}], "footprints": [{"name": "FP"}], "components": [{"name": "U1", "footprint": "FP", "layer": "X"}]})",
         "models.json:1: "},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // A new design for each text keeps names and layers of one refused board out of the next.
        CPcbDesign refused;
        EXPECT_FALSE(ReadModelBoard(b.text, refused, error));
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
}

} // namespace
