// Design rules and net classes: Rule, DXPRule and Class records, and the
// styles net classes take after the passes.
#include "protelimport/pcbascii/CImportPcb.h"

#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/ScmItems.h"

#include <cstdio>
#include <string>

namespace {

// Only the key is folded to upper case, so both search texts must be given in upper case. They may
// stand anywhere in the key: "Scope1_0_Kind" holds both "SCOPE1" and "KIND".
bool KeyHas(std::string_view key, std::string_view a, std::string_view b) {
    std::string upper(key);
    // toupper is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(a) != std::string::npos && upper.find(b) != std::string::npos;
}

} // namespace

// Which nets a rule is for, as its SCOPE fields say. A kind is only taken in
// the phase where its nets and classes exist: boards and net classes in
// Phase 1, nets in Phase 2.
struct CImportPcb::RuleScope {
    // Zero means the scope cannot be used in the current phase; the rule readers then change
    // nothing.
    int kind1 = 0;
    int kind2 = 0;
    // Taken from the raw text in either phase, while kind2 is zero for a board in Phase 2. This is
    // what lets a net rule against the whole board pass in Phase 2.
    bool board2 = false;
    // Stays null for a board scope and for a net or class that is not found.
    CNetClass* target1 = nullptr;
    CNetClass* target2 = nullptr;
};

// "Net" gives 0 in Phase 1 and kScopeNet in Phase 2; "NetClass" and "Board" are the other way
// round.
int CImportPcb::ScopeKind(std::string_view value, bool phase1) {
    if (EqualNoCase(value, "Net")) return phase1 ? 0 : kScopeNet;
    if (EqualNoCase(value, "NetClass")) return phase1 ? kScopeNetClass : 0;
    if (EqualNoCase(value, "Board")) return phase1 ? kScopeBoard : 0;
    return 0;
}

// True means the field was a scope field and its value has been read. On false nothing was read,
// and the value is still the caller's to take.
bool CImportPcb::ReadScopeField(std::string_view key, RuleScope& scope, bool phase1, bool clearance) {
    if (KeyHas(key, "SCOPE1", "KIND")) {
        scope.kind1 = ScopeKind(Value(), phase1);
    } else if (KeyHas(key, "SCOPE2", "KIND")) {
        const std::string_view v = Value();
        scope.board2 = EqualNoCase(v, "Board");
        if (clearance) scope.kind2 = ScopeKind(v, phase1);
    } else if (KeyHas(key, "SCOPE1", "VALUE")) {
        // The lookup depends on the kind, so a scope's KIND field has to come before its VALUE
        // field.
        scope.target1 = NetClassForScope(CString(Value()), scope.kind1);
    } else if (clearance && KeyHas(key, "SCOPE2", "VALUE")) {
        scope.target2 = NetClassForScope(CString(Value()), scope.kind2);
    } else {
        return false;
    }
    return true;
}

// Turns a net scope into a class scope: the net is moved to a class named after itself, and the
// rule is then set on that class. With kind 0 nothing is looked up or made.
CNetClass* CImportPcb::NetClassForScope(const CString& name, int kind) {
    CPcbItems& items = Items();
    if (kind == kScopeNetClass) return items.FindNetClass(name);
    if (kind != kScopeNet) return nullptr;
    CNet* net = FindNetByName(name);
    if (!net) {
        Warning(21645, name);
        return nullptr;
    }
    CNetClass* old = net->GetNetClass();
    // A second rule for the same net lands here and adds to the class that the first one made.
    if (old && old->GetName().CompareNoCase(name) == 0) return old;
    CNetClass* made = items.AddNetClass(name);
    if (old) {
        *made = *old;
        // The copy keeps what the net had from its old class, but it also copies that class's
        // name, so the name is set again.
        made->SetName(name);
    }
    net->SetNetClass(made);
    return made;
}

CNet* CImportPcb::FindNetByName(const CString& name) const {
    for (const auto& net : m_Design->PcbItems().Nets())
        if (net.get() != m_noNet && net->GetName() == name) return net.get();
    return nullptr;
}

// Reuses a style by width alone, whatever its name. A new one is named by its width in mils, so 10
// mils gives "10mil".
const CTrackStyle* CImportPcb::FindTrackStyle(int width) {
    CBoardItems& board = Items().Board();
    for (const auto& style : board.TrackStyles())
        if (style->GetWidth() == width) return style.get();
    const double mils = width / PcbFields::kUnitsPerMil;
    return board.AddTrackStyle(CString::Formatted("%gmil", mils), width);
}

