/*
 * Fills a CDesign from the JSON host form of a PCB design, and builds that JSON again from a
 * design. Read makes one DesignReader and runs its steps in a fixed order, because later steps
 * look up by name or index what earlier ones left in its tables: layers, net classes, nets,
 * footprint instances, pad styles and pads. The design owns what is made; the tables hold plain
 * pointers into it and last for one read. A step that refuses an entry reports the place and
 * returns false, which ends the chain. Write goes the other way, collecting the lists from the
 * design and joining them in the form's key order.
 */
#include "platform/corlow/PcbDesignForm.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/HostFormReader.h"
#include "platform/corlow/HostOutlineForm.h"
#include "platform/corlow/PcbSolidForm.h"
#include "platform/corlow/ScmItems.h"

#include <climits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

using Json = PcbDesignForm::Json;

// The attribute under which a board pad keeps the name of its component.
const char* const kComponentAttribute = "Component";
// ReadLayers looks up or makes the layer class of this name and gives it to the copper layers.
// Naming it as the type of another layer is refused in ReadOtherLayers.
const char* const kCopperClass = "Copper";

// The values of a pad style that other formats read, from its geometry.
CPadShapeValues ShapeValues(const CPadShapeGeometry& g) {
    // Both sizes are taken over first, so a case below changes them just where its shape needs
    // something else.
    CPadShapeValues v;
    v.size = static_cast<int>(g.first);
    v.second = static_cast<int>(g.second);
    switch (g.kind) {
    // A shape with one measure takes it from g.second and clears the second value. A circle with
    // sizes 600 and 600 gives size 600 and second 0.
    case kCircle: v.shape = CPadStyle::kRound; v.size = static_cast<int>(g.second); v.second = 0; break;
    case kSquare: v.shape = CPadStyle::kSquare; v.size = static_cast<int>(g.second); v.second = 0; break;
    // Where a shape has a corner measure, it goes into the third value, and both sizes stay as set
    // above.
    case kRoundedRectangle: v.shape = CPadStyle::kRoundedRectangle; v.third = static_cast<int>(g.corner); break;
    case kChamferedRectangle: v.shape = CPadStyle::kChamfered; v.third = static_cast<int>(g.corner); break;
    // Oblongs and ellipses share one value, so these values alone cannot tell them apart. Style
    // keeps the full geometry on the pad style beside them, and Write takes the kind from there.
    case kOblong:
    case kEllipse: v.shape = CPadStyle::kFinger; break;
    case kDiamond: v.shape = 8; break;
    case kOctagon: v.shape = CPadStyle::kOctagon; v.size = static_cast<int>(g.second); v.second = 0; break;
    case kCross: v.shape = 5; v.third = static_cast<int>(g.corner); break;
    case kRing: v.shape = 11; v.size = static_cast<int>(g.second); v.second = 0; v.third = static_cast<int>(g.corner); break;
    default: v.shape = CPadStyle::kRectangle; break; // rectangles and free outlines by their box
    }
    return v;
}


// The state of one read. The base holds the document and the error text, and the members below are
// the tables the steps share. The pointers in them belong to the design, so a reader must not
// outlive the design it fills.
struct DesignReader : HostFormReader {
    DesignReader(const CHostJsonDocument& d, std::string& e, CPcbItems& i) : HostFormReader{d, e}, items(i) {}

    CPcbItems& items;
    // Null until PcbDesignForm::Read sets it. The steps for footprints, components, settings and
    // texts use it without a check, so it has to be set before they run.
    CDesign* design = nullptr;
    // In list order. How many there are so far gives the next one its place after the copper
    // layers.
    std::vector<CLayer*> otherLayers;
    // The footprint instance of each component, by component name. ReadComponents fills it and
    // ReadPads finds the owner of a pad in it.
    std::map<std::string, CSymbolInstance*> instances;
    // A drill table names pads by their index here, so ReadPads must add exactly one pad for each
    // entry it accepts.
    std::vector<CPad*> readPads; // in the order of "pads"
    // The copper layers from top to bottom. The index here is also the order given to the layer,
    // and ReadVias relies on that when it turns layers back into indexes.
    std::vector<CLayer*> layers;
    // Filled by ReadNets and keyed by the name as written, so names that differ in case are
    // different nets.
    std::map<std::string, CNet*> nets;
    // The styles made by this read, keyed by a text of their geometry, drill and outline; see
    // Style.
    std::map<std::string, CPadStyle*> styles;
    std::vector<CJunction*> looseJunctions; // of tracks without a net
    std::vector<std::pair<std::string, CTypeFont*>> fonts; // by name, file and kind

    // Finds copper layers and nothing else. Pads, vias, tracks and zones go through here, so a
    // silk screen layer named for one of them is refused.
    bool Layer(const Json& value, CLayer*& layer) {
        std::string name;
        if (!Text(value, "a layer", name)) return false;
        for (CLayer* l : layers)
            if (l->GetName() == CString(name.c_str())) {
                layer = l;
                return true;
            }
        return Fail(value, "no copper layer \"" + name + "\"");
    }

    // A copper layer or one of the other layers.
    bool AnyLayer(const Json& value, CLayer*& layer) {
        std::string name;
        if (!Text(value, "a layer", name)) return false;
        // Names are unique over both lists, since each new layer is checked against all layers of
        // the design, so searching the other layers first cannot hide a copper layer.
        for (CLayer* l : otherLayers)
            if (l->GetName() == CString(name.c_str())) {
                layer = l;
                return true;
            }
        // What is left is a copper layer or an unknown name, and Layer also reports the unknown
        // one.
        return Layer(value, layer);
    }

    // Callers set net to null beforehand and take null afterwards as "no net".
    bool Net(const Json& object, CNet*& net) { return Named(object, "net", "net", nets, net); }

    // For shapes that enclose an area: zones, their filled pieces and free pad outlines. Drawings
    // and board outlines call HostOutlineForm directly, because they do not have to be closed.
    bool Outline(const Json& value, CBoundaryShape& shape) {
        HostOutline outline;
        if (!HostOutlineForm::ReadOutline(document, value, outline, error)) return false;
        if (!outline.shape.IsClosed()) return Fail(value, "the outline must be closed");
        shape = outline.shape;
        return true;
    }

