/*
 * Owns the drawn items of a schematic design and its shared styles, pin type names, net names and
 * fonts, handing out raw pointers to objects held by unique_ptr. The lists link to one another by
 * plain pointers, so a delete first clears or detaches the links it must not leave behind. Wires
 * register with their net; texts are tied to an owning item and counted per owner. Junction
 * deletion only empties a slot, and the list is closed up when it is next asked for. Placing a
 * symbol instance copies the symbol's pads and their texts, turned and shifted, into the design.
 */
#include "platform/corlow/ScmItems.h"

#include "platform/corlow/CBaseDesign.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/VectorPositions.h"

#include <algorithm>
#include <cmath>

using vector_positions::EraseOwned;

namespace {

// A point turned about the origin by an angle in 1/100000 degree; quarter
// turns exactly.
CPoint Turn(const CPoint& p, int angle) {
    // The remainder keeps the sign of the angle, so a full turn is added and reduced again:
    // -9000000 becomes 27000000 and meets its case below.
    int a = ((angle % 36000000) + 36000000) % 36000000;
    switch (a) {
    case 0: return p;
    case 9000000: return CPoint(-p.y, p.x);
    case 18000000: return CPoint(-p.x, -p.y);
    case 27000000: return CPoint(p.y, -p.x);
    default: break;
    }
    // Other angles go through floating point and round to the nearest unit: (100, 0) at 4500000
    // gives (71, 71). Repeated turns can therefore drift, which the quarter turns above do not.
    const double r = a / 100000.0 * M_PI / 180.0;
    return CPoint(static_cast<int>(std::lround(p.x * std::cos(r) - p.y * std::sin(r))),
                  static_cast<int>(std::lround(p.x * std::sin(r) + p.y * std::cos(r))));
}

// A second dimension of 0 means the height equals the size: size 60 and second 0 reach 30 each
// way. Halves are integer divisions, so an odd size loses one unit. Without a style the box is
// just the point.
CBox StyleBox(const CPadStyle* style, const CPoint& at) {
    CBox box(at, at);
    if (!style) return box;
    const int w = style->GetSize() / 2;
    const int h = (style->GetSecondDimension() ? style->GetSecondDimension() : style->GetSize()) / 2;
    box.Inflate(w, h, w, h);
    return box;
}

} // namespace

// Estimates the width as one text height per character, with no font metrics. Height 10 and five
// characters give (50, 10), which a quarter turn makes (-10, 50) from the position. Without a
// style the box shrinks to the position.
CBox CScmText::GetBasicExtents() const {
    const int height = style ? style->GetHeight() : 0;
    const CPoint far = Turn(CPoint(height * text.GetLength(), height), angle);
    return CBox(position, position + far);
}

// A null node, or one that is not a connect point, gives a default box.
CBox NodeExtents(const CNode* node) {
    auto* point = dynamic_cast<const CConnectPoint*>(node);
    if (!point) return CBox();
    return StyleBox(point->GetStyle(), point->GetPosition());
}

// On false the caller's position is left untouched.
bool NodePosition(const CNode* node, CPoint& position) {
    auto* point = dynamic_cast<const CConnectPoint*>(node);
    if (!point) return false;
    position = point->GetPosition();
    return true;
}

// A pad has its page through its owner, a symbol instance or a block instance; with another owner
// it has none. The other kinds are asked directly, and an unlisted kind or null gives null.
CPage* PageOfItem(const CDesignItem* item) {
    if (!item) return nullptr;
    if (auto* pad = dynamic_cast<const CPad*>(item)) {
        if (auto* instance = dynamic_cast<const CSymbolInstance*>(pad->GetOwner())) return instance->GetPage();
        if (auto* block = dynamic_cast<const CBlockInstance*>(pad->GetOwner())) return block->GetPage();
        return nullptr;
    }
    if (auto* instance = dynamic_cast<const CSymbolInstance*>(item)) return instance->GetPage();
    if (auto* junction = dynamic_cast<const CJunction*>(item)) return junction->page;
    if (auto* terminal = dynamic_cast<const CBusTerminal*>(item)) return terminal->page;
    if (auto* track = dynamic_cast<const CTrack*>(item)) return track->page;
    if (auto* bus = dynamic_cast<const CBus*>(item)) return bus->page;
    if (auto* text = dynamic_cast<const CScmText*>(item)) return text->page;
    return nullptr;
}

// Nets that wires still point to must be alive at this moment, because each is called to drop its
// wire.
CScmItems::~CScmItems() {
    // Wires first: they refer to the nodes below.
    for (auto& wire : m_wires)
        if (wire->net) wire->net->RemoveItem(wire.get());
    m_wires.clear();
}

