#include "platform/corlow/PcbDesignForm.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/HostFormReader.h"
#include "platform/corlow/HostOutlineForm.h"

#include <climits>
#include <map>

namespace {

using Json = PcbDesignForm::Json;

// The attribute under which a board pad keeps the name of its component.
const char* const kComponentAttribute = "Component";
const char* const kCopperClass = "Copper";

struct DesignReader : HostFormReader {
    DesignReader(const CHostJsonDocument& d, std::string& e, CPcbItems& i) : HostFormReader{d, e}, items(i) {}

    CPcbItems& items;
    std::vector<CLayer*> layers;
    std::map<std::string, CNet*> nets;
    std::map<std::string, CPadStyle*> styles;
    std::vector<CJunction*> looseJunctions; // of tracks without a net

    bool Length(const Json& object, const char* key, int& out, long long low = 0) {
        if (!object.contains(key)) return true;
        return Int(object[key], key, low, INT_MAX, out);
    }

    bool Text(const Json& value, const char* what, std::string& out) {
        if (!value.is_string()) return Fail(value, std::string(what) + " must be a text");
        out = value.get<std::string>();
        return true;
    }

    bool Flag(const Json& object, const char* key, bool& out) {
        if (!object.contains(key)) return true;
        if (!object[key].is_boolean()) return Fail(object[key], std::string("\"") + key + "\" must be true or false");
        out = object[key].get<bool>();
        return true;
    }

    // Reads every entry of the list under the key (none when it is absent).
    template <typename Read>
    bool Each(const Json& root, const char* key, Read read) {
        if (!root.contains(key)) return true;
        const Json& list = root[key];
        if (!list.is_array()) return Fail(list, std::string("\"") + key + "\" must be a list");
        for (const Json& entry : list)
            if (!read(entry)) return false;
        return true;
    }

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

    bool Net(const Json& object, CNet*& net) {
        net = nullptr;
        if (!object.contains("net")) return true;
        std::string name;
        if (!Text(object["net"], "a net", name)) return false;
        auto it = nets.find(name);
        if (it == nets.end()) return Fail(object["net"], "no net \"" + name + "\"");
        net = it->second;
        return true;
    }

    bool Outline(const Json& value, CBoundaryShape& shape) {
        HostOutline outline;
        if (!HostOutlineForm::ReadOutline(document, value, outline, error)) return false;
        if (!outline.shape.IsClosed()) return Fail(value, "the outline must be closed");
        shape = outline.shape;
        return true;
    }

    bool ReadLayers(const Json& root) {
        if (!root.contains("layers")) return Fail(root, "a PCB design needs \"layers\"");
        const Json& list = root["layers"];
        if (!list.is_array() || list.empty()) return Fail(list, "\"layers\" must be a list of copper layers");
        CLayerClass* copper = items.FindLayerClass(CString(kCopperClass));
        if (!copper) copper = items.AddLayerClass(CString(kCopperClass), CLayer::kElectricalType);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            std::string name;
            if (!Object(entry, "a layer", {"name"})) return false;
            if (!entry.contains("name")) return Fail(entry, "a layer needs a \"name\"");
            if (!Text(entry["name"], "a layer's name", name)) return false;
            if (name.empty() || items.FindLayer(CString(name.c_str())))
                return Fail(entry["name"], "layer names must be unique and not empty");
            const int side = i == 0 ? 0 : i + 1 == list.size() ? 1 : 2;
            CLayer* layer = items.AddLayer(CString(name.c_str()), copper, CLayer::kElectricalType, side);
            items.SetLayerInOrder(layer, static_cast<int>(i));
            layer->key = static_cast<int>(i) + 1;
            layers.push_back(layer);
        }
        return true;
    }

    bool ReadClasses(const Json& root) {
        if (!root.contains("classes")) return true;
        const Json& classes = root["classes"];
        if (!classes.is_object()) return Fail(classes, "\"classes\" must be an object of net classes by name");
        for (auto it = classes.begin(); it != classes.end(); ++it) {
            const Json& entry = it.value();
            if (!Object(entry, "a net class", {"clearance", "track", "pair_gap", "pair_width"})) return false;
            if (it.key().empty() || items.FindNetClass(CString(it.key().c_str())))
                return Fail(entry, "net class names must be unique and not empty");
            int clearance = 0, track = 0, gap = 0, width = 0;
            if (!Length(entry, "clearance", clearance) || !Length(entry, "track", track) ||
                !Length(entry, "pair_gap", gap) || !Length(entry, "pair_width", width))
                return false;
            CNetClass* netClass = items.AddNetClass(CString(it.key().c_str()));
            netClass->clearance = clearance;
            netClass->track = track;
            netClass->pairGap = gap;
            netClass->pairWidth = width;
            if (clearance > 0) {
                CSpacingRule rule;
                rule.firstNetClass = netClass;
                rule.spacing = clearance;
                items.SpacingRules().AddRule(rule);
            }
        }
        return true;
    }