void CImportPcb::ApplyBoardWide(const std::function<bool(CNetClass&)>& wanted,
                                const std::function<void(CNetClass&)>& apply,
                                const std::function<CNetClass*(const CString&)>& addClass) {
    CPcbItems& items = Items();
    // The classes as they stand before the new one for classless nets.
    std::vector<CNetClass*> classes;
    for (const auto& c : items.NetClasses()) classes.push_back(c.get());
    // Classes that the predicate turns down keep their own values, which is how a rule for one
    // class holds against a board-wide one.
    for (CNetClass* c : classes)
        if (wanted(*c)) apply(*c);
    CNetClass* collector = nullptr;
    for (const auto& net : items.Nets()) {
        if (net->GetNetClass()) continue;
        // The collector is made at the first net without a class, so a design where every net has
        // one gets no extra class. All classless nets share it; if "NetClass1" exists, it is
        // "NetClass2".
        if (!collector) {
            int n = 1;
            while (items.FindNetClass(CString::Formatted("NetClass%d", n))) ++n;
            collector = addClass(CString::Formatted("NetClass%d", n));
            apply(*collector);
        }
        net->SetNetClass(collector);
    }
}

// Reads up to RULEKIND and hands the rest of the record to the reader for that kind. Rules that
// are not taken return true like the others; false comes only from a reader that could not read a
// value.
bool CImportPcb::ReadRule(bool phase1) {
    std::string_view key;
    for (;;) {
        if (!NextKey(key)) return true;
        if (EqualNoCase(key, "RULEKIND")) break;
        Value();
    }
    const std::string kind(Value());
    const bool layersOnly = EqualNoCase(kind, "RoutingLayers");
    const std::string& line = m_line.str();
    // Searched in the whole line, not field by field, because the answer is needed before the
    // fields after RULEKIND are read.
    const bool sameLayer = line.find("LAYERKIND=SameLayer") != std::string::npos;
    const bool differentNets = line.find("NETSCOPE=DifferentNets") != std::string::npos;
    // A RoutingLayers rule needs only the same-layer field; the other kinds need the
    // different-nets field as well.
    if (!sameLayer || (!layersOnly && !differentNets)) {
        m_pos = -1;
        return true;
    }
    if (EqualNoCase(kind, "Clearance")) return ReadClearanceRule(phase1);
    if (EqualNoCase(kind, "Width")) return ReadWidthRule(phase1);
    if (EqualNoCase(kind, "RoutingVias")) return ReadRoutingViasRule(phase1);
    if (EqualNoCase(kind, "MaximumViaCount") || EqualNoCase(kind, "Length"))
        return ReadTrackLimitRule(phase1, EqualNoCase(kind, "Length"));
    if (EqualNoCase(kind, "PlaneClearance") || EqualNoCase(kind, "PolygonConnect"))
        return ReadThermalRule(phase1, EqualNoCase(kind, "PolygonConnect"));
    if (EqualNoCase(kind, "SolderMaskExpansion") || EqualNoCase(kind, "PasteMaskExpansion"))
        return ReadMaskRule(EqualNoCase(kind, "SolderMaskExpansion") ? "Solder" : "Paste");
    if (layersOnly) return ReadRoutingLayersRule(phase1);
    m_pos = -1;
    return true;
}

