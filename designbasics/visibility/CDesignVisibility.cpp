/*
 * Reads and switches the display and pick bits that a design keeps per item class and category in
 * the colour sets of its layers, layer spans and the design itself. A get or toggle call first
 * stores the mode and the class in members, which the steps below it read. A query answers 0 for
 * off, 1 for on and 2 for mixed; a toggle puts the same question in a shorter form, then writes
 * one state to the matching layers and spans. Changed words record their old value for undo, and
 * the change event follows once the undo level is closed.
 */
#include "designbasics/visibility/CDesignVisibility.h"

#include "designbasics/visibility/ItemLayer.h"

#include "platform/corlow/CColourSet.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignDisplay.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/wistram/CEvt.h"

#include <vector>

namespace {

constexpr DWORD kHidden = CColourSet::kHidden;
constexpr DWORD kNotPickable = CColourSet::kNotPickable;
// Switching picking off sets both bits and switching it on clears both, but IsOn looks at
// kNotPickable alone.
constexpr DWORD kPickBits = CColourSet::kNotPickable | CColourSet::kPickLocked;
constexpr DWORD kSetFlag = CColourSet::kSetFlag;
// The bits that a layer set or span takes from its member layers; DeriveSetWord starts with them
// set and lets the members clear them.
constexpr DWORD kDerivedBits = kHidden | kNotPickable | kSetFlag;

// A class of a group with the categories it takes part in.
struct GroupEntry {
    CRuntimeClass* itemClass;
    std::vector<int> categories;
};

// Built once, on first use.
const std::vector<GroupEntry>& PadGroup() {
    // Makes six words on a pad layer: three for CPad, two for CMountingHole and one for CBondPad,
    // which has category 1 without category 0.
    static const std::vector<GroupEntry> group = {
        {ItemClass<CPad>(), {0, 1, 2}}, {ItemClass<CMountingHole>(), {0, 1}}, {ItemClass<CBondPad>(), {1}}};
    return group;
}
const std::vector<GroupEntry>& TrackGroup() {
    static const std::vector<GroupEntry> group = {{ItemClass<CTrack>(), {0}}, {ItemClass<CBreakout>(), {1}}};
    return group;
}
const std::vector<GroupEntry>& ViaGroup() {
    static const std::vector<GroupEntry> group = {{ItemClass<CVia>(), {0, 1}}};
    return group;
}

// The layer class decides the type if there is one. The tests below go through here, so they agree
// on a layer's type.
int LayerType(const CLayer* layer) {
    return layer->layerClass ? layer->layerClass->type : layer->GetEffectiveType();
}

// Decides which layer a query reads. Layers of type 1 count for CArea alone; toggles write through
// the wider IsElecOrSetLayer.
bool IsElecLayer(const CLayer* layer, const CRuntimeClass* itemClass) {
    const int type = LayerType(layer);
    return type == 2 || (type == 1 && itemClass == ItemClass<CArea>());
}
// The class plays no part, but the parameter must stay so that the function fits the pointer type
// that ShapesOn and ToggleShapes take.
bool IsDocLayer(const CLayer* layer, const CRuntimeClass*) {
    const int type = LayerType(layer);
    return type == 4 || type == 32;
}
bool IsPadLayer(const CLayer* layer) {
    const int type = LayerType(layer);
    return type != 32 && type != 64;
}
bool IsRoutingLayer(const CLayer* layer) {
    const int type = LayerType(layer);
    return type == 2 || type == 128;
}

// On, off or mixed over several entries: the first sets it, any later one
// that differs makes it mixed. A toggle stops at the first on entry.
class TriState {
public:
    explicit TriState(bool forToggle) : m_forToggle(forToggle) {}
    // Off, off, on gives 0, 0, 2. Once mixed it stays mixed, since 2 differs from both values that
    // can be added.
    void Add(bool on) {
        if (m_result == -1) m_result = on ? 1 : 0;
        else if (m_result != (on ? 1 : 0)) m_result = 2;
    }
    // Mixed is final in both modes. A toggle needs to know only whether anything is on, so a first
    // entry that is on settles it too.
    bool Decided() const { return m_result == 2 || (m_forToggle && m_result == 1); }
    // With no entry added the answer is off, so a toggle would switch on.
    int Result() const { return m_result == -1 ? 0 : m_result; }

private:
    bool m_forToggle;
    int m_result = -1;
};

// The layer the selected item stands on; null for items of no layer.
CLayer* SelectedItemLayer(CDesign* design) {
    // Gives null unless exactly one item is selected, and also when there is no design or no
    // selection.
    CSelectionOverview* selection = design ? design->GetSelectionOverview() : nullptr;
    if (!selection || selection->GetCount() != 1) return nullptr;
    return visibility_detail::ItemLayer(selection->GetItem(0));
}

// Closes the undo level on every way out.
class UndoLevel {
public:
    UndoLevel(CDesign* design, UINT description, bool open)
        : m_design(open ? design : nullptr), m_description(description) {
        // With open false the design is not kept, and this class then neither starts nor ends a
        // level.
        if (m_design) m_design->StartUndoLevel(description, 0);
    }
    ~UndoLevel() { Close(); }
    // A copy would end the same level a second time.
    UndoLevel(const UndoLevel&) = delete;
    UndoLevel& operator=(const UndoLevel&) = delete;
    // May be called before the end of the scope; it drops the design, so the destructor then does
    // nothing.
    void Close() {
        if (m_design) m_design->EndUndoLevel(m_description);
        m_design = nullptr;
    }

private:
    CDesign* m_design;
    UINT m_description;
};

} // namespace