    bool ReadNets(const Json& root) {
        return Each(root, "nets", [&](const Json& entry) {
            std::string name, className;
            if (!Object(entry, "a net", {"name", "class"})) return false;
            if (!entry.contains("name")) return Fail(entry, "a net needs a \"name\"");
            if (!Text(entry["name"], "a net's name", name)) return false;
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
        std::string key = std::to_string(g.kind) + "," + std::to_string(g.first) + "," + std::to_string(g.second) +
                          "," + std::to_string(g.corner) + "," + std::to_string(g.rotation.Value()) + "," +
                          std::to_string(g.offset.x) + "," + std::to_string(g.offset.y) + "," + std::to_string(drill);
        if (outline) key += "," + HostOutlineForm::WriteOutline(*outline, true).dump();
        auto it = styles.find(key);
        if (it != styles.end()) return it->second;
        const CString name(("P" + std::to_string(styles.size() + 1)).c_str());
        auto style = std::make_unique<CPadStyle>(name, CPadShapeValues{}, drill, drill > 0);
        style->SetGeometry(g);
        if (outline) style->SetOutline(*outline);
        CPadStyle* made = items.AddPadStyle(std::move(style));
        styles[key] = made;
        return made;
    }

    // A pad stands on one copper layer or on all of them.
    bool PadLayer(const Json& entry, CLayer*& layer) {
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
        if (on.size() == 1 && layers.size() > 1) layer = on.front();
        else if (on.size() != layers.size()) return Fail(list, "a pad stands on one copper layer or on all of them");
        return true;
    }

    bool ReadPads(const Json& root) {
        return Each(root, "pads", [&](const Json& entry) {
            if (!Object(entry, "a pad",
                        {"component", "name", "at", "kind", "size", "corner", "rotation", "offset", "drill", "layers",
                         "net", "outline"}))
                return false;
            std::string component, name;
            if (entry.contains("component") && !Text(entry["component"], "a pad's component", component)) return false;
            if (entry.contains("name") && !Text(entry["name"], "a pad's name", name)) return false;
            CPoint at, offset;
            if (!entry.contains("at")) return Fail(entry, "a pad needs its position \"at\"");
            if (!Point(entry["at"], at)) return false;
            if (entry.contains("offset") && !Point(entry["offset"], offset)) return false;
            int kind = 0, corner = 0, rotation = 0, drill = 0, first = 0, second = 0;
            if (!entry.contains("kind")) return Fail(entry, "a pad needs its \"kind\"");
            if (!Int(entry["kind"], "kind", 0, kRing, kind)) return false;
            if (!entry.contains("size")) return Fail(entry, "a pad needs its \"size\"");
            const Json& size = entry["size"];
            if (!size.is_array() || size.size() != 2) return Fail(size, "\"size\" must be [first, second]");
            if (!Int(size[0], "size", 0, INT_MAX, first) || !Int(size[1], "size", 0, INT_MAX, second)) return false;
            if (!Length(entry, "corner", corner) || !Length(entry, "drill", drill)) return false;
            if (entry.contains("rotation") &&
                !Int(entry["rotation"], "rotation", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, rotation))
                return false;
            CBoundaryShape outline;
            const bool free = kind == kFreeOutline;
            if (free != entry.contains("outline"))
                return Fail(entry, free ? "a pad of kind 0 needs its \"outline\"" : "only pads of kind 0 have an \"outline\"");
            if (free && !Outline(entry["outline"], outline)) return false;
            CLayer* layer = nullptr;
            CNet* net = nullptr;
            if (!PadLayer(entry, layer) || !Net(entry, net)) return false;

            CPadShapeGeometry g;
            g.kind = static_cast<EPredefinedShape>(kind);
            g.first = first;
            g.second = second;
            g.corner = corner;
            g.rotation = CAngle(CAngle::Normalized(rotation));
            g.offset = offset;
            CPad* pad = items.AddNode<CPad>(nullptr, CString(name.c_str()));
            if (entry.contains("component")) pad->SetAttribute(CString(kComponentAttribute), 0, CString(component.c_str()));
            pad->SetStyle(Style(g, drill, free ? &outline : nullptr));
            pad->SetPosition(at);
            pad->SetLayer(layer);
            pad->PlaceShape();
            if (net) items.AddNodeToNet(net, pad);
            return true;
        });
    }

    bool ReadVias(const Json& root) {
        return Each(root, "vias", [&](const Json& entry) {
            if (!Object(entry, "a via", {"at", "size", "drill", "layers", "net"})) return false;
            CPoint at;
            int size = 0, drill = 0;
            if (!entry.contains("at")) return Fail(entry, "a via needs its position \"at\"");
            if (!entry.contains("size")) return Fail(entry, "a via needs its \"size\"");
            if (!Point(entry["at"], at) || !Int(entry["size"], "size", 1, INT_MAX, size) || !Length(entry, "drill", drill))
                return false;
            std::size_t top = 0, bottom = layers.size() - 1;
            if (entry.contains("layers")) {
                const Json& span = entry["layers"];
                if (!span.is_array() || span.size() != 2) return Fail(span, "\"layers\" must be [top, bottom]");
                CLayer *a = nullptr, *b = nullptr;
                if (!Layer(span[0], a) || !Layer(span[1], b)) return false;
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
            if (top != 0 || bottom + 1 != layers.size()) {
                via->span = items.FindLayerSpan(layers[top], layers[bottom]);
                if (!via->span) via->span = items.AddLayerSpan(layers[top], layers[bottom], layers[top]->GetName() + "-" + layers[bottom]->GetName());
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
        if (CConnectPoint* exact = CPcbItems::FindNode(net, p, layer)) return exact;
        if (net)
            for (CNode* n : net->Nodes()) {
                auto* point = dynamic_cast<CConnectPoint*>(n);
                if (!point || dynamic_cast<CJunction*>(point) || !point->OnLayer(layer) ||
                    !point->IsLandShown(layer, true))
                    continue;
                const CBoundaryShape* shape = point->GetShape(nullptr, false);
                if (shape && shape->Contains(CLargePoint(p), true)) return point;
            }
        if (!net)
            for (CJunction* j : looseJunctions)
                if (j->GetPosition() == p && j->OnLayer(layer)) return j;
        CJunction* junction = items.AddNode<CJunction>();
        junction->SetPosition(p);
        junction->SetLayer(layer);
        if (net) items.AddNodeToNet(net, junction);
        else looseJunctions.push_back(junction);
        return junction;
    }

    bool ReadTracks(const Json& root) {
        return Each(root, "tracks", [&](const Json& entry) {
            if (!Object(entry, "a track", {"points", "sweeps", "width", "layer", "net"})) return false;
            if (!entry.contains("points") || !entry["points"].is_array() || entry["points"].size() < 2)
                return Fail(entry.contains("points") ? entry["points"] : entry, "a track needs two or more \"points\"");
            const Json& pts = entry["points"];
            std::vector<CPoint> points(pts.size());
            for (std::size_t i = 0; i < pts.size(); ++i)
                if (!Point(pts[i], points[i])) return false;
            std::vector<int> sweeps(points.size() - 1, 0);
            if (entry.contains("sweeps")) {
                const Json& s = entry["sweeps"];
                if (!s.is_array() || s.size() != sweeps.size())
                    return Fail(s, "\"sweeps\" must hold one value per segment (" + std::to_string(sweeps.size()) + ")");
                for (std::size_t i = 0; i < sweeps.size(); ++i) {
                    if (!Int(s[i], "sweep", -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1, sweeps[i])) return false;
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
            CConnectPoint* a = Join(net, points.front(), layer);
            CConnectPoint* b = Join(net, points.back(), layer);
            CTrack* track = items.AddTrack(net, a, b, width);
            track->layer = layer;
            track->shape.Start(points[0]);
            for (std::size_t i = 1; i < points.size(); ++i) track->shape.ArcTo(points[i], sweeps[i - 1]);
            track->shape.SetWidth(width);
            return true;
        });
    }

    bool ReadZones(const Json& root) {
        return Each(root, "zones", [&](const Json& entry) {
            if (!Object(entry, "a zone",
                        {"layer", "net", "keepout", "thermal_gap", "spoke_width", "clearance", "outline", "filled"}))
                return false;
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
                    zone->filled.emplace_back();
                    if (!Outline(f, zone->filled.back())) return false;
                }
            }
            items.Templates().push_back(std::move(zone));
            return true;
        });
    }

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
            if (two[0] == two[1]) return Fail(entry["nets"], "a pair needs two different nets");
            int gap = 0;
            if (!entry.contains("gap")) return Fail(entry, "a pair needs its \"gap\"");
            if (!Int(entry["gap"], "gap", 0, INT_MAX, gap)) return false;
            items.AddDifferentialPair(two[0], two[1])->AddGap(gap);
            return true;
        });
    }
};

Json PointJson(const CPoint& p) {
    return Json::array({p.x, p.y});
}

std::string Name(const CString& s) {
    return std::string(static_cast<const char*>(s));
}

} // namespace

bool PcbDesignForm::Read(const CHostJsonDocument& document, CDesign& design, std::string& error) {
    DesignReader r(document, error, design.PcbItems());
    const Json& root = document.Root();
    if (!r.Object(root, "a PCB design", {"layers", "classes", "nets", "pads", "vias", "tracks", "zones", "pairs"}))
        return false;
    return r.ReadLayers(root) && r.ReadClasses(root) && r.ReadNets(root) && r.ReadPads(root) && r.ReadVias(root) &&
           r.ReadTracks(root) && r.ReadZones(root) && r.ReadPairs(root);
}

bool PcbDesignForm::ReadFile(const std::string& path, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Read(path, error) && Read(document, design, error);
}

Json PcbDesignForm::Write(CDesign& design) {
    CPcbItems& items = design.PcbItems();
    Json root = Json::object();
    std::vector<CLayer*> copper;
    for (CLayer* l : items.OrderedLayers())
        if (l->IsElectrical()) copper.push_back(l);
    Json layers = Json::array();
    for (CLayer* l : copper) layers.push_back(Json{{"name", Name(l->GetName())}});
    Json classesJson;
    if (!items.NetClasses().empty()) {
        Json classes = Json::object();
        for (const auto& c : items.NetClasses())
            classes[Name(c->GetName())] = Json{
                {"clearance", c->clearance}, {"track", c->track}, {"pair_gap", c->pairGap}, {"pair_width", c->pairWidth}};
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
    for (const auto& node : items.Nodes()) {
        const CPadStyle* style = node->GetStyle();
        if (auto* pad = dynamic_cast<const CPad*>(node.get()); pad && style) {
            const CPadShapeGeometry& g = style->GetGeometry();
            Json entry = Json::object();
            CString component;
            if (pad->GetAttributeValue(CString(kComponentAttribute), component)) entry["component"] = Name(component);
            entry["name"] = Name(pad->GetName());
            entry["at"] = PointJson(pad->GetPosition());
            entry["kind"] = static_cast<int>(g.kind);
            entry["size"] = Json::array({g.first, g.second});
            entry["corner"] = g.corner;
            entry["rotation"] = g.rotation.Value();
            entry["offset"] = PointJson(g.offset);
            entry["drill"] = style->GetDrillWidth();
            if (pad->GetLayer()) entry["layers"] = Json::array({Name(pad->GetLayer()->GetName())});
            if (pad->GetNet()) entry["net"] = Name(pad->GetNet()->GetName());
            if (g.kind == kFreeOutline) entry["outline"] = HostOutlineForm::WriteOutline(style->GetFreeOutline(), true);
            pads.push_back(std::move(entry));
        } else if (auto* via = dynamic_cast<const CVia*>(node.get()); via && style) {
            Json entry{{"at", PointJson(via->GetPosition())},
                       {"size", style->GetGeometry().second},
                       {"drill", style->GetDrillWidth()}};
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
        for (POSITION p = t->shape.FirstPosn(); p; p = t->shape.NextPosn(p, false)) {
            const CSegment& s = t->shape.GetSegment(p);
            if (points.empty()) points.push_back(PointJson(s.Start()));
            points.push_back(PointJson(s.End()));
            sweeps.push_back(s.Sweep());
            arcs = arcs || s.IsArc();
        }
        Json entry{{"points", std::move(points)}};
        if (arcs) entry["sweeps"] = std::move(sweeps);
        entry["width"] = t->width;
        if (t->layer) entry["layer"] = Name(t->layer->GetName());
        if (t->net) entry["net"] = Name(t->net->GetName());
        tracks.push_back(std::move(entry));
    }
    Json zones = Json::array();
    for (const auto& z : items.Templates()) {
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
        entry["filled"] = std::move(filled);
        zones.push_back(std::move(entry));
    }
    Json pairs = Json::array();
    for (const auto& p : items.DifferentialPairs()) {
        int index = 0;
        const CDifferentialGap* gap = p->FirstGap(index);
        pairs.push_back(Json{{"nets", Json::array({Name(p->GetFirstNet()->GetName()), Name(p->GetSecondNet()->GetName())})},
                             {"gap", gap ? gap->gap : 0}});
    }
    // Keys in the form's order; the lists are made first and moved in, since
    // adding a key may move the others.
    root["layers"] = std::move(layers);
    if (!classesJson.is_null()) root["classes"] = std::move(classesJson);
    root["nets"] = std::move(nets);
    root["pads"] = std::move(pads);
    root["vias"] = std::move(vias);
    root["tracks"] = std::move(tracks);
    root["zones"] = std::move(zones);
    root["pairs"] = std::move(pairs);
    return root;
}

bool PcbDesignForm::WriteFile(const std::string& path, CDesign& design, std::string& error) {
    return CHostJsonDocument::Write(path, Write(design), error);
}
