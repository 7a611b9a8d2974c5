// Alphanumeric PCB pin names of parts mapped to the numeric pad names of
// their footprints, found in a footprint library of a scratch folder; part
// pin counts.

#include "ScmSheetFixture.h"

#include "platform/corlow/CPart.h"
#include "platform/corlow/Libraries.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"

namespace {

// Gives the reader a footprint library to search: a file in a scratch folder, a document template
// that supplies the extension, and registry values that name the folder. The tests then build
// parts in the design and look at the PCB pins after mapping.
class PadNames : public ScmSheet {
protected:
    void SetUp() override {
        ScmSheet::SetUp();
        // SOT23 names its pads by attribute; TO92 by the older attribute;
        // DIP8 names none.
        ScratchFolder::WriteFile(m_folder / "libs/footprints.psl", R"({"kind": "pcb-symbols", "items": [
            {"name": "SOT23", "pads": [{"name": "1", "attributes": {"BrenmoorPinName": "B"}},
                                       {"name": "2", "attributes": {"BrenmoorPinName": "E"}},
                                       {"name": "3", "attributes": {"BrenmoorPinName": "C"}}]},
            {"name": "TO92", "pads": [{"name": "1", "attributes": {"ProtelAlphaNumericFootprintPadName": "e"}},
                                      {"name": "2", "attributes": {"ProtelAlphaNumericFootprintPadName": "b"}},
                                      {"name": "3", "attributes": {"ProtelAlphaNumericFootprintPadName": "c"}}]},
            {"name": "DIP8", "pads": ["1", "2", "3", "4", "5", "6", "7", "8"]}]})");
        // The host's template gives PCB symbol libraries their extension.
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbSymbolLibrary), "\n\n\nPCB Symbol Libraries (*.psl)\n.psl");
        CAppRegistry registry("Libraries\\Directories");
        // Clearing the key first removes values left by an earlier run, so that Dir0 and Count are
        // the whole list of folders.
        registry.DeleteKey();
        registry.SetValue("Dir0", CString(m_folder / "libs"));
        registry.SetValue("Count", 1);
    }
    // The registry key and the templates are shared state that outlives the fixture object, so
    // both are cleared for the tests that follow.
    void TearDown() override {
        CAppRegistry("Libraries\\Directories").DeleteKey();
        CTypedDocTemplate::RemoveAll();
    }

    // Every pin starts with the same text for both of its names, so a changed PCB pin afterwards
    // is the work of the mapping. A gate is added only when gate pins are given.
    CPart* NewPart(const char* name, std::vector<const char*> footprints, std::vector<const char*> bodyPins,
                   std::vector<const char*> gatePins = {}) {
        CPart* part = m_design->NewPart(name);
        for (const char* footprint : footprints) part->AddFootprintName(footprint);
        CPartBody* body = part->AddBody();
        for (const char* pin : bodyPins) body->AddPin(CString(), pin, pin);
        if (!gatePins.empty()) {
            CGate* gate = body->AddGate("G");
            for (const char* pin : gatePins) gate->Pins().emplace_back(pin, pin);
        }
        return part;
    }
    // Lists the body's own pins first and then those of each gate, which is the order the expected
    // vectors follow.
    static std::vector<CString> PcbPins(const CPart* part) {
        std::vector<CString> pins;
        for (const auto& pin : part->GetBody()->Pins()) pins.push_back(pin->GetPcbPin());
        for (int g = 0; g < part->GetBody()->GetGateCount(); ++g)
            for (const CPartPin& pin : part->GetBody()->GetGate(g)->Pins()) pins.push_back(pin.GetPcbPin());
        return pins;
    }

    ScratchFolder m_folder;
};

// "c" finds pad 3 although the attribute says "C", so case is ignored. B gives 1 and E gives 2,
// while "4" is already numeric and stays, even though SOT23 has just three pads.
TEST_F(PadNames, MappedThroughTheFootprintsPadNameAttribute) {
    CPart* part = NewPart("BC547", {"SOT23"}, {"c", "B", "E", "4"});
    m_reader->MapPartPadNames(part);
    EXPECT_EQ(PcbPins(part), (std::vector<CString>{"3", "1", "2", "4"}));
    EXPECT_TRUE(m_reader->GetMessages().empty());
}