// Names match without regard to case, and the earliest added style wins.
CPadStyle* CScmItems::FindPadStyle(const CString& name) const {
    for (const auto& style : m_padStyles)
        if (style->GetName().CompareNoCase(name) == 0) return style.get();
    return nullptr;
}

// Does not look for the name first, so callers wanting one style per name must call FindPadStyle
// before. The last two arguments are ignored.
CPadStyle* CScmItems::AddPadStyle(const CString& name, int shape, int width, int height, int hole, bool plated, int,
                                  int) {
    CPadShapeValues values;
    values.shape = shape;
    values.size = width;
    values.second = height;
    m_padStyles.push_back(std::make_unique<CPadStyle>(name, values, hole, plated));
    return m_padStyles.back().get();
}

CTextStyle* CScmItems::FindTextStyle(const CString& name) const {
    for (const auto& style : m_textStyles)
        if (style->GetName().CompareNoCase(name) == 0) return style.get();
    return nullptr;
}

CTextStyle* CScmItems::AddTextStyle(const CString& name, int height, int lineWidth, bool, const CTypeFont* font) {
    m_textStyles.push_back(std::make_unique<CTextStyle>(name, height, lineWidth, font));
    return m_textStyles.back().get();
}

CTextStyle* CScmItems::FirstTextStyle() const {
    return m_textStyles.empty() ? nullptr : m_textStyles.front().get();
}

const CLineStyle* CScmItems::FindLineStyle(int width, int pattern) {
    for (const auto& style : m_lineStyles)
        if (style->GetWidth() == width && style->GetPattern() == pattern) return style.get();
    CString name = CString::Formatted("Line %d", width);
    if (pattern) name.AppendFormat(" P%d", pattern);
    m_lineStyles.push_back(std::make_unique<CLineStyle>(name, width));
    m_lineStyles.back()->SetPattern(pattern);
    return m_lineStyles.back().get();
}

const CTrackStyle* CScmItems::FindTrackStyle(int width) {
    for (const auto& style : m_trackStyles)
        if (style->GetWidth() == width) return style.get();
    m_trackStyles.push_back(std::make_unique<CTrackStyle>(CString::Formatted("Wire %d", width), width));
    return m_trackStyles.back().get();
}

// Returns the existing number for a known name, otherwise the next one. Numbers are list positions
// counted from kFirstNamedPinType, so the third name gets kFirstNamedPinType + 2; removing or
// reordering names would change the meaning of numbers already given out.
int CScmItems::AddPinTypeName(const CString& name, int, int) {
    const int found = FindPinTypeName(name);
    if (found >= 0) return found;
    m_pinTypeNames.push_back(name);
    return kFirstNamedPinType + static_cast<int>(m_pinTypeNames.size()) - 1;
}

int CScmItems::FindPinTypeName(const CString& name) const {
    for (std::size_t i = 0; i < m_pinTypeNames.size(); ++i)
        if (m_pinTypeNames[i].CompareNoCase(name) == 0) return kFirstNamedPinType + static_cast<int>(i);
    return -1;
}

// Compares with the string's own equality, not with CompareNoCase as the style and pin type
// lookups do.
bool CScmItems::FindNetName(const CString& name) const {
    return std::find(m_netNames.begin(), m_netNames.end(), name) != m_netNames.end();
}

void CScmItems::AddNetName(const CString& name) {
    if (!FindNetName(name)) m_netNames.push_back(name);
}

// The drawn ends a and b are taken as given and not checked against the positions of the start and
// end nodes. Without a style the width is 0.
CTrack* CScmItems::AddWire(CNet* net, CConnectPoint* start, CConnectPoint* end, const CPoint& a, const CPoint& b,
                           const CTrackStyle* style, CPage* page) {
    m_wires.push_back(std::make_unique<CTrack>());
    CTrack* wire = m_wires.back().get();
    wire->start = start;
    wire->end = end;
    wire->style = style;
    wire->width = style ? style->GetWidth() : 0;
    wire->page = page;
    wire->shape.Start(a);
    wire->shape.LineTo(b);
    // The wire remembers its net so that DeleteWire and the destructor can take it off the net's
    // list before it is freed.
    wire->net = net;
    if (net) net->AddItem(CNet::kTrack, wire);
    return wire;
}

void CScmItems::DeleteWire(CTrack* wire) {
    if (wire->net) wire->net->RemoveItem(wire);
    EraseOwned(m_wires, static_cast<const CTrack*>(wire));
}

CJunction* CScmItems::AddJunction(CNet* net, const CPoint& point, const CPadStyle* style, CPage* page) {
    Junctions(); // no gaps: the new one's slot is its place
    m_junctions.push_back(std::make_unique<CJunction>());
    CJunction* junction = m_junctions.back().get();
    m_junctionSlots[junction] = m_junctions.size() - 1;
    junction->SetPosition(point);
    junction->SetStyle(style);
    junction->page = page;
    if (net) net->AddNode(junction);
    return junction;
}