    // Must run first, since nearly every later step looks up copper layers. It also makes sure
    // there is at least one, which ReadVias needs when it computes the index of the last layer.
    bool ReadLayers(const Json& root) {
        if (!root.contains("layers")) return Fail(root, "a PCB design needs \"layers\"");
        const Json& list = root["layers"];
        if (!list.is_array() || list.empty()) return Fail(list, "\"layers\" must be a list of copper layers");
        // The class is reused when the design already has it, so a second one of the same name is
        // not added.
        CLayerClass* copper = items.FindLayerClass(CString(kCopperClass));
        if (!copper) copper = items.AddLayerClass(CString(kCopperClass), CLayer::kElectricalType);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            std::string name;
            if (!Object(entry, "a layer", {"name", "number", "bias"})) return false;
            if (!entry.contains("name")) return Fail(entry, "a layer needs a \"name\"");
            if (!Text(entry["name"], "a layer's name", name)) return false;
            // FindLayer asks the design itself, so a name is also refused when the design held
            // such a layer before this read.
            if (name.empty() || items.FindLayer(CString(name.c_str())))
                return Fail(entry["name"], "layer names must be unique and not empty");
            // The first layer gets side 0, the last side 1 and those between side 2. Four layers
            // give 0, 2, 2, 1, and a single layer gets 0 because the first test wins.
            const int side = i == 0 ? 0 : i + 1 == list.size() ? 1 : 2;
            CLayer* layer = items.AddLayer(CString(name.c_str()), copper, CLayer::kElectricalType, side);
            // The order counts from 0 and matches the index in layers, while the key set next
            // counts from 1.
            items.SetLayerInOrder(layer, static_cast<int>(i));
            layer->key = static_cast<int>(i) + 1;
            if (!LayerExtras(entry, *layer)) return false;
            layers.push_back(layer);
        }
        return true;
    }

    // Must run before ReadNets, which refuses a net whose class is not found.
    bool ReadClasses(const Json& root) {
        if (!root.contains("classes")) return true;
        const Json& classes = root["classes"];
        if (!classes.is_object()) return Fail(classes, "\"classes\" must be an object of net classes by name");
        for (auto it = classes.begin(); it != classes.end(); ++it) {
            const Json& entry = it.value();
            if (!Object(entry, "a net class",
                        {"clearance", "track", "pair_gap", "pair_width", "minimum_width", "type", "via"}))
                return false;
            if (it.key().empty() || items.FindNetClass(CString(it.key().c_str())))
                return Fail(entry, "net class names must be unique and not empty");
            // The lengths are read into locals first, so a bad one is refused before the class is
            // added to the design.
            int clearance = 0, track = 0, gap = 0, width = 0;
            if (!Length(entry, "clearance", clearance) || !Length(entry, "track", track) ||
                !Length(entry, "pair_gap", gap) || !Length(entry, "pair_width", width))
                return false;
            CNetClass* netClass = items.AddNetClass(CString(it.key().c_str()));
            netClass->clearance = clearance;
            netClass->track = track;
            netClass->pairGap = gap;
            netClass->pairWidth = width;
            if (!ClassRouting(entry, *netClass)) return false;
            // A class with a clearance also gets a spacing rule that names it as the first net
            // class and leaves the rule's other members as constructed. A clearance of 0 adds no
            // rule.
            if (clearance > 0) {
                CSpacingRule rule;
                rule.firstNetClass = netClass;
                rule.spacing = clearance;
                items.SpacingRules().AddRule(rule);
            }
        }
        return true;
    }

    // A class's narrowest track, type text and round via (size and drill).
    bool ClassRouting(const Json& entry, CNetClass& netClass) {
        // Reads the keys that Write leaves out when they hold their usual value, so a missing key
        // is normal here and keeps what a new class has, apart from the minimum width, which then
        // becomes 0.
        int minimum = 0;
        if (!Length(entry, "minimum_width", minimum)) return false;
        netClass.minimumWidth = minimum;
        if (entry.contains("type")) {
            std::string type;
            if (!Text(entry["type"], "a net class's type", type)) return false;
            netClass.typeText = CString(type.c_str());
        }
        if (!entry.contains("via")) return true;
        const Json& via = entry["via"];
        int size = 0, drill = 0;
        if (!Object(via, "a net class's via", {"size", "drill"})) return false;
        if (!via.contains("size")) return Fail(via, "a via needs its \"size\"");
        // The size must be at least 1. The drill may be left out and then stays 0, which makes a
        // style without a hole.
        if (!Int(via["size"], "size", 1, INT_MAX, size) || !Length(via, "drill", drill)) return false;
        CPadShapeGeometry g;
        g.kind = kCircle;
        g.first = size;
        g.second = size;
        // The style comes from the shared table, so a via on the board with the same size and
        // drill gets the very same style object.
        netClass.viaStyle = Style(g, drill, nullptr);
        return true;
    }

    // Fills the nets table, through which pads, vias, tracks, zones, pairs and drawings find their
    // net, so it has to run before all of them.
    bool ReadNets(const Json& root) {
        return Each(root, "nets", [&](const Json& entry) {
            std::string name, className;
            if (!Object(entry, "a net", {"name", "class"})) return false;
            if (!entry.contains("name")) return Fail(entry, "a net needs a \"name\"");
            if (!Text(entry["name"], "a net's name", name)) return false;
            // The empty name is refused as well as a repeated one, as an entry without a net is
            // expressed by leaving out its "net" key.
            if (name.empty() || nets.count(name)) return Fail(entry["name"], "net names must be unique and not empty");
            CNet* net = items.AddNet(CString(name.c_str()), true);
            nets[name] = net;
            if (entry.contains("class")) {
                if (!Text(entry["class"], "a net's class", className)) return false;
                CNetClass* netClass = items.FindNetClass(CString(className.c_str()));
                if (!netClass) return Fail(entry["class"], "no net class \"" + className + "\"");
                net->SetNetClass(netClass);
            }
            return true;
        });
    }

    // The style of the geometry and drill, made on first use.
    CPadStyle* Style(const CPadShapeGeometry& g, int drill, const CBoundaryShape* outline) {
        // The key joins all values that make a style differ: kind, both sizes, corner, rotation,
        // offset and drill. A new geometry value must be added here too, or two different pads
        // would share the first one's style.
        std::string key = std::to_string(g.kind) + "," + std::to_string(g.first) + "," + std::to_string(g.second) +
                          "," + std::to_string(g.corner) + "," + std::to_string(g.rotation.Value()) + "," +
                          std::to_string(g.offset.x) + "," + std::to_string(g.offset.y) + "," + std::to_string(drill);
        // Free outlines can agree in all the numbers above and still differ in shape, so the
        // outline's JSON text becomes part of the key.
        if (outline) key += "," + HostOutlineForm::WriteOutline(*outline, true).dump();
        auto it = styles.find(key);
        if (it != styles.end()) return it->second;
        // Names count the styles made in this read: with two in the table, the next is P3.
        const CString name(("P" + std::to_string(styles.size() + 1)).c_str());
        // A drill of 0 means no hole, and the last argument says whether there is one.
        auto style = std::make_unique<CPadStyle>(name, ShapeValues(g), drill, drill > 0);
        style->SetGeometry(g);
        if (outline) style->SetOutline(*outline);
        // The design takes ownership, and the returned pointer is what the table and the pads
        // keep.
        CPadStyle* made = items.AddPadStyle(std::move(style));
        styles[key] = made;
        return made;
    }

    // A pad stands on one copper layer or on all of them.
    bool PadLayer(const Json& entry, CLayer*& layer) {
        // A null layer stands for all copper layers. It is the result both when "layers" is left
        // out and when the list is as long as the stack.
        layer = nullptr;
        if (!entry.contains("layers")) return true;
        const Json& list = entry["layers"];
        if (!list.is_array() || list.empty()) return Fail(list, "\"layers\" must be a list of copper layers");
        std::vector<CLayer*> on;
        for (const Json& name : list) {
            CLayer* l = nullptr;
            if (!Layer(name, l)) return false;
            on.push_back(l);
        }
        // On a board with a single copper layer, naming that layer means all layers, so the result
        // stays null. With four layers, one name gives that layer, four names give null, and two
        // or three are refused.
        if (on.size() == 1 && layers.size() > 1) layer = on.front();
        else if (on.size() != layers.size()) return Fail(list, "a pad stands on one copper layer or on all of them");
        return true;
    }

    // Runs after the components, so that the owners exist, and before the tracks, whose ends may
    // join a pad.
    bool ReadPads(const Json& root) {
        return Each(root, "pads", [&](const Json& entry) {
            if (!Object(entry, "a pad",
                        {"component", "name", "at", "kind", "size", "corner", "rotation", "offset", "drill", "layers",
                         "net", "outline"}))
                return false;
            std::string component, name;
            if (entry.contains("component") && !Text(entry["component"], "a pad's component", component)) return false;
            if (entry.contains("name") && !Text(entry["name"], "a pad's name", name)) return false;
            CPoint at;
            if (!entry.contains("at")) return Fail(entry, "a pad needs its position \"at\"");
            if (!Point(entry["at"], at)) return false;
            CPadShapeGeometry g;
            int drill = 0;
            CBoundaryShape outline;
            // Everything that can be refused is read before the pad is made, so a refused entry
            // adds no pad to the design.
            if (!PadGeometry(entry, g, drill, outline)) return false;
            const bool free = g.kind == kFreeOutline;
            CLayer* layer = nullptr;
            CNet* net = nullptr;
            if (!PadLayer(entry, layer) || !Net(entry, net)) return false;

            // A component name without an instance is not refused: the pad is then made without an
            // owner. A pad without the key looks up the empty name, which ReadComponents does not
            // allow, so it has no owner either.
            auto owner = instances.find(component);
            CPad* pad = items.AddNode<CPad>(owner == instances.end() ? nullptr : owner->second, CString(name.c_str()));
            // Kept as an attribute even when no such component exists, because Write takes the
            // "component" key from here and not from the owner.
            if (entry.contains("component")) pad->SetAttribute(CString(kComponentAttribute), 0, CString(component.c_str()));
            // The outline goes in for free outlines and nothing else, since it would otherwise
            // become part of the style's key.
            pad->SetStyle(Style(g, drill, free ? &outline : nullptr));
            pad->SetPosition(at);
            pad->SetLayer(layer);
            // Style, position and layer are set before the shape is placed. Join later tests track
            // ends against the shape of the pad.
            pad->PlaceShape();
            if (net) items.AddNodeToNet(net, pad);
            readPads.push_back(pad);
            return true;
        });
    }

    // Runs after the nets and before the tracks, for the same reason as the pads: Join looks for
    // vias among the nodes of the net.
    bool ReadVias(const Json& root) {
        return Each(root, "vias", [&](const Json& entry) {
            if (!Object(entry, "a via", {"at", "size", "drill", "layers", "net"})) return false;
            CPoint at;
            int size = 0, drill = 0;
            if (!entry.contains("at")) return Fail(entry, "a via needs its position \"at\"");
            if (!entry.contains("size")) return Fail(entry, "a via needs its \"size\"");
            if (!Point(entry["at"], at) || !Int(entry["size"], "size", 1, INT_MAX, size) || !Length(entry, "drill", drill))
                return false;
            // Without "layers" a via goes through the whole stack. ReadLayers has refused an empty
            // list, so the subtraction cannot wrap.
            std::size_t top = 0, bottom = layers.size() - 1;
            if (entry.contains("layers")) {
                const Json& span = entry["layers"];
                if (!span.is_array() || span.size() != 2) return Fail(span, "\"layers\" must be [top, bottom]");
                CLayer *a = nullptr, *b = nullptr;
                if (!Layer(span[0], a) || !Layer(span[1], b)) return false;
                // The order of a copper layer is its index in layers, so the two values can be
                // compared and used as indexes below.
                top = static_cast<std::size_t>(a->order);
                bottom = static_cast<std::size_t>(b->order);
                if (top > bottom) return Fail(span, "a via's top layer must lie above its bottom layer");
            }
            CNet* net = nullptr;
            if (!Net(entry, net)) return false;
            CPadShapeGeometry g;
            g.kind = kCircle;
            g.first = size;
            g.second = size;
            CVia* via = items.AddNode<CVia>();
            via->SetStyle(Style(g, drill, nullptr));
            via->SetPosition(at);
            // A via through the whole stack keeps a null span, which Write turns back into the
            // first and last copper layer. With four layers, a via from index 0 to 1 gives bottom
            // + 1 = 2, which is not 4, so it gets a span.
            if (top != 0 || bottom + 1 != layers.size()) {
                // Vias over the same two layers share one span, which is added when it is first
                // needed and named after both layers, such as Top-Inner1.
                via->span = items.FindLayerSpan(layers[top], layers[bottom]);
                if (!via->span) via->span = items.AddLayerSpan(layers[top], layers[bottom], layers[top]->GetName() + "-" + layers[bottom]->GetName());
                // The lands outside the span are switched off. Join asks for the shown land, so a
                // track on such a layer does not connect to this via.
                for (std::size_t i = 0; i < layers.size(); ++i)
                    if (i < top || i > bottom) via->SetLandShown(layers[i], false);
            }
            via->PlaceShape();
            if (net) items.AddNodeToNet(net, via);
            return true;
        });
    }

    // The node a track end joins: a node of its net at the point, a pad or
    // via of the net whose outline holds it, else a junction there.
    CConnectPoint* Join(CNet* net, const CPoint& p, CLayer* layer) {
        // An exact match comes first, so that track ends meeting at one point of a net share one
        // node instead of each getting a junction.
        if (CConnectPoint* exact = CPcbItems::FindNode(net, p, layer)) return exact;
        if (net)
            for (CNode* n : net->Nodes()) {
                // Junctions are left out here because they were already matched by position above.
                // Of the rest, a node counts if it is on the layer and shows its land there.
                auto* point = dynamic_cast<CConnectPoint*>(n);
                if (!point || dynamic_cast<CJunction*>(point) || !point->OnLayer(layer) ||
                    !point->IsLandShown(layer, true))
                    continue;
                // A track may end off the centre of a pad: with a round pad of size 600 at (0, 0),
                // an end at (200, 0) lies 200 from the centre, within the radius of 300, and joins
                // the pad.
                const CBoundaryShape* shape = point->GetShape(nullptr, false);
                if (shape && shape->Contains(CLargePoint(p), true)) return point;
            }
        // Junctions without a net are not in any net's node list, so they are found through the
        // reader's own list. Two such tracks that meet at one point on one layer thus share a
        // junction.
        if (!net)
            for (CJunction* j : looseJunctions)
                if (j->GetPosition() == p && j->OnLayer(layer)) return j;
        CJunction* junction = items.AddNode<CJunction>();
        junction->SetPosition(p);
        junction->SetLayer(layer);
        // The junction has to be recorded in one of the two places, or the next track ending here
        // would not find it and would stay unconnected.
        if (net) items.AddNodeToNet(net, junction);
        else looseJunctions.push_back(junction);
        return junction;
    }

    // Must follow ReadPads and ReadVias. Run earlier, Join would find no pads or vias and put
    // junctions in their place.
    bool ReadTracks(const Json& root) {
        return Each(root, "tracks", [&](const Json& entry) {
            if (!Object(entry, "a track", {"points", "sweeps", "width", "layer", "net"})) return false;
            if (!entry.contains("points") || !entry["points"].is_array() || entry["points"].size() < 2)
                return Fail(entry.contains("points") ? entry["points"] : entry, "a track needs two or more \"points\"");
            const Json& pts = entry["points"];
            std::vector<CPoint> points(pts.size());
            for (std::size_t i = 0; i < pts.size(); ++i)
                if (!Point(pts[i], points[i])) return false;
            // One sweep for each segment, so one fewer than the points. The value 0 is a straight
            // segment, which is what a track without "sweeps" has throughout.
            std::vector<int> sweeps(points.size() - 1, 0);
            if (entry.contains("sweeps")) {
                const Json& s = entry["sweeps"];
                if (!s.is_array() || s.size() != sweeps.size())
                    return Fail(s, "\"sweeps\" must hold one value per segment (" + std::to_string(sweeps.size()) + ")");
                for (std::size_t i = 0; i < sweeps.size(); ++i) {
                    // A sweep may turn either way but must stay below a full turn.
                    if (!Int(s[i], "sweep", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, sweeps[i])) return false;
                    // An arc is fixed by its two end points and its sweep, and equal end points
                    // would leave its centre undetermined.
                    if (sweeps[i] != 0 && points[i] == points[i + 1])
                        return Fail(s[i], "an arc needs two different end points");
                }
            }
            int width = 0;
            if (!entry.contains("width")) return Fail(entry, "a track needs its \"width\"");
            if (!Int(entry["width"], "width", 1, INT_MAX, width)) return false;
            if (!entry.contains("layer")) return Fail(entry, "a track needs its \"layer\"");
            CLayer* layer = nullptr;
            CNet* net = nullptr;
            if (!Layer(entry["layer"], layer) || !Net(entry, net)) return false;
            // Joining may add junctions to the design, so it comes after all checks of the entry.
            CConnectPoint* a = Join(net, points.front(), layer);
            CConnectPoint* b = Join(net, points.back(), layer);
            CTrack* track = items.AddTrack(net, a, b, width);
            track->layer = layer;
            track->shape.Start(points[0]);
            // The sweep at i - 1 belongs to the segment that ends at point i. Three points with
            // sweeps [0, s] give a straight line to the second point and an arc to the third.
            for (std::size_t i = 1; i < points.size(); ++i) track->shape.ArcTo(points[i], sweeps[i - 1]);
            // The width is held twice, by the track and by its shape. Write reads the one of the
            // track, so a change must reach both.
            track->shape.SetWidth(width);
            return true;
        });
    }

    bool ReadZones(const Json& root) {
        return Each(root, "zones", [&](const Json& entry) {
            if (!Object(entry, "a zone",
                        {"layer", "net", "keepout", "thermal_gap", "spoke_width", "clearance", "outline", "filled"}))
                return false;
            // The zone is held here until it is complete, so a refusal on the way simply drops it.
            auto zone = std::make_unique<CTemplate>();
            int gap = 0, spoke = 0, clearance = 0;
            if (!entry.contains("layer")) return Fail(entry, "a zone needs its \"layer\"");
            if (!entry.contains("outline")) return Fail(entry, "a zone needs its \"outline\"");
            if (!Layer(entry["layer"], zone->layer) || !Net(entry, zone->net) || !Flag(entry, "keepout", zone->keepout) ||
                !Length(entry, "thermal_gap", gap) || !Length(entry, "spoke_width", spoke) ||
                !Length(entry, "clearance", clearance) || !Outline(entry["outline"], zone->outline))
                return false;
            zone->thermalGap = gap;
            zone->spokeWidth = spoke;
            zone->clearance = clearance;
            if (entry.contains("filled")) {
                const Json& filled = entry["filled"];
                if (!filled.is_array()) return Fail(filled, "\"filled\" must be a list of outlines");
                for (const Json& f : filled) {
                    // The outline is read straight into the new last element. If it is refused,
                    // the whole zone goes with it.
                    zone->filled.emplace_back();
                    if (!Outline(f, zone->filled.back())) return false;
                }
            }
            // Has to come before the move in the next line, after which zone is null.
            AddPour(*zone);
            items.Templates().push_back(std::move(zone));
            return true;
        });
    }

    // Needs the pads as well as the nets, because the end pads of a pair are chosen from the nodes
    // its nets have by now.
    bool ReadPairs(const Json& root) {
        return Each(root, "pairs", [&](const Json& entry) {
            if (!Object(entry, "a pair", {"nets", "gap"})) return false;
            if (!entry.contains("nets") || !entry["nets"].is_array() || entry["nets"].size() != 2)
                return Fail(entry.contains("nets") ? entry["nets"] : entry, "a pair needs its two \"nets\"");
            CNet* two[2] = {nullptr, nullptr};
            for (int i = 0; i < 2; ++i) {
                const Json& n = entry["nets"][i];
                std::string name;
                if (!Text(n, "a net", name)) return false;
                auto it = nets.find(name);
                if (it == nets.end()) return Fail(n, "no net \"" + name + "\"");
                two[i] = it->second;
            }
            // A pair of one net with itself would have no second conductor.
            if (two[0] == two[1]) return Fail(entry["nets"], "a pair needs two different nets");
            int gap = 0;
            if (!entry.contains("gap")) return Fail(entry, "a pair needs its \"gap\"");
            if (!Int(entry["gap"], "gap", 0, INT_MAX, gap)) return false;
            CDifferentialPair* pair = items.AddDifferentialPair(two[0], two[1]);
            pair->AddGap(gap);
            SetPairPads(*pair);
            return true;
        });
    }

    // A pair runs between the pads of its nets that lie farthest apart:
    // the first net from its first pad to its pad farthest from it, the
    // second net from its pad nearest the first start to its pad nearest
    // the first end. A net with fewer than two pads leaves the pair
    // without pads.
    static void SetPairPads(CDifferentialPair& pair) {
        // Worked example: the first net has pads at (0,0), (10,0) and (100,0), the second at (0,5)
        // and (100,5). The start is (0,0), and its farthest pad is (100,0), since 10000 is more
        // than 100. The second net then starts at (0,5), with 25 against 10025, and ends at
        // (100,5).
        auto padsOf = [](const CNet* net) {
            std::vector<CPad*> pads;
            for (CNode* n : net->Nodes())
                if (auto* pad = dynamic_cast<CPad*>(n)) pads.push_back(pad);
            return pads;
        };
        // The squared distance is enough for comparing. It is computed in double because both the
        // difference of two int coordinates and its square can exceed the int range.
        auto distance = [](const CPad* a, const CPad* b) {
            const double dx = double(a->GetPosition().x) - b->GetPosition().x, dy = double(a->GetPosition().y) - b->GetPosition().y;
            return dx * dx + dy * dy;
        };
        // Gives the pad farthest from or nearest to a pad, passing over one excepted pad. The
        // comparison is strict, so of pads at equal distance the first in the net's node order
        // wins.
        auto pick = [&](const std::vector<CPad*>& pads, const CPad* from, const CPad* except, bool farthest) {
            CPad* best = nullptr;
            for (CPad* pad : pads)
                if (pad != except && (!best || (farthest ? distance(pad, from) > distance(best, from)
                                                          : distance(pad, from) < distance(best, from))))
                    best = pad;
            return best;
        };
        const std::vector<CPad*> first = padsOf(pair.GetFirstNet()), second = padsOf(pair.GetSecondNet());
        // With two or more pads in each net, every pick below still has a candidate after the
        // excepted pad is passed over, so none of the four pads is null.
        if (first.size() < 2 || second.size() < 2) return;
        CPad* p1 = first.front();
        CPad* q1 = pick(first, p1, p1, true);
        CPad* p2 = pick(second, p1, nullptr, false);
        // The start of the second net is excepted, so its two ends are always different pads, even
        // if that start is also the pad nearest to the first net's end.
        CPad* q2 = pick(second, q1, p2, false);
        pair.SetPads(p1, q1, p2, q2);
    }

    // --- Keys of the board beside its copper ------------------------------

    // The other layers: silk screen, documentation and the like, each of a
    // layer type by name (made on first use), after the copper layers.
    bool ReadOtherLayers(const Json& root) {
        // Runs after ReadLayers, since the order of these layers continues that of the copper
        // layers, and before whatever looks up a layer through AnyLayer.
        return Each(root, "otherLayers", [&](const Json& entry) {
            if (!Object(entry, "a layer", {"name", "type", "side", "number", "bias"})) return false;
            std::string name, type;
            int side = 5;
            if (!entry.contains("name") || !Text(entry["name"], "a layer's name", name)) 
                return entry.contains("name") ? false : Fail(entry, "a layer needs a \"name\"");
            if (entry.contains("type") && !Text(entry["type"], "a layer's type", type)) return false;
            if (entry.contains("side") && !Int(entry["side"], "side", 0, 5, side)) return false;
            if (name.empty() || items.FindLayer(CString(name.c_str())))
                return Fail(entry["name"], "layer names must be unique and not empty");
            // Stays null for a layer without a type, which is then added without a layer class.
            CLayerClass* layerClass = nullptr;
            if (!type.empty()) {
                layerClass = items.FindLayerClass(CString(type.c_str()));
                if (!layerClass) layerClass = items.AddLayerClass(CString(type.c_str()), CLayer::kDrawingType);
                // A type made in the line above is a drawing type, so this catches names of
                // electrical classes that already exist, such as Copper.
                if (layerClass->type == CLayer::kElectricalType) return Fail(entry["type"], "a copper layer type");
            }
            CLayer* layer = items.AddLayer(CString(name.c_str()), layerClass, CLayer::kDrawingType, side);
            // With four copper layers the first other layer gets order 4 and the second 5. The
            // layer must join otherLayers after this line, or its own place would be counted.
            items.SetLayerInOrder(layer, static_cast<int>(layers.size() + otherLayers.size()));
            if (!LayerExtras(entry, *layer)) return false;
            otherLayers.push_back(layer);
            return true;
        });
    }

    // What any layer may carry: the PADS number a PADS import stored and
    // the routing bias (1 horizontal, 2 vertical).
    bool LayerExtras(const Json& entry, CLayer& layer) {
        if (entry.contains("number")) {
            int number = 0;
            if (!Int(entry["number"], "number", -100, 100, number)) return false;
            // Kept as an attribute text, from which Write gets the number back for the "number"
            // key. Both sides have to use the same attribute name.
            layer.SetAttribute("(PadsLayerNumber)", 0, CString::Formatted("%d", number));
        }
        return !entry.contains("bias") || Int(entry["bias"], "bias", 0, 5, layer.bias);
    }

    // Grids, units, the default styles' sizes.
    bool ReadSettings(const Json& root) {
        // Without the key the settings of the design stay as they are.
        if (!root.contains("settings")) return true;
        const Json& entry = root["settings"];
        if (!Object(entry, "the settings", {"units", "precision", "workingGrid", "screenGrid", "trackWidth", "textHeight",
                                            "textWidth"}))
            return false;
        CBoardSettings& settings = items.Board().Settings();
        // Unit name and precision start from the design's present values, so that SetUnits below
        // keeps whichever of the two the entry does not give.
        int precision = design->GetUnitPrecision(), trackWidth = 0, height = 0, width = 0;
        std::string units(design->GetUnitName().GetString());
        if ((entry.contains("units") && !Text(entry["units"], "units", units)) ||
            (entry.contains("precision") && !Int(entry["precision"], "precision", 0, 9, precision)) ||
            !Length(entry, "workingGrid", settings.workingGrid) || !Length(entry, "screenGrid", settings.screenGrid) ||
            !Length(entry, "trackWidth", trackWidth) || !Length(entry, "textHeight", height) ||
            !Length(entry, "textWidth", width))
            return false;
        design->SetUnits(CString(units.c_str()), precision);
        // A width of 0 counts as not given and leaves the default track style alone. The text
        // height below is treated the same way, and a text width without a height has no effect.
        if (trackWidth > 0) settings.defaultTrackStyle = items.Board().AddTrackStyle("Default", trackWidth);
        if (height > 0) {
            // A style with the same height and width is taken as the default if there is one, so a
            // second like it is not added.
            CTextStyle* style = design->Styles().FindTextStyle(height, width);
            if (!style) style = design->Styles().AddTextStyle("Default", height, width);
            settings.defaultTextStyle = style;
        }
        return true;
    }

    // Bitmaps placed on the board.
    bool ReadBitmaps(const Json& root) {
        return Each(root, "bitmaps", [&](const Json& entry) {
            if (!Object(entry, "a bitmap", {"file", "layer", "at", "width", "height", "rotation", "mirrored"})) return false;
            std::string file;
            if (!entry.contains("file")) return Fail(entry, "a bitmap needs its \"file\"");
            if (!Text(entry["file"], "a file name", file)) return false;
            // The bitmap is added first and its members are then read in place, so a refused entry
            // leaves it on the board. The caller learns of that through the false result of the
            // whole read.
            CBitmapInstance* bitmap = items.Board().AddBitmap();
            bitmap->fileName = CString(file.c_str());
            int rotation = 0;
            if ((entry.contains("layer") && !AnyLayer(entry["layer"], bitmap->layer)) ||
                (entry.contains("at") && !Point(entry["at"], bitmap->position)) || !Length(entry, "width", bitmap->width) ||
                !Length(entry, "height", bitmap->height) || !Flag(entry, "mirrored", bitmap->mirrored) ||
                (entry.contains("rotation") &&
                 !Int(entry["rotation"], "rotation", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, rotation)))
                return false;
            // The form allows negative rotations, so the value is normalized before it becomes an
            // angle.
            bitmap->rotation = CAngle(CAngle::Normalized(rotation));
            return true;
        });
    }

    // The pad geometry keys that board pads and footprint pads share.
    bool PadGeometry(const Json& entry, CPadShapeGeometry& g, int& drill, CBoundaryShape& outline) {
        // Board pads and footprint pads both come through here, so a change to the pad keys
        // applies to both.
        if (!PadShape(entry, kFreeOutline, g, drill)) return false;
        const bool free = g.kind == kFreeOutline;
        // The outline must be present for a free outline and absent for the other kinds. The check
        // refuses both mismatches and picks the message by the kind.
        if (free != entry.contains("outline"))
            return Fail(entry, free ? "a pad of kind 0 needs its \"outline\"" : "only pads of kind 0 have an \"outline\"");
        return !free || Outline(entry["outline"], outline);
    }

    // Footprints: their pads (numbered, in footprint coordinates, with the
    // geometry of board pads) and their drawing.
    bool ReadFootprints(const Json& root) {
        // Must run before ReadComponents, which looks footprints up by name, and after both layer
        // steps, whose layers its pads and drawings use.
        return Each(root, "footprints", [&](const Json& entry) {
            if (!Object(entry, "a footprint", {"name", "pads", "drawing"})) return false;
            std::string name;
            if (!entry.contains("name")) return Fail(entry, "a footprint needs a \"name\"");
            if (!Text(entry["name"], "a footprint's name", name)) return false;
            if (name.empty() || design->FindSymbol(CString(name.c_str())))
                return Fail(entry["name"], "footprint names must be unique and not empty");
            CSymbol* symbol = design->NewSymbol(CString(name.c_str()));
            // The pads are read by a nested Each. Its failure has to be passed on here, or the
            // drawing would still be read after a refused pad.
            if (!Each(entry, "pads", [&](const Json& p) {
                    if (!Object(p, "a footprint pad", {"number", "at", "kind", "size", "corner", "rotation", "offset",
                                                       "drill", "layers", "outline"}))
                        return false;
                    int number = 0;
                    CPoint at;
                    if (!p.contains("number") || !p.contains("at")) return Fail(p, "a footprint pad needs \"number\" and \"at\"");
                    if (!Int(p["number"], "number", 0, INT_MAX, number) || !Point(p["at"], at)) return false;
                    CPadShapeGeometry g;
                    int drill = 0;
                    CBoundaryShape outline;
                    CLayer* layer = nullptr;
                    if (!PadGeometry(p, g, drill, outline) || !PadLayer(p, layer)) return false;
                    // Footprint pads use the same style table as board pads, so a board pad with
                    // the same geometry and drill shares the style of its footprint pad.
                    CFreePad* pad = symbol->AddPad(std::make_unique<CFreePad>(
                        number, at, Style(g, drill, g.kind == kFreeOutline ? &outline : nullptr)));
                    pad->SetLayer(layer);
                    return true;
                }))
                return false;
            return Each(entry, "drawing", [&](const Json& d) {
                if (!Object(d, "a footprint drawing", {"layer", "width", "filled", "outline"})) return false;
                CLayer* layer = nullptr;
                int width = 0;
                bool filled = false;
                HostOutline outline;
                if (!d.contains("layer") || !d.contains("outline")) return Fail(d, "a drawing needs \"layer\" and \"outline\"");
                if (!AnyLayer(d["layer"], layer) || !Length(d, "width", width) || !Flag(d, "filled", filled) ||
                    !HostOutlineForm::ReadOutline(document, d["outline"], outline, error))
                    return false;
                // The width is a key of its own beside the outline, so it is set on a copy of the
                // shape before that becomes the drawing.
                CBoundaryShape shape = outline.shape;
                shape.SetWidth(width);
                symbol->AddCopper(std::make_unique<CFreeCopper>(shape, layer, nullptr, filled));
                return true;
            });
        });
    }

    // Components, each with one instance of its footprint; the pads that
    // name the component become the instance's.
    bool ReadComponents(const Json& root) {
        // Runs after ReadFootprints and before ReadPads, which finds the owner of a pad in the
        // instances stored at the end of this step.
        return Each(root, "components", [&](const Json& entry) {
            if (!Object(entry, "a component",
                        {"name", "footprint", "reference", "at", "rotation", "mirrored", "placed", "attributes", "layer"}))
                return false;
            std::string name, footprint, reference;
            if (!entry.contains("name") || !entry.contains("footprint"))
                return Fail(entry, "a component needs \"name\" and \"footprint\"");
            if (!Text(entry["name"], "a component's name", name) || !Text(entry["footprint"], "a footprint", footprint))
                return false;
            if (entry.contains("reference") && !Text(entry["reference"], "a reference prefix", reference)) return false;
            if (name.empty() || instances.count(name)) return Fail(entry["name"], "component names must be unique and not empty");
            CSymbol* symbol = design->FindSymbol(CString(footprint.c_str()));
            if (!symbol) return Fail(entry["footprint"], "no footprint \"" + footprint + "\"");
            CPoint at;
            int rotation = 0;
            bool mirrored = false, placed = true;
            if (entry.contains("at") && !Point(entry["at"], at)) return false;
            if (entry.contains("rotation") &&
                !Int(entry["rotation"], "rotation", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, rotation))
                return false;
            if (!Flag(entry, "mirrored", mirrored) || !Flag(entry, "placed", placed)) return false;
            // An embedded component stands on a copper layer inside the stack.
            CLayer* layer = nullptr;
            // The layer stays null when the key is left out, and that null is passed on to the
            // instance.
            if (entry.contains("layer") && !Layer(entry["layer"], layer)) return false;
            // Names, placement and layer have been checked by now. The attributes are read later,
            // so an attribute that is no text is refused after the component exists.
            CComponent* component = design->NewComponent(CString(name.c_str()));
            component->SetFootprintName(CString(footprint.c_str()));
            component->SetDefaultReference(CString(reference.c_str()));
            CSymbolInstance* instance = component->AddSymbolInstance(symbol);
            instance->SetPosition(at);
            instance->SetRotation(CAngle::Normalized(rotation));
            // Mirroring comes after position and rotation and uses the component's own position as
            // its reference point.
            if (mirrored) instance->Mirror(true, at);
            instance->SetPlaced(placed);
            instance->SetLayer(layer);
            if (entry.contains("attributes")) {
                const Json& attributes = entry["attributes"];
                if (!attributes.is_object()) return Fail(attributes, "\"attributes\" must be an object of texts");
                for (auto it = attributes.begin(); it != attributes.end(); ++it) {
                    std::string value;
                    if (!Text(it.value(), "an attribute's value", value)) return false;
                    // The attributes go to the instance and not to the component, in the same way
                    // as board pads carry theirs.
                    instance->SetAttribute(CString(it.key().c_str()), 0, CString(value.c_str()));
                }
            }
            instances[name] = instance;
            return true;
        });
    }

    // A zone that pours copper of a net is also a pour outline holding the
    // copper it was filled with.
    void AddPour(const CTemplate& zone) {
        // A keepout holds copper away and a zone without a net has nothing to connect, so neither
        // becomes a pour.
        if (zone.keepout || !zone.net) return;
        CBoardItems& board = items.Board();
        CBoardArea* area = board.AddArea();
        // A zone with two filled pieces gives one area with its outline and two copper items, one
        // for each piece. They all carry fromZone, which tells them from areas and copper that did
        // not come from a zone.
        area->kind = 1;
        area->shape = zone.outline;
        area->layer = zone.layer;
        area->net = zone.net;
        area->fromZone = true;
        for (const CBoundaryShape& filled : zone.filled) {
            CBoardCopper* copper = board.AddCopper();
            copper->shape = filled;
            copper->layer = zone.layer;
            copper->net = zone.net;
            copper->kind = 1;
            copper->filled = true;
            copper->fromZone = true;
        }
    }

    // Board outlines, on a layer of the form or on none.
    bool ReadOutlines(const Json& root) {
        return Each(root, "outlines", [&](const Json& entry) {
            if (!Object(entry, "a board outline", {"layer", "outline"})) return false;
            if (!entry.contains("outline")) return Fail(entry, "a board outline needs its \"outline\"");
            CLayer* layer = nullptr;
            if (entry.contains("layer") && !AnyLayer(entry["layer"], layer)) return false;
            HostOutline outline;
            if (!HostOutlineForm::ReadOutline(document, entry["outline"], outline, error)) return false;
            auto board = std::make_unique<CBoardOutline>();
            // Assigns just the CShape part of the board outline, so the members that CBoardOutline
            // adds, such as its layer, are set separately.
            static_cast<CShape&>(*board) = outline.shape;
            board->layer = layer;
            items.Boards().push_back(std::move(board));
            return true;
        });
    }

    // Free copper (on a copper layer, of a net or none) and drawing (on any
    // other layer); null after a refusal.
    CBoardCopper* DrawingEntry(const Json& entry) {
        // Serves the "drawing" list and the "copper" lists of groups alike. That is why it returns
        // the item: a group has to list it among its members.
        if (!Object(entry, "a drawing", {"layer", "width", "filled", "net", "kind", "outline"})) return nullptr;
        if (!entry.contains("layer") || !entry.contains("outline")) {
            Fail(entry, "a drawing needs \"layer\" and \"outline\"");
            return nullptr;
        }
        CLayer* layer = nullptr;
        CNet* net = nullptr;
        int width = 0, kind = 0;
        bool filled = false;
        HostOutline outline;
        if (!AnyLayer(entry["layer"], layer) || !Net(entry, net) || !Length(entry, "width", width) ||
            !Flag(entry, "filled", filled) || (entry.contains("kind") && !Int(entry["kind"], "kind", 0, 255, kind)) ||
            !HostOutlineForm::ReadOutline(document, entry["outline"], outline, error))
            return nullptr;
        // Added after all keys have been accepted, so a refused drawing leaves nothing behind. The
        // board owns the item, and callers get a plain pointer.
        CBoardCopper* copper = items.Board().AddCopper();
        copper->shape = outline.shape;
        copper->shape.SetWidth(width);
        copper->layer = layer;
        copper->net = net;
        copper->kind = kind;
        copper->filled = filled;
        return copper;
    }

    bool ReadDrawing(const Json& root) {
        return Each(root, "drawing", [&](const Json& entry) { return DrawingEntry(entry) != nullptr; });
    }

    // A free text of the board, with a text style of its height and stroke
    // width; null after a refusal.
    CFreeText* TextEntry(const Json& entry) {
        // Like DrawingEntry, this serves a list of the board, "texts", and the text lists of
        // groups, which need the pointer for their members.
        if (!Object(entry, "a text",
                    {"text", "at", "layer", "height", "width", "rotation", "mirrored", "justification", "underline",
                     "font", "fontFile", "barcode"}))
            return nullptr;
        std::string text;
        CPoint at;
        if (!entry.contains("text") || !entry.contains("at")) {
            Fail(entry, "a text needs \"text\" and \"at\"");
            return nullptr;
        }
        if (!Text(entry["text"], "a text", text) || !Point(entry["at"], at)) return nullptr;
        CLayer* layer = nullptr;
        int height = 0, width = 0, rotation = 0;
        bool mirrored = false;
        if (entry.contains("layer") && !AnyLayer(entry["layer"], layer)) return nullptr;
        if (!Length(entry, "height", height) || !Length(entry, "width", width) || !Flag(entry, "mirrored", mirrored))
            return nullptr;
        if (entry.contains("rotation") &&
            !Int(entry["rotation"], "rotation", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, rotation))
            return nullptr;
        int justification = 0;
        bool underline = false;
        if ((entry.contains("justification") && !Int(entry["justification"], "justification", 0, 2, justification)) ||
            !Flag(entry, "underline", underline))
            return nullptr;
        const CTypeFont* font = nullptr;
        if (!TextFont(entry, font)) return nullptr;
        CDesignStyles& styles = design->Styles();
        CTextStyle* style = nullptr;
        // The font must match as well as height and line width, so the styles are compared here
        // and not through FindTextStyle, which ReadSettings calls with the two sizes alone.
        for (const auto& s : styles.TextStyles())
            if (s->GetHeight() == height && s->GetLineWidth() == width && s->GetTypeFont() == font) {
                style = s.get();
                break;
            }
        if (!style) {
            // The number is one more than the count of styles present: with three in the design,
            // the new one is Text4.
            style = styles.AddTextStyle(CString::Formatted("Text%d", static_cast<int>(styles.TextStyles().size()) + 1), height, width);
            style->SetTypeFont(font);
        }
        auto item = std::make_unique<CFreeText>(CString(text.c_str()), at, style);
        item->SetLayer(layer);
        item->SetAngle(CAngle(CAngle::Normalized(rotation)));
        item->SetMirrored(mirrored);
        item->SetJustification(justification);
        item->SetUnderlined(underline);
        items.Texts().push_back(std::move(item));
        // The list holds owning pointers, so the address handed out stays valid when further texts
        // are added.
        return items.Texts().back().get();
    }

    // A text's type or barcode font: "font" names it (none: the stroke
    // font), "fontFile" the file it is read from, "barcode" makes it a
    // barcode font. Texts naming one font with one file and kind share it.
    bool TextFont(const Json& entry, const CTypeFont*& font) {
        font = nullptr;
        std::string name, file;
        bool barcode = false;
        if ((entry.contains("font") && !Text(entry["font"], "a font's name", name)) ||
            (entry.contains("fontFile") && !Text(entry["fontFile"], "a font file", file)) ||
            !Flag(entry, "barcode", barcode))
            return false;
        // Without a font name the result is null and the text uses the stroke font. A file or the
        // barcode flag would then have nothing to apply to, so they are refused.
        if (name.empty()) {
            if (!file.empty() || barcode) return Fail(entry, "a text with \"fontFile\" or \"barcode\" needs its \"font\"");
            return true;
        }
        // The key is name, line break, file, and for a barcode font a further line break and b. A
        // font Sans from a.ttf and the barcode font of the same name and file therefore have
        // different keys and stay two fonts.
        for (const auto& [key, made] : fonts)
            if (key == name + '\n' + file + (barcode ? "\nb" : "")) {
                font = made;
                return true;
            }
        CTypeFont* made = items.Board().AddFont(CString(name.c_str()));
        made->SetFile(CString(file.c_str()));
        made->SetBarcode(barcode);
        // The key must be built exactly as in the search above, or a font would be made anew for
        // each text that names it.
        fonts.emplace_back(name + '\n' + file + (barcode ? "\nb" : ""), made);
        font = made;
        return true;
    }

    bool ReadTexts(const Json& root) {
        return Each(root, "texts", [&](const Json& entry) { return TextEntry(entry) != nullptr; });
    }

    // A group's members, made in place: its copper (the first is the main
    // copper), its texts and, by their index in "pads", its pads.
    bool GroupMembers(const Json& entry, CBoardGroup& group) {
        // The three lists are read in this order and the first refusal ends them. Copper and texts
        // are made here and also stand on the board as ordinary items; pads are existing ones that
        // the group merely refers to.
        return Each(entry, "copper",
                    [&](const Json& c) {
                        CBoardCopper* member = DrawingEntry(c);
                        if (!member) return false;
                        if (!group.mainCopper) group.mainCopper = member;
                        group.members.push_back(member);
                        return true;
                    }) &&
               Each(entry, "texts",
                    [&](const Json& t) {
                        CFreeText* member = TextEntry(t);
                        if (member) group.members.push_back(member);
                        return member != nullptr;
                    }) &&
               Each(entry, "pads", [&](const Json& p) {
                   int index = 0;
                   // Without this check the allowed range for an empty board would be 0 to -1.
                   // With five pads the range is 0 to 4.
                   if (readPads.empty()) return Fail(p, "the board has no pads");
                   if (!Int(p, "a pad's index", 0, static_cast<long long>(readPads.size()) - 1, index)) return false;
                   group.members.push_back(readPads[static_cast<std::size_t>(index)]);
                   return true;
               });
    }

    // Dimensions, call-outs and drill tables.
    bool ReadGroups(const Json& root) {
        // Runs after ReadPads because drill tables refer to pads by index. Dimensions and
        // call-outs do not list "pads" among their keys, so of the three kinds just the drill
        // tables use that part of GroupMembers.
        return Each(root, "dimensions",
                    [&](const Json& entry) {
                        if (!Object(entry, "a dimension", {"kind", "units", "precision", "base", "copper", "texts"}))
                            return false;
                        // Each group is added to the board before its keys are read, so a refusal
                        // later in the entry leaves it there part filled.
                        CDimension* d = items.Board().AddDimension();
                        if ((entry.contains("kind") && !Int(entry["kind"], "kind", 0, 255, d->dimensionKind)) ||
                            (entry.contains("units") && !Int(entry["units"], "units", 0, 255, d->unitsKind)) ||
                            (entry.contains("precision") && !Int(entry["precision"], "precision", 0, 9, d->precision)))
                            return false;
                        if (entry.contains("base")) {
                            const Json& base = entry["base"];
                            if (!base.is_array() || base.size() != 2) return Fail(base, "\"base\" must be two points");
                            if (!Point(base[0], d->base[0]) || !Point(base[1], d->base[1])) return false;
                        }
                        return GroupMembers(entry, *d);
                    }) &&
               Each(root, "callouts",
                    [&](const Json& entry) {
                        if (!Object(entry, "a call-out", {"style", "first", "second", "copper", "texts"})) return false;
                        CCallOut* c = items.Board().AddCallOut();
                        int style = 0;
                        if ((entry.contains("style") && !Int(entry["style"], "style", 0, UINT_MAX, style)) ||
                            !Length(entry, "first", c->first) || !Length(entry, "second", c->second))
                            return false;
                        c->style = static_cast<unsigned>(style);
                        return GroupMembers(entry, *c);
                    }) &&
               Each(root, "drillTables", [&](const Json& entry) {
                   if (!Object(entry, "a drill table", {"span", "copper", "texts", "pads"})) return false;
                   CDrillTable* t = items.Board().AddDrillTable();
                   if (entry.contains("span")) {
                       const Json& span = entry["span"];
                       if (!span.is_array() || span.size() != 2) return Fail(span, "\"span\" must be [top, bottom]");
                       CLayer *a = nullptr, *b = nullptr;
                       if (!Layer(span[0], a) || !Layer(span[1], b)) return false;
                       // Uses the same spans as the vias: one that ReadVias already made for these
                       // layers is taken, and otherwise one is added under the same kind of name.
                       CLayerSpan* found = items.FindLayerSpan(a, b);
                       t->span = found ? found : items.AddLayerSpan(a, b, a->GetName() + "-" + b->GetName());
                   }
                   return GroupMembers(entry, *t);
               });
    }
};

