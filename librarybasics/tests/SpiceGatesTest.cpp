// The SPICE gate table: gate texts read into records and written
// back, and the records put on a component's symbol instances.

#include "librarybasics/libraries/CSpiceGates.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/mfc/CInvalidArgException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An op-amp pair drawn with OPAMP (or OPAMP_ALT) and a POWER gate.
class SpiceGates : public ::testing::Test {
protected:
    // The body has two gates drawn with OPAMP and one with POWER, and the first gate also takes
    // OPAMP_ALT. The part therefore uses three symbol names, and the table skips text for a name
    // outside these three.
    SpiceGates() : m_part("LM358") {
        CPartBody* body = m_part.AddBody();
        body->AddGate("OPAMP")->AddSymbol("OPAMP_ALT");
        body->AddGate("OPAMP");
        body->AddGate("POWER");
        m_gates.SetPart(&m_part);
    }

    // A plain copy of one table row. The defaulted comparison lets a whole table be checked
    // against an expected list in one step, field by field and in order.
    struct Record {
        std::string symbol;
        char device;
        std::string model, parameters, genericPart, pins;
        bool operator==(const Record&) const = default;
    };
    // The position names the current record, so the getters in the loop body use the same pos that
    // the walk moves on. The loop ends on a null pos and not on an empty name; NextGate sets pos
    // to null after the last record.
    std::vector<Record> Records() const {
        std::vector<Record> records;
        POSITION pos;
        for (CString name = m_gates.FirstGate(pos); pos; name = m_gates.NextGate(pos))
            records.push_back({name.str(), m_gates.GetDevice(pos), m_gates.GetModel(pos).str(),
                               m_gates.GetParameters(pos).str(), m_gates.GetGenericPart(pos).str(),
                               m_gates.GetPins(pos).str()});
        return records;
    }

    // Declared before m_gates, so it is built first and destroyed last. The table is given its
    // address by SetPart, and that address must stay good as long as the table is used.
    CPart m_part;
    CSpiceGates m_gates;
};

// The device of a record that has none. Passing it to SetDevice also clears a device set before.
constexpr char kNone = CSpiceGates::kNoDevice;

// A line that begins with a tab opens a record for the symbol it names, and the key lines below it
// fill that record until the next symbol line.
TEST_F(SpiceGates, ReadingTexts) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<Record> records;
    };
    // The last case follows from the line splitting: only the line feed ends a line, so the name
    // read is POWER with a carriage return on its end. The part uses no such symbol, so neither
    // the name nor the model below it makes a record.
    const Case cases[] = {
        {"all fields",
         "\tOPAMP\n<SPICE Device>X\n<SPICE Model>LM358\n<SPICE Parameters>A=1\n<SPICE Generic Part>opamp\n<SPICE Pins>1 2 3",
         {{"OPAMP", 'X', "LM358", "A=1", "opamp", "1 2 3"}}},
        {"keys without regard to case, values trimmed",
         "\tPOWER\n<spice model>  VREG \n<SPICE DEVICE>V",
         {{"POWER", 'V', "VREG", "", "", ""}}},
        {"a symbol the part does not use and its keys are passed over",
         "\tRESISTOR\n<SPICE Model>R1\n\tOPAMP_ALT\n<SPICE Model>M",
         {{"OPAMP_ALT", kNone, "M", "", "", ""}}},
        {"pins over three lines, ended by a key",
         "\tOPAMP\n<SPICE Pins>1 2\n3 4\n5 6\n<SPICE Model>M\nstray",
         {{"OPAMP", kNone, "M", "", "", "1 2\n3 4\n5 6"}}},
        {"an empty value changes nothing and ends the pin list",
         "\tOPAMP\n<SPICE Model>M\n<SPICE Model>   \n<SPICE Pins>1\n<SPICE Device>\n2",
         {{"OPAMP", kNone, "M", "", "", "1"}}},
        {"a two-letter device keeps its first letter", "\tOPAMP\n<SPICE Device>XU", {{"OPAMP", 'X', "", "", "", ""}}},
        {"unknown keys, lines without '>' and empty lines", "\n\tOPAMP\n\n<Other>x\n<SPICE Model\n",
         {{"OPAMP", kNone, "", "", "", ""}}},
        {"lines before a symbol", "<SPICE Model>M\nplain\n\tPOWER", {{"POWER", kNone, "", "", "", ""}}},
        {"carriage returns stay in the line", "\tPOWER\r\n<SPICE Model>M\r", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading adds to what the table holds, so without this each case would also see the
        // records of the cases before it.
        m_gates.DeleteAll();
        EXPECT_EQ(m_gates.CreateFromSpecification(c.text), static_cast<int>(c.records.size()));
        EXPECT_EQ(Records(), c.records);
    }
}

// The result is the size of the whole table after reading, not the number of records just added: 2
// after the first call, 4 after the second. Records for a symbol already in the table are not
// merged.
TEST_F(SpiceGates, ReadingTwiceDoublesTheRecords) {
    const char* text = "\tOPAMP\n<SPICE Model>M\n\tPOWER";
    EXPECT_EQ(m_gates.CreateFromSpecification(text), 2);
    EXPECT_EQ(m_gates.CreateFromSpecification(text), 4);
}

