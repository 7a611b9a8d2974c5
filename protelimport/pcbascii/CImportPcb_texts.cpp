// Polygon records (templates), Region records (filled coppers with holes),
// Text records (free texts and the labels and texts of components) and
// Dimension records.
#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/pcbascii/CImportPcb.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The vertex fields of a Polygon or arc-capable Region record.
struct Vertex {
    // The fields fill up key by key while a record is read, and the vertex is handed to
    // OutlineBuilder only when its last key arrives. A radius of zero, or both angles zero, stands
    // for a straight side.
    int x = 0, y = 0, cx = 0, cy = 0, r = 0;
    CAngle sa, ea;
};

// Builds the full outline (arcs included when allowed) and the one with
// straight sides only, vertex by vertex.
struct OutlineBuilder {
    // Both shapes receive the same vertices, so the straight one is ready as a fallback when an
    // arc of the full one cannot be used.
    CShape full;
    CShape straight;
    bool hadArcs = false;
    bool badArc = false;

    // Vertices must come in order with index 0 first, since that index starts both shapes and each
    // later one draws a line from the point before. The arc, if there is one, is then added to the
    // full shape from this vertex onwards.
    void Add(int index, const Vertex& v, bool arcsAllowed) {
        const CPoint p(v.x, v.y);
        if (index == 0) {
            full.Start(p);
            straight.Start(p);
        } else {
            full.LineTo(p);
            straight.LineTo(p);
        }
        const bool arc = !(v.sa == 0 && v.ea == 0) && v.r > 0;
        if (!arc || !arcsAllowed) return;
        hadArcs = true;
        const CPoint c(v.cx, v.cy);
        // The arc runs from the vertex to the point at the start angle, found by turning the
        // circle's point at angle zero, (cx + r, cy), about the centre.
        const CPoint e = PointRotate(CPoint(v.cx + v.r, v.cy), c, v.sa);
        // The vertex must lie on the arc's circle; otherwise the arc cannot
        // be drawn from it.
        const double off = std::fabs(PointLargeDistance(p, c) - v.r);
        // The allowed gap is one percent of the radius but at least 8 units: a radius of 500
        // allows 8, a radius of 2000 allows 20. An arc whose two ends coincide is refused as well.
        // After a refusal the full shape lacks that arc, which badArc records.
        if (off > std::max(8.0, v.r / 100.0) || p == e) {
            badArc = true;
            return;
        }
        full.AddSegment(CSegment::ArcAbout(p, e, CLargePoint(c), false));
    }
};

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line from o
// to a the point b lies, and zero means the three are in line.
double Cross(const CLargePoint& o, const CLargePoint& a, const CLargePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Two sides cross properly when the ends of each lie strictly on opposite sides of the other. For
// (0,0)-(10,10) and (0,10)-(10,0) the four values are 100, -100, -100 and 100, so they cross.
// Sides that merely touch or overlap in line give a zero and do not count.
bool ProperlyCross(const CLargePoint& a, const CLargePoint& b, const CLargePoint& c, const CLargePoint& d) {
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A closed outline that encloses area and does not cross itself.
bool IsValidOutline(const CShape& outline) {
    // Works on a copy, so the caller's outline stays open.
    CShape closed(outline);
    closed.Close();
    // Two segments can be enough, because one of them may be an arc.
    if (closed.CountSegments() < 2 || std::fabs(closed.Area()) < 1.0) return false;
    const std::vector<CLargePoint> p = closed.Flatten(100.0);
    const std::size_t n = p.size();
    // Tests each pair of sides of the flattened outline, so the time grows with the square of the
    // number of points. Starting j at i + 2 leaves out the neighbouring side, which shares a
    // corner with side i.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            // The last side and the first one are neighbours too, across the closing corner.
            if (i == 0 && j == n - 1) continue;
            if (ProperlyCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// The number after a key prefix ("VX12" with "VX" gives 12); false when the
// key is not the prefix followed by a number alone.
bool KeyNumber(std::string_view key, const char* prefix, int& number) {
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string k(key);
    const std::string pattern = std::string(prefix) + "%d%n";
    int used = 0;
    // %n gives the number of characters used, which must be the whole key: "VX12" uses 4 of 4 and
    // passes, "VX12A" uses 4 of 5 and fails. Unlike the EqualNoCase tests, the prefix must match
    // in case.
    return std::sscanf(k.c_str(), pattern.c_str(), &number, &used) == 1 && used == static_cast<int>(k.size());
}

void SetText(CFreeText& text, const CLayer* layer, const CAngle& angle, bool mirrored) {
    text.SetLayer(layer);
    text.SetAngle(angle);
    text.SetMirrored(mirrored);
}

} // namespace

// ---- polygons and regions ---------------------------------------------------

bool CImportPcb::ReadPolygon() {
    // Returns false only when a field cannot be read. A polygon that is readable but unusable is
    // left out and still gives true.
    int id = 0, net = -1;
    // A polygon without TRACKWIDTH gets an outline one mil wide.
    int width = static_cast<int>(PcbFields::kUnitsPerMil);
    CString layerName;
    bool hasLayer = false;
    // Other versions keep their polygons straight: Add then ignores the arc fields and hadArcs
    // stays false.
    const bool arcsAllowed = PcbFields::StartsWith(m_version.str(), "5");
    Vertex v;
    OutlineBuilder outline;
    bool ok = true;
    std::string_view key;
    // The R key completes a vertex and passes it to the builder, so the other keys of that vertex
    // must come before it. VX clears the angles and the radius, so that no vertex inherits the arc
    // of the one before.
    while (ok && NextKey(key)) {
        int n = 0, grid = 0;
        if (EqualNoCase(key, "ID")) id = ReadInt();
        else if (EqualNoCase(key, "NET")) net = ReadInt();
        else if (EqualNoCase(key, "LAYER")) hasLayer = ReadLayerName(layerName);
        else if (EqualNoCase(key, "TRACKWIDTH")) ok = ReadLength(width);
        else if (EqualNoCase(key, "GRID")) ok = ReadLength(grid);
        else if (KeyNumber(key, "VX", n)) { ok = ReadLength(v.x); v.sa = v.ea = CAngle(); v.r = 0; }
        else if (KeyNumber(key, "VY", n)) ok = ReadLength(v.y);
        else if (KeyNumber(key, "CX", n)) ok = ReadLength(v.cx);
        else if (KeyNumber(key, "CY", n)) ok = ReadLength(v.cy);
        else if (KeyNumber(key, "SA", n)) ok = ReadRotation(v.sa);
        else if (KeyNumber(key, "EA", n)) ok = ReadRotation(v.ea);
        else if (KeyNumber(key, "R", n)) { ok = ReadLength(v.r); if (ok) outline.Add(n, v, arcsAllowed); }
        else Value();
    }
    if (!ok) {
        Error(21612);
        return false;
    }
    CLayer* layer = hasLayer ? LookupLayer(layerName.str(), false) : nullptr;
    // Without a known layer or at least two sides there is nothing to build, and the record is
    // passed over without a message.
    if (!layer || outline.full.CountSegments() < 2) return true;
    CNet* target = NetOf(net);
    const CShape* chosen = &outline.full;
    // A sound full outline is used as it is. Otherwise an outline with arcs falls back to its
    // straight form, or is dropped with a warning if that is unsound too. An outline that had no
    // arcs has no other form, so it is kept with a warning.
    if (outline.badArc || !IsValidOutline(outline.full)) {
        if (outline.hadArcs && !IsValidOutline(outline.straight)) {
            Warning(21664);
            return true;
        }
        chosen = outline.hadArcs ? &outline.straight : &outline.full;
        Warning(21665, layer->GetName(), target ? target->GetName() : CString());
    }
    auto made = std::make_unique<CTemplate>();
    made->layer = layer;
    made->outline = CBoundaryShape(*chosen);
    made->outline.SetWidth(width);
    made->outline.Close();
    made->net = target;
    // ReadRegion finds the template through this map by the region's POLYGON number. The pointer
    // stays good after the move below, which hands over ownership but leaves the object where it
    // is. A repeated id replaces the earlier entry.
    m_templates[id] = made.get();
    Items().Templates().push_back(std::move(made));
    return true;
}

// HOLECOUNT divides the record: it builds the copper from the layer, net, polygon and outline read
// so far, and the hole vertices after it are added to that copper. Keys of the first group that
// come later no longer affect it.
bool CImportPcb::ReadRegion() {
    int net = -1, polygon = -1;
    CString layerName;
    // A record may carry its outline as MVX/MVY pairs or as VX to R groups. The first family met
    // wins and the vertices of the other are read but not added, so the outline is not built
    // twice.
    enum class Form { kUnknown, kStraight, kArcs } form = Form::kUnknown;
    Vertex v;
    OutlineBuilder outline;
    int mx = 0;
    // Stays null until HOLECOUNT has built a copper; hole vertices are then read but dropped.
    CCopper* copper = nullptr;
    CShape* cutout = nullptr;
    int hx = 0;
    CLayer* layer = nullptr;
    // Also clears the pointer, so that no later vertex is added to a finished hole.
    auto closeCutout = [&] {
        if (cutout && cutout->CountSegments() >= 2) cutout->Close();
        cutout = nullptr;
    };
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        int n = 0, h = 0, length = 0;
        if (EqualNoCase(key, "NET")) net = ReadInt();
        else if (EqualNoCase(key, "POLYGON")) polygon = ReadInt();
        else if (EqualNoCase(key, "LAYER")) { ReadLayerName(layerName); layer = LookupLayer(layerName.str(), false); }
        else if (EqualNoCase(key, "HOLECOUNT")) {
            // The count is read only to consume it; the holes are found from their own vertex
            // keys.
            ReadInt();
            if (layer && outline.full.CountSegments() > 1) {
                copper = Items().Coppers().emplace_back(std::make_unique<CCopper>()).get();
                static_cast<CShape&>(*copper) = outline.full;
                copper->Close();
                copper->layer = layer;
                copper->filled = true;
                copper->SetWidth(static_cast<int>(PcbFields::kUnitsPerMil));
                // The region's own net counts only if its polygon has no template, for example
                // because ReadPolygon dropped it. If there is a template, its net is used, and a
                // template without a net leaves the copper without one.
                const auto tmpl = m_templates.find(polygon);
                if (polygon != -1 && tmpl != m_templates.end()) {
                    copper->SetTemplate(tmpl->second);
                    tmpl->second->coppers.push_back(copper);
                    if (tmpl->second->net) CPcbItems::SetCopperNet(copper, tmpl->second->net);
                } else if (CNet* target = NetOf(net)) {
                    CPcbItems::SetCopperNet(copper, target);
                }
            }
        }
        else if (std::sscanf(std::string(key).c_str(), "HOLE%dVERTEXCOUNT", &h) == 1 &&
                 PcbFields::StartsWith(key, "HOLE")) { ReadInt(); closeCutout(); }
        else if (std::sscanf(std::string(key).c_str(), "H%dVX%d", &h, &n) == 2) ok = ReadLength(hx);
        else if (std::sscanf(std::string(key).c_str(), "H%dVY%d", &h, &n) == 2) {
            ok = ReadLength(length);
            if (ok && copper) {
                // Vertex 0 opens a new hole, whatever the hole's number. The previous hole is
                // closed first, because its pointer may not survive the growth of the cutout list.
                if (n == 0) {
                    closeCutout();
                    cutout = &copper->Cutouts().emplace_back();
                    cutout->Start(CPoint(hx, length));
                } else if (cutout) {
                    cutout->LineTo(CPoint(hx, length));
                }
            }
        }
        else if (KeyNumber(key, "MVX", n)) { if (form == Form::kUnknown) form = Form::kStraight; ok = ReadLength(mx); }
        else if (KeyNumber(key, "MVY", n)) {
            ok = ReadLength(length);
            // The Y value completes a straight vertex, using the X value kept in mx.
            if (ok && form == Form::kStraight) outline.Add(n, Vertex{mx, length, 0, 0, 0, {}, {}}, false);
        }
        else if (KeyNumber(key, "VX", n)) { if (form == Form::kUnknown) form = Form::kArcs; ok = ReadLength(v.x); }
        else if (KeyNumber(key, "VY", n)) ok = ReadLength(v.y);
        else if (KeyNumber(key, "CX", n)) ok = ReadLength(v.cx);
        else if (KeyNumber(key, "CY", n)) ok = ReadLength(v.cy);
        else if (KeyNumber(key, "SA", n)) ok = ReadRotation(v.sa);
        else if (KeyNumber(key, "EA", n)) ok = ReadRotation(v.ea);
        else if (KeyNumber(key, "R", n)) { ok = ReadLength(v.r); if (ok && form == Form::kArcs) outline.Add(n, v, true); }
        else Value();
    }
    if (!ok) {
        Error(21612);
        return false;
    }
    // The last hole has no following hole to close it.
    closeCutout();
    return true;
}

// ---- texts ------------------------------------------------------------------

bool CImportPcb::ContinueRecord() {
    // Looks at the next line and takes it over only if it does not begin another record. In both
    // failing cases the reader is put back to the mark, so the line can be read again, and the
    // current line and position stay unchanged.
    CImportReader* reader = GetReader();
    const CImportReader::Mark mark = reader->GetMark();
    if (!reader->VeryNextLine()) {
        reader->SetMark(mark);
        return false;
    }
    const CString line = ReadLine();
    if (line.str().find("RECORD=") != std::string::npos) {
        reader->SetMark(mark);
        return false;
    }
    // NextKey carries on from the start of the new line.
    m_line = line;
    m_pos = 0;
    return true;
}

// The same record is parsed in each pass but used differently. Phase 1 puts component texts into
// the footprint, another pass moves the labels of the placed instance, and free texts are made in
// phase 2 alone. Texts with nothing to attach to are skipped and still give true.
bool CImportPcb::ReadText(Pass pass) {
    int componentId = -1;
    bool isComponent = false;
    CString layerName, text;
    bool hasLayer = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool hasWidth = false, comment = false, designator = false, mirror = false;
    CAngle rotation;
    bool ok = true;
    std::string_view key;
    for (;;) {
        if (!ok) break;
        if (!NextKey(key)) {
            // A text runs on over the next lines until WIDTH or the next record.
            if (!hasWidth && !m_eof && ContinueRecord()) continue;
            break;
        }
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        if (is("COMPONENT")) { componentId = ReadInt(); isComponent = true; }
        else if (is("LAYER")) hasLayer = ReadLayerName(layerName);
        else if (is("X")) ok = ReadLength(x);
        else if (is("Y")) ok = ReadLength(y);
        else if (is("TEXT")) text = CString(Value());
        else if (is("ROTATION")) ok = ReadRotation(rotation);
        else if (is("WIDTH")) { ok = ReadLength(width); hasWidth = true; }
        else if (is("HEIGHT")) ok = ReadLength(height);
        else if (is("COMMENT")) ok = ReadBool(comment);
        else if (is("DESIGNATOR")) ok = ReadBool(designator);
        else if (is("MIRROR")) ok = ReadBool(mirror);
        else Value();
    }
    if (!ok) {
        Error(21606);
        return false;
    }
    // A text without WIDTH gets a tenth of its height as stroke width: height 600 gives 60.
    if (!hasWidth) width = height / 10;
    const CTextStyle* style = FindTextStyle(height, width);
    CLayer* fileLayer = hasLayer ? LookupLayer(layerName.str(), false) : nullptr;
    const CPoint at(x, y);

    if (isComponent && pass == Pass::kPhase1) {
        CComponentInfo* record = RecordOf(componentId);
        if (!record) return true;
        CSymbol* footprint = FootprintOf(componentId);
        CValuePosition label;
        label.position = ToFootprint(*record, at);
        label.angle = ToFootprint(*record, rotation);
        // Our layers never mirror their texts by themselves, so a bottom
        // component's texts are drawn mirrored.
        label.mirrored = mirror || record->IsBottom();
        label.layer = ToFootprint(*record, fileLayer);
        label.style = style;
        CValuePositions& positions = footprint->ValuePositions();
        if (designator) {
            label.kind = 1;
            // A footprint that already has this label keeps it; the component still gets its name
            // below.
            if (!positions.FindValuePosition(1)) positions.Add(label);
            record->SetName(text);
        } else if (comment) {
            // The comment text is weighed against the part name. With no part name yet, the text
            // becomes it and the label is of kind 5. With part name "10k", the text "10K" counts
            // as the same and also gives kind 5, while "4k7" is stored as a separate comment with
            // a label named "Comment".
            const CString part = record->GetPartName();
            if (part.IsEmpty()) {
                label.kind = 5;
                if (!positions.FindValuePosition(5)) positions.Add(label);
                // The bare word "Comment" is not taken as a part name.
                if (text.CompareNoCase("Comment") != 0) record->SetPartName(text);
                if (text.IsEmpty()) record->SetCommentVisible(false);
            } else if (part.CompareNoCase(text.str()) != 0) {
                record->SetComment(text);
                label.name = "Comment";
                if (!positions.FindValuePosition(CString("Comment"))) positions.Add(label);
            } else {
                label.kind = 5;
                if (!positions.FindValuePosition(5)) positions.Add(label);
            }
        } else {
            if (text.IsEmpty()) return true;
            // The same text at the same footprint position is added only once, so a repeated
            // record leaves no duplicates.
            for (int i = 0; i < footprint->CountTexts(); ++i)
                if (footprint->GetText(i)->GetText() == text && footprint->GetText(i)->GetPosition() == label.position)
                    return true;
            CFreeText* made = footprint->AddText(std::make_unique<CFreeText>(text, label.position, style));
            SetText(*made, label.layer, label.angle, label.mirrored);
        }
        return true;
    }
    if (isComponent) {
        const CComponentInfo* record = RecordOf(componentId);
        CComponent* component = PlacedComponent(componentId);
        CSymbolInstance* instance = component ? component->FirstSymbolInstance() : nullptr;
        if (!instance) return true;
        // The choice must mirror the one in phase 1. If that pass took "10k" as the part name, the
        // comparison here finds them equal and picks the label of kind 5. Other component texts
        // leave this null and end at the test below.
        CValuePosition* label = nullptr;
        if (designator) label = instance->ValuePositions().FindValuePosition(1);
        else if (comment && record->GetPartName().CompareNoCase(text.str()) != 0)
            label = instance->ValuePositions().FindValuePosition(CString("Comment"));
        else if (comment) label = instance->ValuePositions().FindValuePosition(5);
        if (!label) return true;
        // The instance keeps its labels in footprint coordinates.
        label->position = instance->FromBoard(at);
        label->mirrored = mirror;
        // The label's angle is relative to the instance. With the instance at 90 degrees and the
        // text at 120 on the board it is 30; on a mirrored instance the difference is reversed,
        // -30 before normalizing.
        const long long board = rotation;
        label->angle = CAngle(CAngle::Normalized(instance->IsMirrored() ? instance->GetRotation() - board
                                                                         : board - instance->GetRotation()));
        return true;
    }
    // Limiting free texts to one pass keeps them from being added again in each pass.
    if (pass != Pass::kPhase2 || text.IsEmpty()) return true;
    CFreeText* made = Items().Texts().emplace_back(std::make_unique<CFreeText>(text, at, style)).get();
    SetText(*made, fileLayer, rotation, mirror);
    return true;
}

// ---- dimensions -------------------------------------------------------------

bool CImportPcb::ReadDimension() {
    CString layerName;
    bool hasLayer = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, lineWidth = 0, textWidth = 0, textHeight = 0, height = 0;
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        if (is("LAYER")) hasLayer = ReadLayerName(layerName);
        else if (is("X1")) ok = ReadLength(x1);
        else if (is("Y1")) ok = ReadLength(y1);
        else if (is("X2")) ok = ReadLength(x2);
        else if (is("Y2")) ok = ReadLength(y2);
        else if (is("LINEWIDTH")) ok = ReadLength(lineWidth);
        else if (is("TEXTWIDTH")) ok = ReadLength(textWidth);
        else if (is("TEXTHEIGHT")) ok = ReadLength(textHeight);
        else if (is("HEIGHT")) ok = ReadLength(height);
        else Value();
    }
    if (!ok) {
        Error(21639);
        return false;
    }
    CLayer* layer = hasLayer ? LookupLayer(layerName.str(), false) : nullptr;
    // A dimension whose layer is missing or unknown is left out, which does not count as an error.
    if (!layer) return true;
    // A dimension drawn across every layer goes onto the first documentation
    // layer instead.
    if (layer->GetEffectiveType() == 1 || layer->allLayers) {
        // If no layer of type 32 exists, the dimension stays on the layer the file named.
        for (const auto& l : Items().Layers())
            if (l->GetEffectiveType() == 32) {
                layer = l.get();
                break;
            }
    }
    auto dimension = std::make_unique<CLinearDimension>();
    dimension->from = CPoint(x1, y1);
    dimension->to = CPoint(x2, y2);
    dimension->lineWidth = lineWidth;
    // The record has a single line width, which serves the extension lines too.
    dimension->extensionWidth = lineWidth;
    dimension->textStyle = FindTextStyle(textHeight, textWidth);
    dimension->layer = layer;
    dimension->direction = 0;
    dimension->arrows = 4;
    Items().Dimensions().push_back(std::move(dimension));
    return true;
}
