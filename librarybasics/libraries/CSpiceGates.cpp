/*
 * Converts between a part's gate settings text, a list of records in memory and the attributes of
 * placed symbol instances. CreateFromSpecification parses the text into records, the accessors
 * read or change a record by its position, and GenerateSpecification turns the records back into
 * text. ApplyAttribsToGates looks up the symbol of each instance in the list and copies the
 * record's fields onto the instance. Both text directions check symbols against the part, so
 * SetPart has to come first: without a part no record is read or written.
 */
#include "librarybasics/libraries/CSpiceGates.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/mfc/CInvalidArgException.h"

namespace {

// The same strings serve to write a field and to recognise it, so a text reads back just where the
// resources give the same labels, apart from case.
CString Label(int attribute) {
    CString text;
    text.LoadString(CAttributeName::GetStringId(attribute));
    return text;
}

// The text up to the first line feed, taken off the text with the line feed.
CString GetLine(CString& text) {
    const int feed = text.Find('\n');
    CString line = feed < 0 ? text : text.Left(feed);
    text = feed < 0 ? CString() : text.Mid(feed + 1);
    return line;
}

// An empty text removes the attribute rather than storing an empty one, so applying a record also
// clears what the instance held before.
void SetInstanceAttribute(CDesignItem& item, int attribute, const CString& text) {
    if (text.IsEmpty()) {
        item.DeleteAttribute(attribute);
        return;
    }
    if (CAttribute* own = item.FindAttribute(attribute)) own->SetValue(text);
    else item.AddAttribute(attribute, text);
}

} // namespace

CSpiceGates::CSpiceGates()
    : m_deviceLabel(Label(DesignAttributeId::kSpiceDevice)),
      m_genericPartLabel(Label(DesignAttributeId::kSpiceGenericPart)),
      m_parametersLabel(Label(DesignAttributeId::kSpiceParameters)),
      m_pinsLabel(Label(DesignAttributeId::kSpicePins)),
      m_modelLabel(Label(DesignAttributeId::kSpiceModel)) {}

CSpiceGates::~CSpiceGates() {
    DeleteAll();
}

POSITION CSpiceGates::Add(const CString& symbolName) {
    auto* gate = new Gate;
    gate->symbolName = symbolName;
    return m_gates.TransferAddTail(gate);
}

void CSpiceGates::Delete(POSITION pos) {
    if (pos) m_gates.DeleteThis(pos);
}

void CSpiceGates::DeleteAll() {
    m_gates.DeleteAll();
}

CString CSpiceGates::FirstGate(POSITION& pos) const {
    const Gate* gate = m_gates.First(pos);
    return gate ? gate->symbolName : CString();
}

CString CSpiceGates::NextGate(POSITION& pos) const {
    if (!pos) return CString();
    const Gate* gate = m_gates.Next(pos);
    return gate ? gate->symbolName : CString();
}

// First and Next leave pos on the record they return, not on the one after it, so pos is the
// match's own position inside the loop.
POSITION CSpiceGates::FindSymbol(const CString& name) const {
    POSITION pos;
    for (const Gate* gate = m_gates.First(pos); gate; gate = m_gates.Next(pos))
        if (gate->symbolName.CompareNoCase(name) == 0) return pos;
    return nullptr;
}

// Reading a position that yields no record gives a shared empty one, whose device -1 is the same
// char as kNoDevice (255). The overload for writing throws instead, since a setter needs a real
// record to change.
const CSpiceGates::Gate& CSpiceGates::At(POSITION pos) const {
    if (!pos) AfxThrowInvalidArgException();
    static const Gate kEmpty{CString(), static_cast<char>(-1), {}, {}, {}, {}};
    const Gate* gate = m_gates.GetAt(pos);
    return gate ? *gate : kEmpty;
}

CSpiceGates::Gate& CSpiceGates::At(POSITION pos) {
    if (!pos) AfxThrowInvalidArgException();
    Gate* gate = m_gates.GetAt(pos);
    if (!gate) AfxThrowInvalidArgException();
    return *gate;
}

CString CSpiceGates::GetSymbolName(POSITION pos) const { return At(pos).symbolName; }
char CSpiceGates::GetDevice(POSITION pos) const { return At(pos).device; }
CString CSpiceGates::GetModel(POSITION pos) const { return At(pos).model; }
CString CSpiceGates::GetParameters(POSITION pos) const { return At(pos).parameters; }
CString CSpiceGates::GetGenericPart(POSITION pos) const { return At(pos).genericPart; }
CString CSpiceGates::GetPins(POSITION pos) const { return At(pos).pins; }
void CSpiceGates::SetDevice(POSITION pos, char device) { At(pos).device = device; }
void CSpiceGates::SetModel(POSITION pos, const CString& text) { At(pos).model = text; }
void CSpiceGates::SetParameters(POSITION pos, const CString& text) { At(pos).parameters = text; }
void CSpiceGates::SetGenericPart(POSITION pos, const CString& text) { At(pos).genericPart = text; }
void CSpiceGates::SetPins(POSITION pos, const CString& text) { At(pos).pins = text; }