// Without a design, GetDisplay and GetPick answer 0 and the toggles return without an event.
CDesignVisibility::CDesignVisibility() {
    Init(nullptr, nullptr);
}

CDesignVisibility::CDesignVisibility(CDesign* design) {
    Init(design, nullptr);
}

CDesignVisibility::~CDesignVisibility() = default;

void CDesignVisibility::Init(CDesign* design, void* eventValue) {
    m_design = design;
    m_eventValue = eventValue;
    m_pickMode = false;
    m_itemClass = nullptr;
    m_undoDescription = 0;
}

int CDesignVisibility::GetDisplay(CRuntimeClass* itemClass) {
    m_pickMode = false;
    m_itemClass = itemClass;
    return GetVisibilityState();
}

int CDesignVisibility::GetPick(CRuntimeClass* itemClass) {
    m_pickMode = true;
    m_itemClass = itemClass;
    return GetVisibilityState();
}

// An undo description of 0 opens no level of its own; changes are then recorded only if the design
// is already recording.
void CDesignVisibility::ToggleDisplay(CRuntimeClass* itemClass, UINT undoDescription) {
    m_pickMode = false;
    m_itemClass = itemClass;
    m_undoDescription = undoDescription;
    ToggleVisibility();
}

void CDesignVisibility::TogglePick(CRuntimeClass* itemClass, UINT undoDescription) {
    m_pickMode = true;
    m_itemClass = itemClass;
    m_undoDescription = undoDescription;
    ToggleVisibility();
}

// In pick mode a word with just kPickLocked set still counts as on.
bool CDesignVisibility::IsOn(DWORD& word) {
    return (word & (m_pickMode ? kNotPickable : kHidden)) == 0;
}

void CDesignVisibility::Set(DWORD& word, bool on) {
    const DWORD bits = m_pickMode ? kPickBits : kHidden;
    word = on ? word & ~bits : word | bits;
}

// An unchanged word is neither written nor recorded, so a toggle adds undo steps only for what it
// altered. The undo step puts back the whole old word through the colour set's pointer, so the
// colour set must live as long as the step.
void CDesignVisibility::Set(CColourSet* colourSet, CRuntimeClass* itemClass, bool on, int category) {
    const DWORD old = colourSet->GetVisibility(itemClass, category, false);
    DWORD word = old;
    Set(word, on);
    if (word == old) return;
    colourSet->SetVisibility(itemClass, word, category);
    if (m_design->IsRecordingUndo())
        m_design->RecordUndo([=] { colourSet->SetVisibility(itemClass, old, category); });
}