// A point is written as [x, y] in the design's own integer units.
Json PointJson(const CPoint& p) {
    return Json::array({p.x, p.y});
}

std::string Name(const CString& s) {
    return std::string(static_cast<const char*>(s));
}

} // namespace

// Reads into the design as it is and does not clear it first. After a false result the design
// still holds what was added before the fault, so the caller should not go on using it as a
// complete board.
bool PcbDesignForm::Read(const CHostJsonDocument& document, CDesign& design, std::string& error) {
    DesignReader r(document, error, design.PcbItems());
    const Json& root = document.Root();
    // This list must also hold the keys that no step of DesignReader reads, such as "stack" and
    // "mountingHoles". PcbSolidForm gets the same document at the end of the chain.
    if (!r.Object(root, "a PCB design",
                  {"layers", "classes", "nets", "pads", "vias", "tracks", "zones", "pairs", "otherLayers", "footprints",
                   "components", "outlines", "drawing", "texts", "settings", "bitmaps", "dimensions", "callouts",
                   "drillTables", "stack", "boards", "areas", "mountingHoles", "origin", "designFlags", "attributeNames"}))
        return false;
    r.design = &design;
    // The order follows the lookups, not the order of keys in the file: layers before all that
    // stand on them, classes before nets, footprints before components, components before pads,
    // pads and vias before tracks, and pads before pairs and groups. Each && stops at the first
    // refusal, so the error keeps the first message.
    return r.ReadLayers(root) && r.ReadOtherLayers(root) && r.ReadClasses(root) && r.ReadNets(root) &&
           r.ReadFootprints(root) && r.ReadComponents(root) && r.ReadPads(root) && r.ReadVias(root) &&
           r.ReadTracks(root) && r.ReadZones(root) && r.ReadPairs(root) && r.ReadOutlines(root) &&
           r.ReadDrawing(root) && r.ReadTexts(root) && r.ReadSettings(root) && r.ReadBitmaps(root) &&
           r.ReadGroups(root) && PcbSolidForm::Read(document, design, error);
}