bool CSpiceGates::IsSymbolUsedInPart(const CString& name) const {
    const CPartBody* body = m_part ? m_part->GetBody() : nullptr;
    if (!body) return false;
    POSITION pos;
    for (const CGate* gate = body->FirstGate(pos); gate; gate = body->NextGate(pos))
        if (gate->FindSymbol(name)) return true;
    return false;
}

// Works line by line, with current as the record being filled. Were the pin label "<P>", the text
// "\tA\n<P>1 2\n3 4" would add a record for A, set its pins to "1 2" and turn continuation on, and
// then append the last line to give "1 2\n3 4". Blank lines are passed over, inside a pin list
// too.
int CSpiceGates::CreateFromSpecification(const CString& text) {
    CString rest = text;
    Gate* current = nullptr;
    bool continuation = false;
    while (!rest.IsEmpty()) {
        const CString line = GetLine(rest);
        if (line.IsEmpty()) continue;
        if (line[0] == '\t') {
            const CString symbol = line.Mid(1);
            // For a symbol the part does not use, current becomes null, and the field lines below
            // it are skipped up to the next tab line.
            current = IsSymbolUsedInPart(symbol) ? m_gates.GetAt(Add(symbol)) : nullptr;
            continuation = false;
            continue;
        }
        if (!current) continue;
        if (line[0] != '<') {
            if (continuation) current->pins += "\n" + line;
            continue;
        }
        const int close = line.Find('>');
        if (close < 0) continue;
        // The key keeps its closing bracket because the labels it is compared with include theirs.
        const CString key = line.Left(close + 1);
        CString value = line.Mid(close + 1);
        value.Trim();
        continuation = false;
        if (value.IsEmpty()) continue;
        if (key.CompareNoCase(m_deviceLabel) == 0) {
            current->device = value[0];
        } else if (key.CompareNoCase(m_modelLabel) == 0) {
            current->model = value;
        } else if (key.CompareNoCase(m_genericPartLabel) == 0) {
            current->genericPart = value;
        } else if (key.CompareNoCase(m_parametersLabel) == 0) {
            current->parameters = value;
        } else if (key.CompareNoCase(m_pinsLabel) == 0) {
            current->pins = value;
            continuation = true;
        }
    }
    // This counts records that were there before the call as well, so a result above zero proves
    // new ones just when the list began empty.
    return m_gates.GetCount();
}

CString CSpiceGates::GenerateSpecification() const {
    CString text;
    POSITION pos;
    for (const Gate* gate = m_gates.First(pos); gate; gate = m_gates.Next(pos)) {
        if (!IsSymbolUsedInPart(gate->symbolName)) continue;
        // The line feed goes before each record but the first, which is how the text ends without
        // one.
        if (!text.IsEmpty()) text += "\n";
        text += "\t" + gate->symbolName;
        if (gate->device != kNoDevice) {
            text += "\n" + m_deviceLabel;
            text += gate->device;
        }
        if (!gate->model.IsEmpty()) text += "\n" + m_modelLabel + gate->model;
        if (!gate->parameters.IsEmpty()) text += "\n" + m_parametersLabel + gate->parameters;
        if (!gate->genericPart.IsEmpty()) text += "\n" + m_genericPartLabel + gate->genericPart;
        // Pins go last, so their further lines are followed by the next record's tab line or by
        // the end of the text.
        if (!gate->pins.IsEmpty()) text += "\n" + m_pinsLabel + gate->pins;
    }
    return text;
}

void CSpiceGates::ApplyAttribsToGates(CComponent* component) const {
    if (!component) return;
    POSITION pos;
    for (CSymbolInstance* instance = component->FirstSymbolInstance(pos); instance;
         instance = component->NextSymbolInstance(pos)) {
        // An instance whose symbol has no record keeps its attributes untouched.
        const POSITION record = FindSymbol(instance->GetSymbol()->GetName());
        if (!record) continue;
        const Gate& gate = At(record);
        SetInstanceAttribute(*instance, DesignAttributeId::kSpiceDevice,
                             gate.device == kNoDevice ? CString() : CString(gate.device, 1));
        SetInstanceAttribute(*instance, DesignAttributeId::kSpiceGenericPart, gate.genericPart);
        SetInstanceAttribute(*instance, DesignAttributeId::kSpiceModel, gate.model);
        SetInstanceAttribute(*instance, DesignAttributeId::kSpiceParameters, gate.parameters);
        SetInstanceAttribute(*instance, DesignAttributeId::kSpicePins, gate.pins);
    }
}