// Takes a finished word, not an on or off state, so the pick mode has no effect here.
void CDesignVisibility::SetGeneral(CColourSet* colourSet, DWORD word) {
    const DWORD old = colourSet->GetGeneralVisibility();
    if (word == old) return;
    colourSet->SetGeneralVisibility(word);
    if (m_design->IsRecordingUndo()) m_design->RecordUndo([=] { colourSet->SetGeneralVisibility(old); });
}

// The first layer that takesLayer accepts gives the answer for the whole design; later layers are
// not read, even if they differ. Category 0 is always read, the other two if asked for.
int CDesignVisibility::ShapesOn(bool (*takesLayer)(const CLayer*, const CRuntimeClass*), bool cat1, bool cat2,
                                bool forToggle) {
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
        if (!takesLayer(layer, m_itemClass)) continue;
        const CColourSet* colours = layer->GetColourSet(true);
        TriState state(forToggle);
        DWORD word = colours->GetVisibility(m_itemClass, 0, false);
        state.Add(IsOn(word));
        // A toggle is settled when category 0 is on, so it reads category 1 only after an off.
        if (cat1 && (!forToggle || state.Result() == 0)) {
            word = colours->GetVisibility(m_itemClass, 1, false);
            state.Add(IsOn(word));
        }
        // Read only while it can change the answer. Off then on is already 2, so the third word is
        // skipped in both modes; on then on still needs it in a query but not in a toggle.
        if (cat2 && state.Result() != 2 && (!forToggle || state.Result() != 1)) {
            word = colours->GetVisibility(m_itemClass, 2, false);
            state.Add(IsOn(word));
        }
        return state.Result();
    }
    return 0;
}

int CDesignVisibility::GetElecShapesOn(bool cat1, bool cat2, bool forToggle) {
    return ShapesOn(&IsElecLayer, cat1, cat2, forToggle);
}

int CDesignVisibility::GetDocShapesOn(bool cat1, bool cat2, bool forToggle) {
    return ShapesOn(&IsDocLayer, cat1, cat2, forToggle);
}

namespace {

// Adds the group's entries of the colour set; false once decided.
template <class IsOnFunction>
bool AddGroup(TriState& state, const CColourSet* colours, const std::vector<GroupEntry>& group, IsOnFunction isOn) {
    for (const GroupEntry& entry : group)
        for (int category : entry.categories) {
            // A local copy, because isOn takes its word by reference.
            DWORD word = colours->GetVisibility(entry.itemClass, category, false);
            state.Add(isOn(word));
            if (state.Decided()) return false;
        }
    return true;
}

} // namespace

int CDesignVisibility::GetPadsOn(bool forToggle) {
    TriState state(forToggle);
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos))
        if (IsPadLayer(layer)) {
            // The first pad layer speaks for the others, so the loop ends here whether or not the
            // group was decided.
            AddGroup(state, layer->GetColourSet(true), PadGroup(), [this](DWORD& w) { return IsOn(w); });
            break;
        }
    return state.Result();
}

// Combines the track group of the first routing layer with the via group of the spans. With tracks
// on and a via word off, a query gives 2.
int CDesignVisibility::GetRoutingOn(bool forToggle) {
    TriState state(forToggle);
    auto isOn = [this](DWORD& w) { return IsOn(w); };
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos))
        if (IsRoutingLayer(layer)) {
            AddGroup(state, layer->GetColourSet(true), TrackGroup(), isOn);
            break;
        }
    // Mixed, or on for a toggle, cannot be changed by the vias.
    if (state.Decided()) return state.Result();
    // Unlike layers, spans are read one after another until the answer is decided. FirstLayerSpan
    // starts the shared position afresh.
    for (CLayerSpan* span = m_design->FirstLayerSpan(pos, false); span; span = m_design->NextLayerSpan(pos, false))
        if (!AddGroup(state, span->GetColourSet(true), ViaGroup(), isOn)) break;
    return state.Result();
}