bool CImportPcb::ReadWidthRule(bool phase1) {
    RuleScope scope;
    int maxLimit = 0, minLimit = 0, preferred = 0;
    bool enabled = false;
    // One bit per field: 1 maximum, 2 minimum, 4 preferred, 8 enabled. The sum 15 below means all
    // four were read.
    int read = 0;
    std::string_view key;
    while (NextKey(key)) {
        if (ReadScopeField(key, scope, phase1, false)) continue;
        bool ok = true;
        if (EqualNoCase(key, "MAXLIMIT")) ok = ReadLength(maxLimit), read |= 1;
        else if (EqualNoCase(key, "MINLIMIT")) ok = ReadLength(minLimit), read |= 2;
        else if (EqualNoCase(key, "PREFEREDWIDTH")) ok = ReadLength(preferred), read |= 4;
        else if (EqualNoCase(key, "ENABLED")) ok = ReadBool(enabled), read |= 8;
        // Other keys are left unread: their value is read next as a key.
        if (!ok) return false;
    }
    // A rule is used only if it is complete, enabled, has a first scope valid in this phase and
    // has the board as its second scope.
    if (read != 15 || !enabled || !scope.kind1 || !scope.board2) return true;
    const CTrackStyle* style = FindTrackStyle(preferred);
    auto apply = [&](CNetClass& c) {
        c.SetTrackStyles(style, style);
        c.track = preferred;
        // Layer rules are made only for limits that differ from the preferred width. Minimum 8,
        // preferred 10 and maximum 10 set the minimum alone and leave the maximum as it was.
        if (minLimit != preferred || preferred != maxLimit) {
            CTrackLayerRules& rules = c.trackLayerRules ? *c.trackLayerRules : c.trackLayerRules.emplace();
            if (minLimit != preferred) {
                rules.minimumTrackWidth = minLimit;
                c.minimumWidth = minLimit;
            }
            if (preferred != maxLimit) rules.maximumTrackWidth = maxLimit;
        }
    };
    // The board rule reaches only classes without a track style, so a class that already took one
    // from its own rule keeps it.
    if (scope.kind1 == kScopeBoard) {
        ApplyBoardWide([](CNetClass& c) { return c.trackStyle == nullptr; }, apply,
                       [&](const CString& name) {
                           CNetClass* c = Items().AddNetClass(name);
                           c->SetTrackStyles(style, style);
                           return c;
                       });
    } else if (scope.target1) {
        apply(*scope.target1);
    }
    return true;
}

// Returns a style only when name, round shape, size and hole all agree. If "Via" exists as 50/28
// and the rule asks for "Via" at 40/20, a new style is added under a name from GetPadStyleName, so
// the existing one is not changed.
const CPadStyle* CImportPcb::RoutingViaStyle(const CString& name, int width, int hole) {
    CPcbItems& items = Items();
    bool named = false;
    for (const auto& s : items.PadStyles()) {
        if (s->GetName() != name) continue;
        // The scan goes on after a mismatch, since a later style may have the same name and the
        // right sizes.
        named = true;
        if (s->GetShape() == CPadStyle::kRound && s->GetSize() == width && s->GetHoleDiameter() == hole) return s.get();
    }
    const CPadShapeValues values{CPadStyle::kRound, width, width, 0, 0};
    return items.AddPadStyle(
        std::make_unique<CPadStyle>(named ? GetPadStyleName(CPadStyle::kRound) : name, values, hole, true));
}

bool CImportPcb::ReadRoutingViasRule(bool phase1) {
    RuleScope scope;
    int width = 0, hole = 0;
    CString name;
    bool enabled = false;
    // One bit per field: 1 width, 2 hole, 4 name, 8 enabled; 15 means the rule is complete.
    int read = 0;
    std::string_view key;
    while (NextKey(key)) {
        if (ReadScopeField(key, scope, phase1, false)) continue;
        bool ok = true;
        if (EqualNoCase(key, "WIDTH")) ok = ReadLength(width), read |= 1;
        else if (EqualNoCase(key, "HOLEWIDTH")) ok = ReadLength(hole), read |= 2;
        else if (EqualNoCase(key, "NAME")) name = CString(Value()), read |= 4;
        else if (EqualNoCase(key, "ENABLED")) ok = ReadBool(enabled), read |= 8;
        if (!ok) return false;
    }
    if (read != 15 || !enabled || !scope.kind1 || !scope.board2) return true;
    const CPadStyle* style = RoutingViaStyle(name, width, hole);
    auto apply = [&](CNetClass& c) { c.viaStyle = style; };
    if (scope.kind1 == kScopeBoard) {
        // Classes that already have a via style keep it.
        ApplyBoardWide([](CNetClass& c) { return c.viaStyle == nullptr; }, apply,
                       [&](const CString& n) {
                           CNetClass* c = Items().AddNetClass(n);
                           c->viaStyle = style;
                           return c;
                       });
    } else if (scope.target1) {
        apply(*scope.target1);
    }
    return true;
}