// The design is not touched when the file cannot be read, as the second call is then skipped.
bool PcbDesignForm::ReadFile(const std::string& path, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Read(path, error) && Read(document, design, error);
}

Json PcbDesignForm::Write(CDesign& design) {
    CPcbItems& items = design.PcbItems();
    Json root = Json::object();
    // The electrical layers from top to bottom. The "layers" list comes from here, and so do the
    // first and last layer of a via without a span.
    std::vector<CLayer*> copper;
    for (CLayer* l : items.OrderedLayers())
        if (l->IsElectrical()) copper.push_back(l);
    Json layers = Json::array();
    for (CLayer* l : copper) {
        Json entry{{"name", Name(l->GetName())}};
        CString number;
        if (l->GetAttributeValue("(PadsLayerNumber)", number)) entry["number"] = std::atoi(number.GetString());
        if (l->bias != 0) entry["bias"] = l->bias;
        layers.push_back(std::move(entry));
    }
    // Stays null for a design without net classes, and the "classes" key is then left out below.
    // ReadClasses accepts a missing key.
    Json classesJson;
    if (!items.NetClasses().empty()) {
        Json classes = Json::object();
        for (const auto& c : items.NetClasses())
        {
            Json entry{{"clearance", c->clearance}, {"track", c->track}, {"pair_gap", c->pairGap}, {"pair_width", c->pairWidth}};
            // What only some classes carry is written only for them.
            if (c->minimumWidth != 0) entry["minimum_width"] = c->minimumWidth;
            // Normal is taken as the type that needs no mention, so a class read back without the
            // key must have it from its construction.
            if (c->typeText != CString("Normal")) entry["type"] = Name(c->typeText);
            // A round style has its size in the second value of its geometry; ClassRouting sets
            // both values to the size.
            if (c->viaStyle)
                entry["via"] = Json{{"size", c->viaStyle->GetGeometry().second}, {"drill", c->viaStyle->GetDrillWidth()}};
            classes[Name(c->GetName())] = std::move(entry);
        }
        classesJson = std::move(classes);
    }
    Json nets = Json::array();
    for (const auto& n : items.Nets()) {
        Json entry{{"name", Name(n->GetName())}};
        if (n->GetNetClass()) entry["class"] = Name(n->GetNetClass()->GetName());
        nets.push_back(std::move(entry));
    }
    Json pads = Json::array();
    Json vias = Json::array();
    // Pads and vias are sorted into their lists in node order. Junctions match neither case and
    // are not written, since Join makes them again from the track ends. Nodes without a style are
    // passed over, because size and drill come from it.
    for (const auto& node : items.Nodes()) {
        const CPadStyle* style = node->GetStyle();
        if (auto* pad = dynamic_cast<const CPad*>(node.get()); pad && style) {
            const CPadShapeGeometry& g = style->GetGeometry();
            Json entry = Json::object();
            CString component;
            // Taken from the attribute, so the name of a component that had no instance on reading
            // is written back unchanged.
            if (pad->GetAttributeValue(CString(kComponentAttribute), component)) entry["component"] = Name(component);
            entry["name"] = Name(pad->GetName());
            entry["at"] = PointJson(pad->GetPosition());
            entry["kind"] = static_cast<int>(g.kind);
            entry["size"] = Json::array({g.first, g.second});
            entry["corner"] = g.corner;
            entry["rotation"] = g.rotation.Value();
            entry["offset"] = PointJson(g.offset);
            entry["drill"] = style->GetDrillWidth();
            // A pad without a layer stands on all copper layers, and leaving the key out says the
            // same to PadLayer.
            if (pad->GetLayer()) entry["layers"] = Json::array({Name(pad->GetLayer()->GetName())});
            if (pad->GetNet()) entry["net"] = Name(pad->GetNet()->GetName());
            // Written for free outlines alone, which is the rule PadGeometry enforces on reading.
            if (g.kind == kFreeOutline) entry["outline"] = HostOutlineForm::WriteOutline(style->GetFreeOutline(), true);
            pads.push_back(std::move(entry));
        } else if (auto* via = dynamic_cast<const CVia*>(node.get()); via && style) {
            Json entry{{"at", PointJson(via->GetPosition())},
                       {"size", style->GetGeometry().second},
                       {"drill", style->GetDrillWidth()}};
            // A via with a complete span names its two layers. One without goes through the stack
            // and gets the first and last copper layer, which ReadVias turns back into a null
            // span.
            if (via->span && via->span->start && via->span->end)
                entry["layers"] = Json::array({Name(via->span->start->GetName()), Name(via->span->end->GetName())});
            else if (!copper.empty())
                entry["layers"] = Json::array({Name(copper.front()->GetName()), Name(copper.back()->GetName())});
            if (via->GetNet()) entry["net"] = Name(via->GetNet()->GetName());
            vias.push_back(std::move(entry));
        }
    }
    Json tracks = Json::array();
    for (const auto& t : items.Tracks()) {
        Json points = Json::array(), sweeps = Json::array();
        bool arcs = false;
        // The start of the first segment is written once and then the end of each segment, so two
        // segments give three points and two sweeps, the counts that ReadTracks checks.
        for (POSITION p = t->shape.FirstPosn(); p; p = t->shape.NextPosn(p, false)) {
            const CSegment& s = t->shape.GetSegment(p);
            if (points.empty()) points.push_back(PointJson(s.Start()));
            points.push_back(PointJson(s.End()));
            sweeps.push_back(s.Sweep());
            arcs = arcs || s.IsArc();
        }
        Json entry{{"points", std::move(points)}};
        // Left out when all segments are straight, because the reader then assumes 0 for each of
        // them.
        if (arcs) entry["sweeps"] = std::move(sweeps);
        entry["width"] = t->width;
        if (t->layer) entry["layer"] = Name(t->layer->GetName());
        if (t->net) entry["net"] = Name(t->net->GetName());
        tracks.push_back(std::move(entry));
    }
    Json zones = Json::array();
    for (const auto& z : items.Templates()) {
        // The layer's name is needed in the next line, and ReadZones refuses a zone without a
        // layer.
        if (!z->layer) continue; // poured areas of other readers, not zones
        Json entry{{"layer", Name(z->layer->GetName())}};
        if (z->net) entry["net"] = Name(z->net->GetName());
        entry["keepout"] = z->keepout;
        entry["thermal_gap"] = z->thermalGap;
        entry["spoke_width"] = z->spokeWidth;
        entry["clearance"] = z->clearance;
        entry["outline"] = HostOutlineForm::WriteOutline(z->outline, true);
        Json filled = Json::array();
        for (const CBoundaryShape& f : z->filled) filled.push_back(HostOutlineForm::WriteOutline(f, true));
        // Written even when empty, so a zone that has not been filled shows an empty list.
        entry["filled"] = std::move(filled);
        zones.push_back(std::move(entry));
    }
    Json pairs = Json::array();
    for (const auto& p : items.DifferentialPairs()) {
        int index = 0;
        const CDifferentialGap* gap = p->FirstGap(index);
        // The form has room for one gap, so the first one is written, or 0 for a pair without any.
        pairs.push_back(Json{{"nets", Json::array({Name(p->GetFirstNet()->GetName()), Name(p->GetSecondNet()->GetName())})},
                             {"gap", gap ? gap->gap : 0}});
    }
    Json board = WriteBoardKeys(design);
    // Keys in the form's order; the lists are made first and moved in, since
    // adding a key may move the others.
    root["layers"] = std::move(layers);
    // The null test matches the start value of classesJson, so an empty object is not written for
    // a board without classes.
    if (!classesJson.is_null()) root["classes"] = std::move(classesJson);
    root["nets"] = std::move(nets);
    root["pads"] = std::move(pads);
    root["vias"] = std::move(vias);
    root["tracks"] = std::move(tracks);
    root["zones"] = std::move(zones);
    root["pairs"] = std::move(pairs);
    // These keys follow the copper ones. A key that root already has would be replaced here, so
    // the names in the two sets must differ.
    for (auto it = board.begin(); it != board.end(); ++it) root[it.key()] = std::move(it.value());
    // Comes last and gets the whole object, so it adds to what is already there.
    PcbSolidForm::Write(design, root);
    return root;
}

// The whole JSON is built in memory before the file is written, so the design is not read while
// writing goes on.
bool PcbDesignForm::WriteFile(const std::string& path, CDesign& design, std::string& error) {
    return CHostJsonDocument::Write(path, Write(design), error);
}