// Classes are compared by the address of their class record, so a derived class does not match its
// base, and a class not listed here answers 0. The flags passed on choose the categories: 0 to 2
// for copper, 0 and 1 for areas, 0 alone for templates.
int CDesignVisibility::GetVisibilityState() {
    if (!m_design) return 0;
    CRuntimeClass* c = m_itemClass;
    if (c == ItemClass<CConnection>()) {
        DWORD word = m_design->GetDesignColours()->GetVisibility(c, 0, false);
        return IsOn(word) ? 1 : 0;
    }
    if (c == ItemClass<CConstructionLine>()) return GetDocShapesOn(false, false, false);
    if (c == ItemClass<CTrack>()) return GetRoutingOn(false);
    if (c == ItemClass<CCopper>()) return GetElecShapesOn(true, true, false);
    if (c == ItemClass<CArea>()) return GetElecShapesOn(true, false, false);
    if (c == ItemClass<CTemplate>()) return GetElecShapesOn(false, false, false);
    if (c == ItemClass<CPad>()) return GetPadsOn(false);
    // Pad shapes have one flag for both modes: the design colours' index 31.
    if (c == ItemClass<CPadShape>()) return m_design->GetDesignColours()->IsVisible(31) ? 1 : 0;
    return 0;
}

namespace {

// Takes type 1 for any class, where IsElecLayer wants CArea. A copper toggle is thus decided by a
// layer of type 2 but written to layers of type 1 as well.
bool IsElecOrSetLayer(const CLayer* layer, const CRuntimeClass*) {
    const int type = LayerType(layer);
    return type == 1 || type == 2;
}

} // namespace

// Writes the same state to each matching layer, so layers that differed before are alike
// afterwards.
void CDesignVisibility::ToggleShapes(bool (*takesLayer)(const CLayer*, const CRuntimeClass*), bool on, bool cat1,
                                     bool cat2) {
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
        if (!takesLayer(layer, m_itemClass)) continue;
        CColourSet* colours = layer->GetColourSet(true);
        Set(colours, m_itemClass, on, 0);
        if (cat1) Set(colours, m_itemClass, on, 1);
        if (cat2) Set(colours, m_itemClass, on, 2);
    }
}

void CDesignVisibility::ToggleElecShapes(bool cat1, bool cat2) {
    // The state is worked out as an argument, before the first write. Anything on means switch
    // off: with category 0 off and category 1 on the query gives 2, so the categories asked for go
    // off.
    ToggleShapes(&IsElecOrSetLayer, GetElecShapesOn(cat1, cat2, true) == 0, cat1, cat2);
}

void CDesignVisibility::ToggleDocShapes(bool cat1, bool cat2) {
    ToggleShapes(&IsDocLayer, GetDocShapesOn(cat1, cat2, true) == 0, cat1, cat2);
}

void CDesignVisibility::TogglePads() {
    // Must be read before the loop, since the writes below change the very words it looks at.
    const bool on = GetPadsOn(true) == 0;
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
        if (!IsPadLayer(layer)) continue;
        for (const GroupEntry& entry : PadGroup())
            for (int category : entry.categories) Set(layer->GetColourSet(true), entry.itemClass, on, category);
    }
}

void CDesignVisibility::ToggleRouting() {
    const bool on = GetRoutingOn(true) == 0;
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
        if (!IsRoutingLayer(layer)) continue;
        for (const GroupEntry& entry : TrackGroup())
            for (int category : entry.categories) Set(layer->GetColourSet(true), entry.itemClass, on, category);
    }
    // The vias follow the tracks' new state, so a mixed start ends with both off.
    for (CLayerSpan* span = m_design->FirstLayerSpan(pos, false); span; span = m_design->NextLayerSpan(pos, false))
        for (const GroupEntry& entry : ViaGroup())
            for (int category : entry.categories) Set(span->GetColourSet(true), entry.itemClass, on, category);
}

