/*
 * Works out the track style, via style and via protection for a net class at a place, and converts
 * between net styles and the local styles of net classes. A lookup takes the first matching
 * general entry, then lets entries of rule check areas holding the point replace it if they rank
 * earlier in the table. Small matchers and area filters adapt this one search to tracks, vias and
 * protection. The functions that return a required style build on it and decide whether a style
 * already in use is kept or replaced, falling back to the design's defaults.
 */
#include "designbasics/rules/NetStyles.h"

#include "designbasics/rules/RuleAreas.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <climits>
#include <vector>

using namespace rules_detail;

namespace {

// The first entry the match accepts for the area name (empty: general).
template <typename Match>
CNetStyles* FirstMatch(const CNetStylesTable& table, Match match, const CString& areaName) {
    POSITION pos = nullptr;
    for (CNetStyles* e = table.FirstNetStyles(pos); e; e = table.NextNetStyles(pos))
        if (match(*e, areaName)) return e;
    return nullptr;
}

// The flag is raised by area entries passed on the way, whether or not they match. In a table of
// area entry, general match, area entry, the second is returned and the flag is true because of
// the first. The third does not count, since it cannot outrank the general entry.
template <typename Match>
CNetStyles* GeneralLookup(const CNetStylesTable& table, Match match, bool& areaEntriesFirst) {
    areaEntriesFirst = false;
    POSITION pos = nullptr;
    for (CNetStyles* e = table.FirstNetStyles(pos); e; e = table.NextNetStyles(pos)) {
        if (match(*e, CString())) return e;
        if (!e->IsGeneral()) areaEntriesFirst = true;
    }
    return nullptr;
}

// The best-ranked entry of the areas that fit and hold the point, starting
// from the general entry.
template <typename Match, typename Fits>
CNetStyles* AreaLookup(CDesign* design, CNetStyles* general, Match match, Fits fits, const CPoint& point) {
    const CNetStylesTable& table = design->NetStyles();
    CNetStyles* best = general;
    // A lower order number wins. Without a general entry the rank starts at INT_MAX, so that the
    // first area entry found is taken. From a general entry of order 5, an area entry of order 3
    // takes over, and one of order 4 from another area then changes nothing. Overlapping areas are
    // therefore settled by the table and not by the order of the areas.
    int rank = general ? table.GetNetStylesOrder(general) : INT_MAX;
    POSITION pos = nullptr;
    for (CArea* area = design->FirstRuleCheckArea(pos, true); area; area = design->NextRuleCheckArea(pos, true)) {
        if (!fits(area) || !AreaHoldsPoint(area, point)) continue;
        CNetStyles* e = FirstMatch(table, match, area->GetName());
        if (e && table.GetNetStylesOrder(e) < rank) {
            best = e;
            rank = table.GetNetStylesOrder(e);
        }
    }
    return best;
}

template <typename Match, typename Fits>
CNetStyles* FullLookup(CDesign* design, Match match, Fits fits, const CPoint* point) {
    if (!UsingNetStyles(design)) return nullptr;
    bool areaEntriesFirst = false;
    CNetStyles* e = GeneralLookup(design->NetStyles(), match, areaEntriesFirst);
    // Skipping the area walk when no area entry came first does not change the result: the entries
    // behind the general one would lose on rank anyway. Without a point, area entries play no
    // part.
    if (point && areaEntriesFirst) e = AreaLookup(design, e, match, fits, *point);
    return e;
}

// The matchers capture copies of the names, so they do not depend on the strings they were built
// from. Layers and spans are captured as pointers and must outlive the matcher.
auto TrackMatch(const CString& name, int id, int key, const CString& layerName) {
    return [=](const CNetStyles& e, const CString& area) { return e.IsMatchedForTrackStyle(name, id, key, layerName, area); };
}
auto ViaMatch(const CString& name, int id, const CLayerSpan* span) {
    return [=](const CNetStyles& e, const CString& area) { return e.IsMatchedForViaStyle(name, id, span, area); };
}
auto ProtectionMatch(const CString& name, int id, const CLayerSpan* span) {
    return [=](const CNetStyles& e, const CString& area) { return e.IsMatchedForViaProtection(name, id, span, area); };
}
auto FitsLayer(CLayer* layer) {
    return [=](const CArea* area) { return AreaFitsLayer(area, layer); };
}
auto FitsSpan(const CLayerSpan* span) {
    return [=](const CArea* area) { return AreaFitsSpan(area, span); };
}

// The layer is used twice: its key and common name select the entries, and the layer itself
// decides which areas take part.
CNetStyles* TrackLookup(CDesign* design, CNetClass* netClass, CLayer* layer, const CPoint* point) {
    return FullLookup(design, TrackMatch(NetClassName(netClass), NetClassId(netClass), LayerKey(layer), CommonLayerName(layer)),
                      FitsLayer(layer), point);
}
CNetStyles* ViaLookup(CDesign* design, CNetClass* netClass, CLayerSpan* span, const CPoint* point) {
    return FullLookup(design, ViaMatch(NetClassName(netClass), NetClassId(netClass), span), FitsSpan(span), point);
}
CNetStyles* ProtectionLookup(CDesign* design, CNetClass* netClass, CLayerSpan* span, const CPoint* point) {
    return FullLookup(design, ProtectionMatch(NetClassName(netClass), NetClassId(netClass), span), FitsSpan(span), point);
}

CNetStylesDefaults* Defaults(CDesign* design) {
    return design ? &design->NetStyles().GetDefaults() : nullptr;
}
CTrackStyle* DefaultTrackStyle(CDesign* design) {
    return design ? Defaults(design)->GetTrackStyle() : nullptr;
}
CPadStyle* DefaultViaStyle(CDesign* design) {
    return design ? Defaults(design)->GetViaStyle() : nullptr;
}

// An entry's default and alternate track styles, each standing in for the
// other and both falling back to the design's default.
struct StylePair {
    CTrackStyle* defaultStyle;
    CTrackStyle* alternate;
};
// With only an alternate style B in the entry, both members become B. Without an entry both are
// the design's default, so callers can compare a style with the pair without testing for a missing
// entry.
StylePair EntryStyles(CDesign* design, const CNetStyles* e) {
    CTrackStyle* fallback = DefaultTrackStyle(design);
    CTrackStyle* d = e ? (e->defaultTrackStyle ? e->defaultTrackStyle : e->alternateTrackStyle) : nullptr;
    CTrackStyle* a = e ? (e->alternateTrackStyle ? e->alternateTrackStyle : e->defaultTrackStyle) : nullptr;
    return {d ? d : fallback, a ? a : fallback};
}

// A null design gives false too, since dynamic_cast of a null pointer yields null. UsingNetStyles
// relies on this before it dereferences the design.
bool IsBoardDesign(const CDesign* design) {
    return dynamic_cast<const CPcbDesign*>(design) != nullptr;
}

// The table is searched first, so the areas are not walked when no area entry matches. With
// neither a place nor a point, a matching entry is enough; otherwise an area must also fit the
// layer or span and, if a point is given, hold it.
template <typename Match, typename Fits>
bool HaveAreaChanges(CDesign* design, Match match, Fits fits, bool placeGiven, const CPoint* point) {
    if (!UsingNetStyles(design) || !HasRuleCheckAreas(design)) return false;
    const CNetStylesTable& table = design->NetStyles();
    POSITION pos = nullptr;
    const CNetStyles* found = nullptr;
    for (CNetStyles* e = table.FirstNetStyles(pos); e && !found; e = table.NextNetStyles(pos))
        if (!e->IsGeneral() && match(*e, e->areaName)) found = e;
    if (!found) return false;
    if (!placeGiven && !point) return true;
    POSITION at = nullptr;
    for (CArea* area = design->FirstRuleCheckArea(at, true); area; area = design->NextRuleCheckArea(at, true))
        if (fits(area) && (!point || AreaHoldsPoint(area, *point))) return true;
    return false;
}

// The via-style and via-protection twins: entries matched for the span.
using SpanMatch = bool (CNetStyles::*)(const CString&, int, const CLayerSpan*) const;
// The type SpanMatch selects the overloads without an area name, so one template serves both via
// styles and via protection.
template <SpanMatch Matched>
bool HaveSpanAreaChanges(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point) {
    const CString name = NetClassName(netClass);
    const int id = NetClassId(netClass);
    return HaveAreaChanges(
        design, [&](const CNetStyles& e, const CString&) { return (e.*Matched)(name, id, span); }, FitsSpan(span),
        span != nullptr, point);
}

} // namespace