// Wires and buses stay in place with their shapes; only the end that pointed to the node becomes
// open.
void CScmItems::ForgetNode(const CNode* node) {
    for (auto& wire : m_wires) {
        if (wire->start == node) wire->start = nullptr;
        if (wire->end == node) wire->end = nullptr;
    }
    for (auto& bus : m_buses) {
        if (bus->startNode == node) bus->startNode = nullptr;
        if (bus->endNode == node) bus->endNode = nullptr;
    }
}

// With forgetInWires false the wires are not searched, so the caller must already have led them
// away from the junction; bus ends are cleared either way.
void CScmItems::DeleteJunction(CJunction* junction, bool forgetInWires) {
    if (forgetInWires)
        ForgetNode(junction);
    else
        for (auto& bus : m_buses) {
            if (bus->startNode == junction) bus->startNode = nullptr;
            if (bus->endNode == junction) bus->endNode = nullptr;
        }
    // Texts go while the junction still exists, since it is their owner and the key of their
    // count. ItemTexts returns a separate list, so deleting from m_texts does not disturb this
    // loop.
    for (CScmText* text : ItemTexts(junction)) DeleteText(text);
    auto slot = m_junctionSlots.find(junction);
    if (slot == m_junctionSlots.end()) return;
    // Emptying the slot instead of erasing it keeps the other slot numbers right: with A, B, C and
    // B deleted, C is still found at 2. Code walking m_junctions directly can meet null until
    // Junctions() has run.
    m_junctions[slot->second].reset();
    m_junctionSlots.erase(slot);
    m_junctionGaps = true;
}

// Closes the gaps and renumbers the slots, so many deletions cost one pass: A, empty, C becomes A,
// C with C at 1. The result refers to the live list, where a later DeleteJunction leaves a null
// until the next call.
const std::vector<std::unique_ptr<CJunction>>& CScmItems::Junctions() const {
    if (!m_junctionGaps) return m_junctions;
    std::erase_if(m_junctions, [](const auto& junction) { return !junction; });
    for (std::size_t i = 0; i < m_junctions.size(); ++i) m_junctionSlots[m_junctions[i].get()] = i;
    m_junctionGaps = false;
    return m_junctions;
}

CBus* CScmItems::AddBus(const CShape& shape, const CLineStyle* style, CPage* page) {
    m_buses.push_back(std::make_unique<CBus>());
    CBus* bus = m_buses.back().get();
    bus->shape = shape;
    bus->lineStyle = style;
    bus->page = page;
    return bus;
}

// Terminals outlive their bus and are left with none.
void CScmItems::DeleteBus(CBus* bus) {
    for (auto& terminal : m_terminals)
        if (terminal->bus == bus) terminal->bus = nullptr;
    EraseOwned(m_buses, static_cast<const CBus*>(bus));
}

std::vector<CBus*> CScmItems::BusesOn(const CPage* page) const {
    std::vector<CBus*> buses;
    for (const auto& bus : m_buses)
        if (bus->page == page) buses.push_back(bus.get());
    return buses;
}

CBusTerminal* CScmItems::AddBusTerminal(CBus* bus, const CPoint& first, const CPoint& second, CPage* page) {
    m_terminals.push_back(std::make_unique<CBusTerminal>());
    CBusTerminal* terminal = m_terminals.back().get();
    terminal->bus = bus;
    terminal->first = first;
    terminal->second = second;
    terminal->page = page;
    // As a node the terminal sits at its second point, not the first.
    terminal->SetPosition(second);
    return terminal;
}

CScmText* CScmItems::AddText(const CString& text, const CPoint& position, const CTextStyle* style, CPage* page) {
    m_texts.push_back(std::make_unique<CScmText>());
    CScmText* item = m_texts.back().get();
    item->text = text;
    item->position = position;
    item->style = style;
    item->page = page;
    return item;
}

// The page is read from the owner once, here, so the owner must already be on its page. The text
// starts empty for the caller to fill.
CScmText* CScmItems::AddItemText(CDesignItem* owner, int kind, const CPoint& position, const CTextStyle* style,
                                 int angle) {
    CScmText* text = AddText(CString(), position, style, PageOfItem(owner));
    SetTextOwner(text, owner);
    text->kind = kind;
    text->angle = angle;
    return text;
}

// Every change of owner must come through here, or m_textCounts no longer agrees with the texts.
// An owner with two texts drops to 1 when one leaves, and its entry is erased when the second
// does.
void CScmItems::SetTextOwner(CScmText* text, CDesignItem* owner) {
    if (text->owner == owner) return;
    if (text->owner && --m_textCounts[text->owner] == 0) m_textCounts.erase(text->owner);
    text->owner = owner;
    if (owner) ++m_textCounts[owner];
}