// Serves two rule kinds: with length set it takes MAXLIMIT as a track length, otherwise LIMIT as a
// number of vias between pins.
bool CImportPcb::ReadTrackLimitRule(bool phase1, bool length) {
    RuleScope scope;
    int limit = 0;
    bool read = false;
    std::string_view key;
    while (NextKey(key)) {
        if (ReadScopeField(key, scope, phase1, false)) continue;
        bool ok = true;
        if (!length && EqualNoCase(key, "LIMIT")) limit = ReadInt(), read = true;
        else if (length && EqualNoCase(key, "MAXLIMIT")) ok = ReadLength(limit), read = true;
        else Value();
        if (!ok) return false;
    }
    if (!read || !scope.kind1 || !scope.board2) return true;
    auto apply = [&](CNetClass& c) {
        // Existing track rules are kept and only one limit is written, so a length rule and a via
        // count rule for one class add up.
        CTrackRules& rules = c.trackRules ? *c.trackRules : c.trackRules.emplace();
        if (length) rules.maximumTrackLength = limit;
        else rules.maximumPinToPinVias = limit;
    };
    if (scope.kind1 == kScopeBoard) {
        // A class takes the board's limit unless it set that limit itself.
        ApplyBoardWide(
            [&](CNetClass& c) {
                // A class that set only its length still takes the board's via limit, because the
                // two limits are tested apart.
                if (!c.trackRules) return true;
                return length ? !c.trackRules->maximumTrackLength.has_value()
                              : !c.trackRules->maximumPinToPinVias.has_value();
            },
            apply, [&](const CString& n) { return Items().AddNetClass(n); });
    } else if (scope.target1) {
        apply(*scope.target1);
    }
    return true;
}

// With spokes set it fills in the spoke width, count and angle, otherwise the isolation gap. The
// two kinds write different fields of the same rules, so neither undoes the other.
bool CImportPcb::ReadThermalRule(bool phase1, bool spokes) {
    RuleScope scope;
    int gap = 0, spokeWidth = 0, spokeCount = 4;
    CAngle angle;
    // A spoke rule counts as read from the start because its values have defaults, such as 4
    // spokes; a gap rule must bring its CLEARANCE field.
    bool read = spokes;
    std::string_view key;
    while (NextKey(key)) {
        if (ReadScopeField(key, scope, phase1, false)) continue;
        bool ok = true;
        if (!spokes && EqualNoCase(key, "CLEARANCE")) ok = ReadLength(gap), read = true;
        else if (spokes && EqualNoCase(key, "ReliefConductorWidth")) ok = ReadLength(spokeWidth);
        else if (spokes && EqualNoCase(key, "ReliefEntries")) spokeCount = ReadInt();
        else if (spokes && EqualNoCase(key, "PolygonReliefAngle")) ok = ReadRotation(angle);
        else Value();
        if (!ok) return false;
    }
    if (!read || !scope.kind1 || !scope.board2) return true;
    CThermalRules* rules = nullptr;
    if (scope.kind1 == kScopeBoard) {
        // Board values go to the design's own thermal rules, not to every class as in
        // ApplyBoardWide.
        rules = &Items().ThermalRules();
    } else if (scope.target1) {
        rules = scope.target1->thermalRules ? &*scope.target1->thermalRules : &scope.target1->thermalRules.emplace();
    }
    // Null when the named net or net class was not found; the rule is then passed over without an
    // error.
    if (!rules) return true;
    if (spokes) {
        rules->spokeWidth = spokeWidth;
        rules->spokeCount = spokeCount;
        rules->firstSpokeAngle = angle;
    } else {
        rules->isolationGap = gap;
    }
    return true;
}

// Looks at neither scope nor phase: each rule sets the pad oversize of the whole layer class, so
// the last one read stands.
bool CImportPcb::ReadMaskRule(const char* layerClass) {
    int expansion = 0;
    bool read = false;
    std::string_view key;
    while (NextKey(key)) {
        if (EqualNoCase(key, "EXPANSION")) {
            if (!ReadLength(expansion)) return false;
            read = true;
        } else {
            Value();
        }
    }
    if (!read) return true;
    if (CLayerClass* c = Items().FindLayerClass(CString(layerClass))) c->padOversize = expansion;
    return true;
}