// The order of the tests matters: the table is read only after the design is known to be a board
// design that has one.
bool UsingNetStyles(CDesign* design) {
    return IsBoardDesign(design) && design->HasNetStyles() && design->NetStyles().IsUsingNetStyles();
}

CNetStyles* GetNetStylesForTrackStyle(CDesign* design, CNetClass* netClass, CLayer* layer, CPoint* point) {
    return TrackLookup(design, netClass, layer, point);
}

CNetStyles* GetNetStylesForViaStyle(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point) {
    return ViaLookup(design, netClass, span, point);
}

// This and GetAreaSpecificNetStylesForTrackStyle are the two halves of the full lookup. A caller
// can keep the general entry and ask for the area entry at several points, and may leave that out
// when areaEntriesFirst is false.
CNetStyles* GetGeneralNetStylesForTrackStyle(CDesign* design, const CString& name, int id, int layerKey,
                                             const CString& layerName, bool& areaEntriesFirst) {
    areaEntriesFirst = false;
    if (!UsingNetStyles(design)) return nullptr;
    return GeneralLookup(design->NetStyles(), TrackMatch(name, id, layerKey, layerName), areaEntriesFirst);
}

// A null general entry is accepted and lets any matching area entry win. When net styles are not
// in use, the given entry comes back unchanged.
CNetStyles* GetAreaSpecificNetStylesForTrackStyle(CDesign* design, CNetStyles* general, const CString& name, int id,
                                                  CLayer* layer, const CPoint& point) {
    if (!UsingNetStyles(design)) return general;
    return AreaLookup(design, general, TrackMatch(name, id, LayerKey(layer), CommonLayerName(layer)), FitsLayer(layer),
                      point);
}