void CScmItems::DeleteText(CScmText* text) {
    // Giving up the owner first lowers its count before the text is freed.
    SetTextOwner(text, nullptr);
    EraseOwned(m_texts, static_cast<const CScmText*>(text));
}

CScmText* CScmItems::FindItemText(const CDesignItem* owner, int kind) const {
    // Items that own no texts are answered without scanning the whole list.
    if (!OwnsTexts(owner)) return nullptr;
    for (const auto& text : m_texts)
        if (text->owner == owner && text->kind == kind) return text.get();
    return nullptr;
}

// Removes one text, the earliest added of that kind; false means there was none.
bool CScmItems::DeleteItemText(const CDesignItem* owner, int kind) {
    CScmText* text = FindItemText(owner, kind);
    if (!text) return false;
    DeleteText(text);
    return true;
}

std::vector<CScmText*> CScmItems::ItemTexts(const CDesignItem* owner) const {
    std::vector<CScmText*> texts;
    if (!OwnsTexts(owner)) return texts;
    for (const auto& text : m_texts)
        if (text->owner == owner) texts.push_back(text.get());
    return texts;
}

// Changes the owner only; positions and pages stay as they were. A null target leaves the texts
// without an owner.
void CScmItems::MoveItemTexts(const CDesignItem* from, CDesignItem* to) {
    if (!OwnsTexts(from) || from == to) return;
    for (auto& text : m_texts)
        if (text->owner == from) SetTextOwner(text.get(), to);
}

CDesignShape* CScmItems::AddShape(CBaseDesign* owner, CPage* page) {
    m_shapes.push_back(std::make_unique<CDesignShape>());
    m_shapes.back()->owner = owner;
    m_shapes.back()->page = page;
    return m_shapes.back().get();
}

void CScmItems::DeleteShape(CDesignShape* shape) {
    EraseOwned(m_shapes, static_cast<const CDesignShape*>(shape));
}

std::vector<CDesignShape*> CScmItems::ShapesOf(const CBaseDesign* owner) const {
    std::vector<CDesignShape*> shapes;
    for (const auto& shape : m_shapes)
        if (shape->owner == owner) shapes.push_back(shape.get());
    return shapes;
}

// Meant for an instance without pads, as nothing here removes those of an earlier placement.
// Without a symbol only position, rotation and page are set.
void CScmItems::PlaceInstance(CSymbolInstance* instance, const CPoint& position, int rotation, CPage* page) {
    instance->SetPosition(position);
    instance->SetRotation(rotation);
    // Must precede the text copies below, which take their page from the pad's owner.
    instance->SetPage(page);
    const CSymbol* symbol = instance->GetSymbol();
    if (!symbol) return;
    for (CPad* own : symbol->Pads()) {
        // Offsets are measured from the symbol's origin, turned, then added to the position. A pad
        // at (30, 10) with origin (10, 10), turned by 9000000 and placed at (100, 100), has offset
        // (20, 0), turned to (0, 20), and lands at (100, 120).
        const CPoint at = position + Turn(own->GetPosition() - symbol->GetOrigin(), rotation);
        CPad* pad = instance->AddPad(own->GetStyle(), at, own->GetLayer());
        pad->SetName(own->GetName());
        pad->SetPinName(own->GetPinName());
        for (const auto& attribute : own->GetAttributes()) pad->SetAttribute(attribute.name, attribute.id, attribute.value);
        for (CScmText* text : ItemTexts(own)) {
            // Adding to m_texts here is fine because ItemTexts returned its own list of pointers.
            // The summed angle may pass a full turn; Turn reduces it, so 45000000 acts as 9000000.
            CScmText* copy = AddItemText(pad, text->kind, position + Turn(text->position - symbol->GetOrigin(), rotation),
                                         text->style, text->angle + rotation);
            copy->text = text->text;
            copy->alignment = text->alignment;
            copy->verticalAlignment = text->verticalAlignment;
            copy->displayed = text->displayed;
        }
    }
}

// Creates the font when the name is new, so the result is never null.
const CTypeFont* CScmItems::FindFont(const CString& name) {
    for (const auto& font : m_fonts)
        if (font->GetName().CompareNoCase(name) == 0) return font.get();
    m_fonts.push_back(std::make_unique<CTypeFont>(name));
    return m_fonts.back().get();
}

const CTypeFont* CScmItems::FindFont(const CString& name, const CString& file) {
    const CTypeFont* found = FindFont(name);
    // Searches the list again because the font found is const, while the list gives write access.
    // A file already set is kept, so the first one given wins.
    for (const auto& font : m_fonts)
        if (font.get() == found && font->GetFile().IsEmpty()) font->SetFile(file);
    return found;
}