bool CImportPcb::ReadRoutingLayersRule(bool phase1) {
    // Layer bias does not depend on nets, so it is set in Phase 1 and not repeated.
    if (!phase1) {
        m_pos = -1;
        return true;
    }
    // Bias 1 is horizontal, 2 is vertical, and any other text gives 0, which clears an earlier
    // bias.
    auto biasOf = [](std::string_view v) { return EqualNoCase(v, "Horizontal") ? 1 : EqualNoCase(v, "Vertical") ? 2 : 0; };
    std::string_view key;
    while (NextKey(key)) {
        CLayer* layer = nullptr;
        int mid = 0;
        if (EqualNoCase(key, "TOP LAYER")) {
            layer = m_layer1;
        } else if (EqualNoCase(key, "BOTTOM LAYER")) {
            layer = m_layer32;
        } else if (key.size() > 10 && EqualNoCase(key.substr(0, 10), "MID LAYER ") &&
                   std::sscanf(std::string(key.substr(10)).c_str(), "%d", &mid) == 1) {
            // The number is parsed from the text after the ten-character prefix, so "MID LAYER 3"
            // looks up "MID3".
            const auto it = m_layerMap.find("MID" + std::to_string(mid));
            if (it == m_layerMap.end() || !it->second) continue;
            layer = it->second;
        } else {
            continue;
        }
        const int bias = biasOf(Value());
        if (layer) layer->bias = bias;
    }
    return true;
}

bool CImportPcb::ReadClearanceRule(bool phase1) {
    RuleScope scope;
    // The counts stay 1 when the record does not give them, which lets such a rule pass as
    // board-wide.
    int count1 = 1, count2 = 1;
    std::string_view key;
    while (NextKey(key)) {
        if (ReadScopeField(key, scope, phase1, true)) continue;
        if (EqualNoCase(key, "SCOPE1COUNT")) {
            count1 = ReadInt();
        } else if (EqualNoCase(key, "SCOPE2COUNT")) {
            count2 = ReadInt();
        } else if (EqualNoCase(key, "GAP")) {
            int gap = 0;
            if (!ReadLength(gap)) return false;
            // Applied as soon as GAP is read, with the scopes and counts known by then, so those
            // fields have to stand before GAP in the record.
            ApplyClearance(scope, count1, count2, gap);
        } else {
            Value();
        }
    }
    return true;
}

// Sorts the rule into one of three cases: board to board, class to class, or class to board.
// Scopes that fit none of them set nothing.
void CImportPcb::ApplyClearance(const RuleScope& scope, int count1, int count2, int gap) {
    CDesignSpacingRules& rules = Items().SpacingRules();
    // Both kinds hold a net class as target, since NetClassForScope gives a single net its own
    // class.
    auto classScope = [](int kind) { return kind == kScopeNet || kind == kScopeNetClass; };
    // Each pair of item classes both ways round: (pad of the first class,
    // track of the second) is not (track of the first, pad of the second).
    auto setPairs = [&](const CNetClass* first, const CNetClass* second) {
        for (const auto& [a, b] : CDesignSpacingRules::SpacingPairs()) {
            CSpacingRule key;
            key.firstNetClass = first;
            key.secondNetClass = second;
            key.first = a;
            key.second = b;
            rules.SetSpacing(key, gap);
            // With equal item kinds or equal classes the swapped key describes the same pair
            // again, so one entry is enough. Board to board passes null twice and also ends here.
            if (a == b || first == second) continue;
            key.first = b;
            key.second = a;
            rules.SetSpacing(key, gap);
        }
    };
    // m_boardClearance comes from ReadDxpRule, so the DXPRule record must be read before the Rule
    // record it speaks for.
    if (scope.kind1 == kScopeBoard && scope.kind2 == kScopeBoard && count1 == 1 && count2 == 1 && m_boardClearance) {
        // The smallest board-wide gap wins, whatever order the rules come in.
        if (m_smallestGap != -1 && gap >= m_smallestGap) return;
        m_smallestGap = gap;
        setPairs(nullptr, nullptr);
    } else if (classScope(scope.kind1) && classScope(scope.kind2)) {
        if (scope.target1 && scope.target2) setPairs(scope.target1, scope.target2);
    } else if (classScope(scope.kind1) && scope.board2) {
        // The board side is passed as a null class.
        if (scope.target1) setPairs(scope.target1, nullptr);
    }
}