CNetStyles* GetGeneralNetStylesForViaStyle(CDesign* design, const CString& name, int id, CLayerSpan* span,
                                           bool& areaEntriesFirst) {
    areaEntriesFirst = false;
    if (!UsingNetStyles(design)) return nullptr;
    return GeneralLookup(design->NetStyles(), ViaMatch(name, id, span), areaEntriesFirst);
}

CNetStyles* GetAreaSpecificNetStylesForViaStyle(CDesign* design, CNetStyles* general, const CString& name, int id,
                                                CLayerSpan* span, const CPoint& point) {
    if (!UsingNetStyles(design)) return general;
    return AreaLookup(design, general, ViaMatch(name, id, span), FitsSpan(span), point);
}

CTrackStyle* GetRequiredTrackStyle(CDesign* design, CNetClass* netClass, CLayer* layer, CLayer* layer2,
                                   CTrackStyle* style, CPoint* point, CPoint* point2) {
    CTrackStyle* result = nullptr;
    const bool alternateSwitch = netClass && netClass->IsAlternateStyleOnKey2();
    if (UsingNetStyles(design)) {
        // The pair is looked up at the target. It supplies the new style, whatever the track had
        // where it came from.
        const StylePair here = EntryStyles(design, TrackLookup(design, netClass, layer, point));
        bool matches = style == here.defaultStyle || style == here.alternate;
        // With an origin given, the current style is compared with the pair there instead of the
        // pair at the target. A missing layer2 or point2 is filled in from the target's layer or
        // point.
        if (style && (layer2 || point2)) {
            const StylePair from =
                EntryStyles(design, TrackLookup(design, netClass, layer2 ? layer2 : layer, point2 ? point2 : point));
            matches = style == from.defaultStyle || style == from.alternate;
        }
        // A style that the rules did not give was set by other means and is kept. If the origin's
        // pair is W1 and W2, a track of W1 may change, while a track of W3 stays W3.
        const bool free = !style || matches;
        if (!layer) result = style;
        else if (alternateSwitch && layer->key != 2 && (!layer2 || layer2->key == 2) && free) result = here.defaultStyle;
        else if (alternateSwitch && layer->key == 2 && (!layer2 || layer2->key != 2) && free) result = here.alternate;
        else result = free ? here.defaultStyle : style;
        // Reached with null when neither a layer nor a style was given, for instance.
        if (!result) result = here.defaultStyle;
    } else {
        result = style;
        if (netClass && layer && alternateSwitch) {
            // Without layer2 the track counts as entering the layer. The swap happens only when
            // the current style is null or the one the class uses on the side being left, so a
            // class with default W1 and alternate W2 turns W1 into W2 on key 2, and leaves W3
            // alone.
            const bool onto2 = layer->key == 2 && (!layer2 || layer2->key != 2);
            const bool off2 = layer->key != 2 && (!layer2 || layer2->key == 2);
            if (onto2 && (!style || style == netClass->GetDefaultStyle())) result = netClass->GetAlternateStyle();
            else if (off2 && (!style || style == netClass->GetAlternateStyle())) result = netClass->GetDefaultStyle();
        }
        if (!result && netClass) result = netClass->GetDefaultStyle();
    }
    return result ? result : DefaultTrackStyle(design);
}