TEST_F(PadNames, ResolvedThroughASecondFootprint) {
    // DIP8 names no pads: "C" fails there and TO92 resolves it, which then
    // serves the following pins.
    CPart* part = NewPart("BC548", {"DIP8", "TO92"}, {"C", "B"}, {"E"});
    m_reader->MapPartPadNames(part);
    EXPECT_EQ(PcbPins(part), (std::vector<CString>{"3", "2", "1"}));
    // A single warning for three pins shows that the switch to TO92 lasts, through the gate's pin
    // as well. Starting over with DIP8 for each pin would repeat it.
    ASSERT_EQ(Warnings(21648).size(), 1u);
    EXPECT_EQ(Warnings(21648)[0].text, "Cannot find mapping in footprint DIP8 for alpha name \"C\"");
    ASSERT_EQ(Warnings(21663).size(), 1u);
    EXPECT_EQ(Warnings(21663)[0].text, "But the mapping has been resolved using footprint TO92");
}

// The numbers 1 and 2 are taken, so X, Y and Z get 3, 4 and 5. The 1 belongs to a gate pin that
// comes after X, which means used numbers must be gathered from the whole part before any are
// handed out.
TEST_F(PadNames, NumberedWhenNoFootprintMapsThemSkippingUsedNumbers) {
    CPart* part = NewPart("ODD", {"MISSING", "DIP8"}, {"X", "2", "Y"}, {"1", "Z"});
    m_reader->MapPartPadNames(part);
    EXPECT_EQ(PcbPins(part), (std::vector<CString>{"3", "2", "4", "1", "5"}));
    EXPECT_EQ(Warnings(21647).size(), 1u);
    // One message covers the part, although three of its pins were numbered.
    ASSERT_EQ(Warnings(21649).size(), 1u);
    EXPECT_NE(Warnings(21649)[0].text.Find("part ODD manually"), -1);
}

TEST_F(PadNames, NumericNamesNeedNoFootprint) {
    CPart* part = NewPart("R", {}, {"1", "2"});
    m_reader->MapPartPadNames(part);
    EXPECT_EQ(PcbPins(part), (std::vector<CString>{"1", "2"}));
    EXPECT_TRUE(m_reader->GetMessages().empty());
}

// A footprint that is found decides: DIP8 gives 8 pads although the part has two pins. Otherwise
// the highest numeric pin name counts, so "14" gives 14 and "A" or "x1" is passed over. With no
// numeric name the count is -1.
TEST_F(PadNames, PinCountsFromFootprintsOrPinNames) {
    const struct {
        const char* footprint;
        std::vector<const char*> pins;
        int count;
    } cases[] = {
        {"DIP8", {"1", "2"}, 8},
        {"NOWHERE", {"1", "2", "14", "A"}, 14},
        {"NOWHERE", {"A", "B"}, -1},
        {"", {"3", "x1"}, 3},
    };
    for (const auto& c : cases) {
        // An empty footprint entry in the table stands for a part without any footprint name, not
        // for one whose footprint name is empty.
        CPart* part = NewPart("P", c.footprint[0] ? std::vector<const char*>{c.footprint} : std::vector<const char*>{},
                              c.pins);
        m_reader->SetPartPinCount(part);
        EXPECT_EQ(part->GetPinCount(), c.count) << c.footprint;
    }
    // A footprint of the design itself counts its pads.
    CSymbol* own = m_design->NewSymbol("OWN3");
    for (int i = 0; i < 3; ++i) own->AddPad(nullptr, CPoint(i, 0), nullptr);
    // The part has no pins, so a count of 3 can come only from the pads of OWN3.
    CPart* part = NewPart("Q", {"OWN3"}, {});
    m_reader->SetPartPinCount(part);
    EXPECT_EQ(part->GetPinCount(), 3);
}

} // namespace