TEST_F(SpiceGates, WritingTexts) {
    POSITION opamp = m_gates.Add("OPAMP");
    m_gates.SetDevice(opamp, 'X');
    m_gates.SetModel(opamp, "LM358");
    m_gates.SetParameters(opamp, "A=1");
    m_gates.SetGenericPart(opamp, "opamp");
    // The line break is written out as it is, so the 3 stands on a line of its own. Reading takes
    // it back as a continuation of the pin list, which works because no key stands between the two
    // lines.
    m_gates.SetPins(opamp, "1 2\n3");
    m_gates.Add("POWER");
    m_gates.Add("RESISTOR"); // not used by the part: not written
    // Fields without a value produce no line, so POWER gives its name line alone. Lines are joined
    // by line feeds, with none after the last one.
    const std::string text = m_gates.GenerateSpecification().str();
    EXPECT_EQ(text,
              "\tOPAMP\n<SPICE Device>X\n<SPICE Model>LM358\n<SPICE Parameters>A=1\n<SPICE Generic Part>opamp\n"
              "<SPICE Pins>1 2\n3\n\tPOWER");
    // And back.
    CSpiceGates again;
    // The part must be set before reading, since symbols are checked against it while the text is
    // read.
    again.SetPart(&m_part);
    EXPECT_EQ(again.CreateFromSpecification(CString(text)), 2);
    EXPECT_EQ(again.GenerateSpecification().str(), text);
    CSpiceGates partless;
    partless.Add("OPAMP");
    EXPECT_TRUE(partless.GenerateSpecification().IsEmpty()) << "with no part set nothing is used";
}

TEST_F(SpiceGates, RecordsAreFoundDeletedAndGuarded) {
    POSITION first = m_gates.Add("OPAMP");
    m_gates.Add("Power");
    // Lookup ignores case, but the record keeps its name as it was added, which the walk below
    // shows by returning "Power".
    EXPECT_EQ(m_gates.FindSymbol("power"), m_gates.FindSymbol("POWER"));
    EXPECT_NE(m_gates.FindSymbol("POWER"), nullptr);
    EXPECT_EQ(m_gates.FindSymbol("NONE"), nullptr);
    m_gates.Delete(first);
    // Deleting a null position does nothing, unlike the getters and setters below, which throw on
    // one.
    m_gates.Delete(nullptr);
    POSITION pos;
    EXPECT_EQ(m_gates.FirstGate(pos).str(), "Power");
    EXPECT_TRUE(m_gates.NextGate(pos).IsEmpty());
    EXPECT_EQ(pos, nullptr);
    // The unary plus turns each captureless lambda into a plain function pointer. Each lambda has
    // a type of its own, and without a common type the list could not be deduced.
    for (auto access : {+[](CSpiceGates& g) { g.GetModel(nullptr); }, +[](CSpiceGates& g) { g.SetPins(nullptr, "1"); },
                        +[](CSpiceGates& g) { g.GetDevice(nullptr); }}) {
        try {
            access(m_gates);
            ADD_FAILURE() << "a null position must throw";
        } catch (CInvalidArgException* e) {
            // The exception is caught as a pointer in the MFC manner, so the handler has to
            // release it.
            e->Delete();
        }
    }
}

TEST_F(SpiceGates, ApplyingSetsChangesAndDeletesTheFiveAttributes) {
    CScmDesign design;
    CSymbol* opamp = design.NewSymbol("OPAMP");
    CSymbol* power = design.NewSymbol("POWER");
    CComponent* component = design.NewComponent("U1");
    CSymbolInstance* a = component->AddSymbolInstance(opamp);
    CSymbolInstance* b = component->AddSymbolInstance(power);
    // The old values set up three outcomes: OLD is replaced by the record's model, GONE is deleted
    // because the record has no parameters, and KEPT stays because its symbol has no record at
    // all.
    a->AddAttribute(DesignAttributeId::kSpiceModel, "OLD");
    a->AddAttribute(DesignAttributeId::kSpiceParameters, "GONE");
    b->AddAttribute(DesignAttributeId::kSpiceModel, "KEPT");
    m_gates.CreateFromSpecification("\tOPAMP\n<SPICE Device>X\n<SPICE Model>NEW\n<SPICE Pins>1 2");
    m_gates.ApplyAttribsToGates(component);
    m_gates.ApplyAttribsToGates(nullptr);
    // Gives a missing attribute a text of its own, so that a deleted attribute is not mistaken for
    // one with an empty value.
    auto value = [](const CSymbolInstance* instance, int id) {
        const CAttribute* attribute = instance->FindAttribute(id);
        return attribute ? attribute->GetValue().str() : std::string("(none)");
    };
    EXPECT_EQ(value(a, DesignAttributeId::kSpiceDevice), "X");
    EXPECT_EQ(value(a, DesignAttributeId::kSpiceModel), "NEW");
    EXPECT_EQ(value(a, DesignAttributeId::kSpiceParameters), "(none)");
    EXPECT_EQ(value(a, DesignAttributeId::kSpiceGenericPart), "(none)");
    EXPECT_EQ(value(a, DesignAttributeId::kSpicePins), "1 2");
    EXPECT_EQ(a->FindAttribute(DesignAttributeId::kSpiceDevice)->name.str(), "<SPICE Device>");
    EXPECT_EQ(value(b, DesignAttributeId::kSpiceModel), "KEPT") << "POWER has no record";
    // A record with an empty model takes the model away.
    m_gates.SetModel(m_gates.FindSymbol("OPAMP"), "");
    // The device is a single character and cannot be empty, so kNone stands for no value here, and
    // the X put on by the first call is removed.
    m_gates.SetDevice(m_gates.FindSymbol("OPAMP"), kNone);
    m_gates.ApplyAttribsToGates(component);
    EXPECT_EQ(value(a, DesignAttributeId::kSpiceModel), "(none)");
    EXPECT_EQ(value(a, DesignAttributeId::kSpiceDevice), "(none)");
}

} // namespace