CPadStyle* GetRequiredViaStyle(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPadStyle* style, CPoint* point) {
    // The design's default is fetched first because both models end in it. Without net styles the
    // given style comes first, then the class's own via style.
    CPadStyle* fallback = DefaultViaStyle(design);
    if (!UsingNetStyles(design)) {
        CPadStyle* result = style ? style : netClass ? netClass->GetViaStyle() : nullptr;
        return result ? result : fallback;
    }
    // The class's style without a span or point serves as the yardstick for the given style.
    const CNetStyles* general = ViaLookup(design, netClass, nullptr, nullptr);
    CPadStyle* g = general && general->viaStyle ? general->viaStyle : fallback;
    if (!span && !point) return style ? style : g;
    // A style other than the general one is taken as a deliberate choice and kept. With a general
    // style V1 and an area entry giving V2, a via of V1 becomes V2, but a via of V3 stays V3.
    if (style && style != g) return style;
    if (const CNetStyles* e = ViaLookup(design, netClass, span, point)) return e->viaStyle ? e->viaStyle : fallback;
    return style ? style : fallback;
}

// A protection of -1 in an entry means it sets none, and the next source is asked: the entry for
// the place, the general entry, then the design's default. With 2 in the general entry and -1 at
// the place, the result is 2. A null design gives 0.
int GetRequiredViaProtection(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point) {
    if (UsingNetStyles(design)) {
        const CNetStyles* general = ProtectionLookup(design, netClass, nullptr, nullptr);
        const int p = general ? general->viaProtection : -1;
        if (span || point)
            if (const CNetStyles* e = ProtectionLookup(design, netClass, span, point); e && e->viaProtection != -1)
                return e->viaProtection;
        if (p != -1) return p;
    }
    return design ? Defaults(design)->GetViaProtection() : 0;
}

CTrackStyle* GetDirectionalTrackStyle(CDesign* design, CNetClass* netClass, CLayer* layer, CTrackStyle* style,
                                      const CPoint& from, const CPoint& to) {
    if (!UsingNetStyles(design)) return style;
    // Both probes are set 8 units to the right of their own end and then turned about that end by
    // the same angle, so they shift in the same direction. This moves the lookups off the end
    // points themselves. For an angle of zero they are (to.x + 8, to.y) and (from.x + 8, from.y).
    const CAngle direction = PointAngle(to, from);
    CPoint probeEnd = PointRotate(CPoint(to.x + 8, to.y), to, direction);
    CPoint probeStart = PointRotate(CPoint(from.x + 8, from.y), from, direction);
    const StylePair atEnd = EntryStyles(design, TrackLookup(design, netClass, layer, &probeEnd));
    // A style that the rules at the end probe do not give is kept.
    if (style != atEnd.defaultStyle && style != atEnd.alternate) return style;
    const CNetStyles* e = TrackLookup(design, netClass, layer, &probeStart);
    CTrackStyle* result = nullptr;
    // The role of the style carries over: the default at the end probe becomes the default at the
    // start probe, the alternate becomes the alternate. When both are the same style there, it
    // counts as the default.
    if (e && style == atEnd.defaultStyle) result = e->defaultTrackStyle ? e->defaultTrackStyle : e->alternateTrackStyle;
    else if (e) result = e->alternateTrackStyle ? e->alternateTrackStyle : e->defaultTrackStyle;
    return result ? result : DefaultTrackStyle(design);
}