void CDesignVisibility::ToggleClass(CRuntimeClass* c) {
    if (c == ItemClass<CConnection>()) {
        CColourSet* colours = m_design->GetDesignColours();
        DWORD word = colours->GetVisibility(c, 0, false);
        Set(colours, c, !IsOn(word), 0);
    } else if (c == ItemClass<CConstructionLine>()) {
        ToggleDocShapes(false, false);
    } else if (c == ItemClass<CTrack>()) {
        ToggleRouting();
    } else if (c == ItemClass<CCopper>()) {
        ToggleElecShapes(true, true);
    } else if (c == ItemClass<CArea>()) {
        ToggleElecShapes(true, false);
    } else if (c == ItemClass<CTemplate>()) {
        ToggleElecShapes(false, false);
    } else if (c == ItemClass<CPad>()) {
        // The pad group carries mounting holes and bond pads along with the pads.
        TogglePads();
    } else if (c == ItemClass<CPadShape>() && !m_pickMode) {
        // The flag at index 31 belongs to display alone, so a pick toggle of pad shapes changes
        // nothing. It is not a visibility word and does not pass through Set, so its undo step is
        // recorded here.
        CColourSet* colours = m_design->GetDesignColours();
        const bool visible = colours->IsVisible(31);
        colours->SetVisible(31, !visible);
        if (m_design->IsRecordingUndo()) m_design->RecordUndo([=] { colours->SetVisible(31, visible); });
    }
}

void CDesignVisibility::ToggleVisibility() {
    if (!m_design) return;
    UndoLevel level(m_design, m_undoDescription, m_undoDescription != 0);
    ToggleClass(m_itemClass);
    // Ends the level before the event goes out, so that a receiver finds the undo step complete.
    // The event is sent even if no word changed.
    level.Close();
    SendChange(m_pickMode, m_eventValue);
}

void CDesignVisibility::SendChange(bool picking, void* eventValue) {
    CEvt::Send(picking ? "DesignPickingChanged" : "DesignColoursChanged", reinterpret_cast<INT_PTR>(m_design),
               reinterpret_cast<INT_PTR>(eventValue));
}

void CDesignVisibility::SwapDisplayedSide(UINT undoDescription) {
    if (!m_design) return;
    const bool wasPickMode = m_pickMode;
    // Set picks its bits by mode, and the layer entries below need the hidden bit whatever mode
    // the last call left. The old mode is put back at the end.
    m_pickMode = false;
    bool changed = false;
    {
        UndoLevel level(m_design, undoDescription, true);
        POSITION pos = nullptr;
        for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
            // Ends the whole loop, not just this step, so it relies on the layers with key 0
            // coming before the first one with key 1 or 2.
            if (layer->key == 1 || layer->key == 2) break;
            if (layer->key != 0) continue;
            CLayer* swap = layer->GetSwapLayer();
            if (LayerType(layer) == 1) {
                // A layer set and its partner are both switched on, in the class entry as well as
                // the general word. The entry matters because UpdateLayerSetVisibility copies a
                // hidden entry as it is and would not look at the members.
                for (CLayer* shown : {layer, swap}) {
                    if (!shown) continue;
                    CColourSet* colours = shown->GetColourSet(true);
                    Set(colours, ItemClass<CLayer>(), true, 0);
                    SetGeneral(colours, colours->GetGeneralVisibility() & ~kHidden);
                }
                continue;
            }
            // A pair that is alike on both sides, or a layer without a partner, has nothing to
            // swap.
            if (!swap || layer->GetVisible() == swap->GetVisible()) continue;
            for (CLayer* l : {layer, swap}) {
                CColourSet* colours = l->GetColourSet(true);
                // Flipping the bit in both words exchanges a shown and a hidden layer without
                // having to ask which is which.
                SetGeneral(colours, colours->GetGeneralVisibility() ^ kHidden);
            }
            changed = true;
        }
        // Runs after the loop because the sets are derived from the swapped words, and inside the
        // block so that its changes join the same undo level.
        UpdateLayerSetVisibility();
    }
    m_pickMode = wasPickMode;
    // Sent only if a pair was swapped; switching on layer sets does not count as a change here.
    if (changed) SendChange(false, nullptr);
}