// Sets no clearance itself; it only decides whether the board-wide case in ApplyClearance is open
// to the rules that follow.
bool CImportPcb::ReadDxpRule() {
    std::string_view key;
    for (;;) {
        if (!NextKey(key)) return true;
        if (EqualNoCase(key, "RULEKIND")) break;
        Value();
    }
    // Records of other kinds leave m_boardClearance as the last clearance record set it.
    if (!EqualNoCase(Value(), "Clearance")) {
        m_pos = -1;
        return true;
    }
    // Cleared first, so each early return below leaves board-wide clearance off. It turns true
    // only when both scope expressions are "All".
    m_boardClearance = false;
    const std::string& line = m_line.str();
    if (line.find("NETSCOPE=DifferentNets") == std::string::npos ||
        line.find("LAYERKIND=SameLayer") == std::string::npos) {
        m_pos = -1;
        return true;
    }
    bool all1 = false, all2 = false;
    while (NextKey(key)) {
        if (EqualNoCase(key, "SCOPE1EXPRESSION")) all1 = EqualNoCase(Value(), "All");
        else if (EqualNoCase(key, "SCOPE2EXPRESSION")) all2 = EqualNoCase(Value(), "All");
        else Value();
    }
    m_boardClearance = all1 && all2;
    return true;
}

// Expects KIND directly after NAME and reads members from there. The net class is made before the
// members, so that each net can be put in it as it is read.
bool CImportPcb::ReadClass() {
    std::string_view key;
    for (;;) {
        if (!NextKey(key)) return true;
        if (EqualNoCase(key, "NAME")) break;
        Value();
    }
    const CString name(Value());
    if (!NextKey(key) || !EqualNoCase(key, "KIND")) return true;
    const int kind = ReadInt();
    // Only kinds 0 and 8 with a name become net classes; other records are passed over without an
    // error.
    if ((kind != 0 && kind != 8) || name.IsEmpty()) {
        m_pos = -1;
        return true;
    }
    CPcbItems& items = Items();
    CNetClass* netClass = items.AddNetClass(name);
    while (NextKey(key)) {
        int member = 0;
        if (EqualNoCase(key, "SUPERCLASS")) {
            bool super = false;
            if (!ReadBool(super)) return false;
            if (super) {
                // The class was made before this flag could be read, so a superclass is taken out
                // again and its members are not read.
                items.DeleteNetClass(netClass);
                m_pos = -1;
                return true;
            }
        } else if (std::sscanf(std::string(key).c_str(), "M%d", &member) == 1) {
            const CString netName(Value());
            CNet* net = FindNetByName(netName);
            if (!net) {
                // The Net record may come later: it takes this net over.
                net = items.AddNet(netName, true);
                m_classNets[netName.str()] = net;
            }
            // A net listed in two classes ends up in the one read last.
            net->SetNetClass(netClass);
        } else {
            Value();
        }
    }
    return true;
}

// Fills in only the styles a class still lacks, so it has to run after the rules have set theirs.
// Each comes from the first styled track or via found on the nets of the class.
void CImportPcb::GiveNetClassesStyles() {
    CPcbItems& items = Items();
    const CBoardSettings* defaults = items.HasBoard() ? &items.Board().Settings() : nullptr;
    for (const auto& owned : items.NetClasses()) {
        CNetClass& c = *owned;
        // Starts from what the class already has; a style that is set switches off the search for
        // it below.
        const CTrackStyle* track = c.trackStyle;
        const CPadStyle* via = c.viaStyle;
        for (const auto& net : items.Nets()) {
            // Stops going through the nets once both styles are known.
            if (track && via) break;
            if (net->GetNetClass() != &c) continue;
            if (!track)
                for (CDesignItem* item : net->Items(CNet::kTrack))
                    if ((track = static_cast<CTrack*>(item)->style)) break;
            if (!via)
                for (CNode* node : net->Nodes())
                    if (auto* v = dynamic_cast<CVia*>(node); v && v->GetStyle()) {
                        via = v->GetStyle();
                        break;
                    }
        }
        // Only tracks fall back on the board's default. A class with no styled via on its nets
        // keeps a null via style.
        if (!track && defaults) track = defaults->defaultTrackStyle;
        if (!c.trackStyle && track) {
            c.SetTrackStyles(track, track);
            // A width set earlier, for instance by a width rule, is kept; only a zero width takes
            // that of the style.
            if (!c.track) c.track = track->GetWidth();
        }
        if (!c.viaStyle) c.viaStyle = via;
    }
}