bool HaveDrcAreaTrackStyleChanges(CDesign* design, CNetClass* netClass, CLayer* layer, CPoint* point) {
    const CString name = NetClassName(netClass), layerName = CommonLayerName(layer);
    const int id = NetClassId(netClass), key = LayerKey(layer);
    return HaveAreaChanges(
        design, [&](const CNetStyles& e, const CString&) { return e.IsMatchedForTrackStyle(name, id, key, layerName); },
        FitsLayer(layer), layer != nullptr, point);
}

bool HaveDrcAreaViaStyleChanges(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point) {
    return HaveSpanAreaChanges<&CNetStyles::IsMatchedForViaStyle>(design, netClass, span, point);
}

bool HaveDrcAreaViaProtectionChanges(CDesign* design, CNetClass* netClass, CLayerSpan* span, CPoint* point) {
    return HaveSpanAreaChanges<&CNetStyles::IsMatchedForViaProtection>(design, netClass, span, point);
}

// The area must carry the flag and also have an entry for this class and layer. A general entry
// does not count, as it holds outside the area as well.
bool IsAreaChangeTrackStyleArea(CArea* area, CDesign* design, CNetClass* netClass, CLayer* layer) {
    if (!area || !design || (area->GetFlags() & CArea::kChangeTrackStyle) == 0) return false;
    const CNetStyles* e = design->NetStyles().FindNetStylesForTrackStyle(
        NetClassName(netClass), NetClassId(netClass), LayerKey(layer), CommonLayerName(layer), area->GetName());
    return e && !e->IsGeneral();
}

bool CheckAreaSpecificNoVias(CDesign* design, const CString& name, int id, CLayerSpan* span, const CPoint& point) {
    if (!design) return true;
    const CNetStylesTable& table = design->NetStyles();
    bool result = true, held = false;
    POSITION pos = nullptr;
    // One forbidding area is enough and ends the walk, whatever its entry's place in the table.
    // This differs from the span choice for vias, where the first entry that speaks for the class
    // decides.
    for (CArea* area = design->FirstRuleCheckArea(pos, true); area && result; area = design->NextRuleCheckArea(pos, true)) {
        if (!AreaFitsSpan(area, span) || !AreaHoldsPoint(area, point)) continue;
        held = true;
        if (const CNetStyles* e = table.FindNetStylesForNoVias(name, id, span, area->GetName())) result = e->viasAllowed;
    }
    // The general entry is asked only when no fitting area holds the point.
    if (held) return result;
    const CNetStyles* general = table.FindNetStylesForNoVias(name, id, span, CString());
    return general ? general->viasAllowed : true;
}

CNetStyles* GetEditableNetStylesForNetClass(CDesign* design, CNetClass* netClass) {
    if (!UsingNetStyles(design)) return nullptr;
    // The entry is searched by class name alone, with the id, layer, span and area left open or
    // empty.
    CNetStyles* e = design->NetStyles().FindNetStyles(NetClassName(netClass), -1, CNetStyles::kAnyLayerKey, CString(),
                                                      nullptr, CString(), 0);
    return e && e->viaStyle && (e->defaultTrackStyle || e->alternateTrackStyle) ? e : nullptr;
}

void CreateNetStylesFromNetClasses(CDesign* design) {
    if (!IsBoardDesign(design)) return;
    CNetStylesTable& table = design->NetStyles();
    // The walk starts from the first entry each time, so no position is kept across a deletion.
    // The loop ends when the table is empty.
    POSITION pos = nullptr;
    while (CNetStyles* e = table.FirstNetStyles(pos)) table.DeleteNetStyles(e);
    std::vector<CNetClass*> classes;
    for (const auto& c : design->PcbItems().NetClasses()) classes.push_back(c.get());
    // Pointers are sorted, which leaves the design's own list of classes in its order. The sort
    // ignores case, and being stable it keeps names that differ only in case in their former
    // order.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const CNetClass* a, const CNetClass* b) { return a->GetName().CompareNoCase(b->GetName()) < 0; });
    for (CNetClass* c : classes) {
        // The styles must be handed to the entry before the local ones are cleared on the next
        // step. The alternate style goes in ahead of the default one.
        table.AddNetStyles(c->GetAlternateStyle(), c->GetDefaultStyle(), c->GetViaStyle(), c->GetName(), -1,
                           CNetStyles::kAnyLayerKey, nullptr, CString(), CString());
        c->SetLocalStyles(nullptr, nullptr, nullptr);
    }
}