// Uses the same test as ShowItemLayer, so the command is enabled exactly when it would act.
bool CDesignVisibility::IsShowItemLayerEnabled() {
    return SelectedItemLayer(m_design) != nullptr;
}

void CDesignVisibility::ShowItemLayer(UINT undoDescription) {
    m_undoDescription = undoDescription;
    CLayer* itemLayer = SelectedItemLayer(m_design);
    if (!itemLayer) return;
    {
        UndoLevel level(m_design, undoDescription, undoDescription != 0);
        POSITION pos = nullptr;
        for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
            // The mask lets through types 2, 4, 32, 64 and 128. Type 1, for example, leaves no
            // bit, so layer sets keep their words.
            if ((LayerType(layer) & 0xE6) == 0) continue;
            CColourSet* colours = layer->GetColourSet(true);
            // A layer is shown if the item's layer resolves to it, so more than one may stay on;
            // the others that pass the mask are hidden.
            const bool shown = itemLayer->ResolveLayer(layer) != nullptr;
            const DWORD word = colours->GetGeneralVisibility();
            SetGeneral(colours, shown ? word & ~kHidden : word | kHidden);
        }
    }
    SendChange(false, m_eventValue);
}

// Works out the word of a set or a span from its visible members; exactly one of the two pointers
// must be given. The three derived bits start set, and a single member can clear each of them. For
// a word of 0, a pickable member with kSetFlag clears the first two, and a second member without
// that flag clears the last, giving 0.
DWORD CDesignVisibility::DeriveSetWord(const CLayer* set, const CLayerSpan* span, DWORD word) {
    DWORD result = word | kDerivedBits;
    bool any = false;
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
        const int type = LayerType(layer);
        const DWORD general = layer->GetColourSet(true)->GetGeneralVisibility();
        // Hidden layers have no say, and type 1 is skipped so that a set is not derived from other
        // sets.
        if (type == 1 || type == 64 || (general & kHidden) != 0) continue;
        // A layer of type 32 counts as a member only for the set with key 3. The cast is there to
        // call ResolveLayer on a const set.
        const bool member = set ? const_cast<CLayer*>(set)->ResolveLayer(layer) != nullptr &&
                                      (type != 32 || set->key == 3)
                                : span->Contains(layer);
        if (!member) continue;
        any = true;
        result &= ~kHidden;
        // A bit already set in the given word stays set, whatever the members say.
        if (((general | word) & kNotPickable) == 0) result &= ~kNotPickable;
        if (((general | word) & kSetFlag) == 0) result &= ~kSetFlag;
        // Both callers pass a word without kHidden, so the given word is the lowest the result can
        // reach and further members cannot alter it.
        if (result == word) break;
    }
    // With no visible member the given word comes back unchanged, without the derived bits set at
    // the start.
    return any ? result : word;
}

void CDesignVisibility::UpdateLayerSetVisibility() {
    if (!m_design) return;
    POSITION pos = nullptr;
    for (CLayer* layer = m_design->FirstLayer(pos); layer; layer = m_design->NextLayer(pos)) {
        if (LayerType(layer) != 1) continue;
        CColourSet* colours = layer->GetColourSet(true);
        // The set's own choice is read from its CLayer entry and the result goes to the general
        // word, so running this again does not build on its own output.
        const DWORD entry = colours->GetVisibility(ItemClass<CLayer>(), 0, false);
        SetGeneral(colours, (entry & kHidden) ? entry : DeriveSetWord(layer, nullptr, entry));
    }
    for (CLayerSpan* span = m_design->FirstLayerSpan(pos, false); span; span = m_design->NextLayerSpan(pos, false)) {
        CColourSet* colours = span->GetColourSet(true);
        // A span has no separate entry, so the derived bits of the last run are taken off first;
        // otherwise a span once not pickable would remain so.
        SetGeneral(colours, DeriveSetWord(nullptr, span, colours->GetGeneralVisibility() & ~kDerivedBits));
    }
}