// Does nothing unless net styles are in use, because otherwise the local styles are what
// GetRequiredTrackStyle and GetRequiredViaStyle read.
void ResetNetClassStyles(CDesign* design) {
    if (!UsingNetStyles(design)) return;
    for (const auto& c : design->PcbItems().NetClasses()) c->SetLocalStyles(nullptr, nullptr, nullptr);
}

void CreateNetClassStylesFromNetStyles(CDesign* design, bool deleteNetStyles) {
    if (!IsBoardDesign(design)) return;
    CNetStylesTable& table = design->NetStyles();
    const CNetStylesDefaults& defaults = table.GetDefaults();
    for (const auto& c : design->PcbItems().NetClasses()) {
        // Track and via styles are looked up separately, so they can come from different entries.
        // Only general entries are asked for: local styles have no place for differences by layer
        // or area.
        const CNetStyles* e = table.FindNetStylesForTrackStyle(c->GetName(), c->GetId(), CNetStyles::kAnyLayerKey,
                                                               CString(), CString());
        CTrackStyle* d = e ? (e->defaultTrackStyle ? e->defaultTrackStyle : e->alternateTrackStyle)
                           : defaults.netClassTrackStyle;
        CTrackStyle* a = e ? (e->alternateTrackStyle ? e->alternateTrackStyle : e->defaultTrackStyle)
                           : defaults.netClassAlternateStyle;
        const CNetStyles* v = table.FindNetStylesForViaStyle(c->GetName(), c->GetId(), nullptr, CString());
        CPadStyle* via = v && v->viaStyle ? v->viaStyle : defaults.netClassViaStyle;
        c->SetLocalStyles(d, a, via);
    }
    // Deletion comes last, since the loop above still reads the entries for each class.
    if (!deleteNetStyles) return;
    POSITION pos = nullptr;
    while (CNetStyles* e = table.FirstNetStyles(pos)) table.DeleteNetStyles(e);
}

// A track without segments gives its own style. Null therefore means mixed styles, no track, or a
// track whose style is null.
CTrackStyle* IsTrackAllOneStyle(CTrack* track) {
    if (!track) return nullptr;
    const CTrackStyle* style = track->style;
    for (int i = 0; i < track->shape.CountSegments(); ++i)
        if (track->GetSegmentStyle(i) != style) return nullptr;
    return const_cast<CTrackStyle*>(style);
}

// The track's own style is set along with the segments, because IsTrackAllOneStyle compares the
// two.
void SetTrackAllOneStyle(CTrack* track, CTrackStyle* style) {
    if (!track) return;
    track->SetDefaultStyle(style);
    for (int i = 0; i < track->shape.CountSegments(); ++i) track->SetSegmentStyle(i, style);
}

void ChangeLayerSetTrackStyle(CDesign* design, CTrack* track, CLayer* first, CLayer* second, CPoint* point) {
    CTrackStyle* style = IsTrackAllOneStyle(track);
    if (!style) return;
    // A free track (no net) is looked up without a net class.
    CNetClass* netClass = track->net ? track->net->GetNetClass() : nullptr;
    // An empty track has no start point of its own, so the position of its start connection is
    // used, or a default point without one.
    CPoint start = track->shape.IsEmpty() ? (track->start ? track->start->GetPosition() : CPoint()) : track->shape.StartPoint();
    // The arguments run from target to origin: the second layer is the one entered and the first
    // the one left. The track's start goes with the target and the given point with the origin.
    CTrackStyle* required = GetRequiredTrackStyle(design, netClass, second, first, style, &start, point);
    if (required != style) track->SetDefaultStyle(required);
}

// Only an unrouted connection in a CScmDesign counts. A null design or item gives false through
// the casts.
bool IsConnectGuide(CDesign* design, CDesignItem* item) {
    if (!dynamic_cast<CScmDesign*>(design)) return false;
    const auto* connection = dynamic_cast<const CConnection*>(item);
    return connection && connection->GetKind() == ConnectionKind::kUnrouted;
}
