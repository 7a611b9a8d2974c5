// The Board pass: the layer stack of the file, the layer map and lookup,
// the layer order and bias, and the PrinterOptions record.
#include "protelimport/pcbascii/CImportPcb.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace {


// What the table of Protel layer numbers says of a number.
struct LayerRow {
    // These states decide in ReadLayerEntry whether a file entry becomes a layer: kInStack needs a
    // non-zero PREV or NEXT, kMechanical needs MECHENABLED, kAlways has no condition, and kNever
    // drops the entry.
    enum Made { kNever, kInStack, kAlways, kMechanical };
    Made made = kNever;
    // Class type, or 0 for the classes named below.
    int classType = 0;
    // Paste, Solder and silk share class type 4, so a lookup by type could not tell them apart;
    // paste and solder go by this name and silk by the flag below.
    const char* className = nullptr;
    bool silk = false;
    int side = 0;
    // Upper-case Protel name under which LookupLayer later finds the layer. It stays empty for
    // numbers 1 and 32, because LookupLayer answers TOP and BOTTOM before it asks the map.
    CString mapKey;
    const char* fixedName = nullptr;
};

// Numbers outside 1 to 73 keep the default row, whose kNever makes ReadLayerEntry pass over them.
// The offsets turn a layer number into the number within its kind: 2 gives MID1, 40 gives PLANE2
// and 57 gives MECHANICAL1.
LayerRow RowOf(int n) {
    LayerRow r;
    auto sided = [&](LayerRow::Made made, int type, int side) {
        r.made = made;
        r.classType = type;
        r.side = side;
    };
    if (n == 1) sided(LayerRow::kInStack, 2, 0);
    else if (n >= 2 && n <= 31) {
        sided(LayerRow::kInStack, 2, 2);
        r.mapKey = CString::Formatted("MID%d", n - 1);
    } else if (n == 32) sided(LayerRow::kInStack, 2, 1);
    else if (n >= 33 && n <= 38) {
        static const char* const keys[] = {"TOPOVERLAY", "BOTTOMOVERLAY", "TOPPASTE", "BOTTOMPASTE", "TOPSOLDER",
                                           "BOTTOMSOLDER"};
        r.made = LayerRow::kAlways;
        // Odd numbers are the top side and even ones the bottom: 35 gives 0 (top paste) and 36
        // gives 1 (bottom paste). SwapLayer relies on the same pairing.
        r.side = (n - 33) % 2;
        r.mapKey = keys[n - 33];
        if (n <= 34) {
            r.silk = true;
            r.fixedName = n == 33 ? "Top Silkscreen" : "Bottom Silkscreen";
        } else {
            r.className = n <= 36 ? "Paste" : "Solder";
        }
    } else if (n >= 39 && n <= 54) {
        sided(LayerRow::kInStack, 2, 2);
        r.mapKey = CString::Formatted("PLANE%d", n - 38);
    } else if (n == 55 || n == 56 || n == 73) {
        sided(LayerRow::kAlways, 32, 5);
        r.mapKey = n == 55 ? "DRILLGUIDE" : n == 56 ? "KEEPOUT" : "DRILLDRAWING";
    } else if (n >= 57 && n <= 72) {
        sided(LayerRow::kMechanical, 32, 5);
        r.mapKey = CString::Formatted("MECHANICAL%d", n - 56);
    }
    return r;
}

// "LAYER" n "NAME" or "PLANE" p "NETNAME", matched whole; the number, or -1.
int NumberedKey(std::string_view key, std::string_view head, std::string_view tail) {
    // The strict size test demands at least one character between head and tail, so "LAYERNAME"
    // gives -1 while "LAYER12NAME" gives 12. A sign is no digit, which keeps -1 free as the answer
    // for no match.
    if (key.size() <= head.size() + tail.size() || key.substr(0, head.size()) != head ||
        key.substr(key.size() - tail.size()) != tail)
        return -1;
    const std::string_view digits = key.substr(head.size(), key.size() - head.size() - tail.size());
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return PcbFields::ToInt(digits);
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

// Silk layers come from board entries, from names met later and from CreateEssentialLayers;
// finding the class first makes them share one, whichever comes first.
CLayerClass* CImportPcb::SilkClass() {
    CPcbItems& items = Items();
    if (CLayerClass* c = items.FindLayerClass("Silkscreen")) return c;
    return items.AddLayerClass("Silkscreen", 4);
}

bool CImportPcb::BoardPass() {
    CPcbItems& items = Items();
    // ReadLayerEntry and MakeMissingLayer look these two classes up by name without making them,
    // so they must exist before the first layer entry is read.
    if (!items.FindLayerClass("Paste")) items.AddLayerClass("Paste", 4);
    if (!items.FindLayerClass("Solder")) items.AddLayerClass("Solder", 4);
    SetMessage("Board");
    GetReader()->ReturnToMark();
    m_pos = -1;
    m_eof = false;
    bool entryRead = false;
    std::string_view key;
    for (;;) {
        // Cleared on each turn so that, when NextKey fails, the flag tells the end of a record (no
        // new line taken) from a fresh line that holds no key.
        m_lineLoaded = false;
        if (!NextKey(key)) {
            if (m_eof) break;
            // The end of a record line: the next key comes from the next line.
            if (!m_lineLoaded) continue;
            {
                // An empty line ends the pass; Board lines after it would be
                // lost silently, so say so.
                const CImportReader::Mark mark = GetReader()->GetMark();
                // Looks ahead only as far as the next record line, and warns if that is another
                // Board line. The mark is put back afterwards, so the reader stands where it stood
                // before the look.
                while (GetReader()->NextLine()) {
                    if (PcbFields::StartsWith(GetReader()->GetLine().str(), "|RECORD=Board")) {
                        Warning(21689);
                        break;
                    }
                    if (PcbFields::StartsWith(GetReader()->GetLine().str(), "|RECORD=")) break;
                }
                GetReader()->SetMark(mark);
                break;
            }
        }
        int number = -1;
        if (EqualNoCase(key, "RECORD")) {
            // The first record of another kind ends the pass, so Board records count only while
            // they stand together ahead of the others.
            if (!EqualNoCase(Value(), "Board")) break;
        } else if ((number = NumberedKey(key, "LAYER", "NAME")) >= 0) {
            if (!ReadLayerEntry(number)) return false;
            entryRead = true;
        } else if ((number = NumberedKey(key, "PLANE", "NETNAME")) >= 0) {
            const std::string_view name = Value();
            // Kept under the plane number, not the layer number. ReadLayerEntry reads this map
            // while it makes a plane layer, so a net name takes effect only if it was read before
            // that layer's entry.
            m_planeNetNames[number] = EqualNoCase(name, "(No Net)") ? CString() : CString(name);
        } else if (EqualNoCase(key, "KIND")) {
            m_format = CString(Value());
        } else if (EqualNoCase(key, "VERSION")) {
            m_version = CString(Value());
        } else {
            Value();
        }
        SetPos();
    }
    // Waits until the whole pass is over, because the NEXT values may point to layers whose
    // entries come later in the file.
    if (entryRead) SetLayerOrderAndBias();
    return true;
}

bool CImportPcb::ReadLayerEntry(int number) {
    const CString name(Value());
    int prev = 0;
    int next = 0;
    bool mechEnabled = false;
    CString material;
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        // A key with NAME in it opens the next layer or another field, so it is handed back for
        // BoardPass to read. The keys carry the layer number, hence the search for a part of the
        // key instead of a comparison of the whole.
        if (key.find("NAME") != std::string_view::npos) {
            StepBack();
            break;
        }
        if (key.find("PREV") != std::string_view::npos) prev = ReadInt();
        else if (key.find("NEXT") != std::string_view::npos) next = ReadInt();
        else if (key.find("MECHENABLED") != std::string_view::npos) ok = ReadBool(mechEnabled);
        else if (key.find("COPTHICK") != std::string_view::npos) {
            // The thickness itself is not kept, but a value that cannot be read still fails the
            // entry and with it the Board pass.
            int thickness = 0;
            ok = ReadLength(thickness);
        } else if (key.find("DIELMATERIAL") != std::string_view::npos) material = CString(Value());
        else Value();
    }
    if (!ok) {
        Error(21602);
        return false;
    }
    const LayerRow row = RowOf(number);
    // An entry that is left out is no error. LayerByNumber then gives null for its number, which
    // callers must expect.
    if (row.made == LayerRow::kNever || (row.made == LayerRow::kInStack && prev == 0 && next == 0) ||
        (row.made == LayerRow::kMechanical && !mechEnabled))
        return true;
    CPcbItems& items = Items();
    // Only the classes found by type are made on the spot when missing; silk has its own maker,
    // and Paste and Solder were made at the start of BoardPass.
    CLayerClass* layerClass = row.silk        ? SilkClass()
                              : row.className ? items.FindLayerClass(row.className)
                                              : items.FindLayerClass(row.classType);
    if (!layerClass && !row.silk && !row.className) layerClass = items.AddLayerClass(
        row.classType == 2 ? "Electrical" : "Documentation", row.classType);
    CLayer* layer = AddLayer(row.fixedName ? CString(row.fixedName) : name, layerClass, 16, row.side, nullptr);
    // LayerByNumber finds layers by this slot, and SetLayerOrderAndBias follows the next one from
    // layer to layer. A NEXT of 0 leads nowhere, since RowOf gives 0 no layer.
    layer->Workspace().SetValue(m_wsLayerNumber, number, false);
    layer->Workspace().SetValue(m_wsNextLayer, next, false);
    if (!material.IsEmpty()) {
        bool known = false;
        for (const CString& m : items.materials) known = known || m == material;
        if (!known) items.materials.push_back(material);
        layer->material = material;
    }
    if (!row.mapKey.IsEmpty()) m_layerMap[row.mapKey.str()] = layer;
    // Only planes take a net name: layer 40 looks under plane 2. An empty name (stored for "(No
    // Net)") and "(Multiple Nets)" leave the layer without one, as neither names a single net.
    if (number >= 39 && number <= 54) {
        const auto it = m_planeNetNames.find(number - 38);
        if (it != m_planeNetNames.end() && !it->second.IsEmpty() && it->second.CompareNoCase("(Multiple Nets)") != 0) {
            bool known = false;
            for (const CString& n : items.netNames) known = known || n == it->second;
            if (!known) items.netNames.push_back(it->second);
            layer->netName = it->second;
        }
    }
    return true;
}

// A name found in the layer mapping is replaced by its mapped name before the search. Class, type
// and side apply only to a layer made here; one that exists already keeps its own, so callers
// cannot use this to change them.
CLayer* CImportPcb::AddLayer(const CString& name, CLayerClass* layerClass, int type, int side,
                             const CString* netName) {
    CPcbItems& items = Items();
    CLayer* layer = nullptr;
    CString mapped;
    if (m_LayerMap && m_LayerMap->Lookup(name, mapped)) {
        layer = items.FindLayer(mapped);
        if (!layer) layer = items.AddLayer(mapped, layerClass, type, side);
    } else if (!(layer = items.FindLayer(name))) {
        // A layer the design has already (made before the read) is reused.
        layer = items.AddLayer(name, layerClass, type, side);
    }
    if (netName) layer->netName = *netName;
    return layer;
}

CLayer* CImportPcb::LayerByNumber(int number) const {
    if (!m_Design || !m_Design->HasPcbItems()) return nullptr;
    // Layers that did not come from a numbered entry lack the slot, so its presence is tested
    // before its value. The first match wins.
    for (const auto& l : m_Design->PcbItems().Layers())
        if (l->Workspace().HasValue(m_wsLayerNumber) && l->Workspace().GetValue(m_wsLayerNumber) == number)
            return l.get();
    return nullptr;
}

void CImportPcb::SetLayerOrderAndBias() {
    CPcbItems& items = Items();
    // Only layers that exist use up a position. With both sides complete and two copper layers,
    // 33, 35 and 37 take 4 to 6, layers 1 and 32 take 7 and 8, and 34, 36 and 38 take 9 to 11.
    int position = 4;
    auto place = [&](int number) {
        if (CLayer* l = LayerByNumber(number)) items.SetLayerInOrder(l, position++);
    };
    for (int n : {33, 35, 37}) place(n);
    // The copper stack from the top by the NEXT values; a chain that breaks
    // or comes back to a layer already placed cannot be ordered.
    std::set<CLayer*> seen;
    int bias = 1;
    for (CLayer* layer = LayerByNumber(1);;) {
        // The set stops a NEXT chain that runs in a circle, which would otherwise loop for ever.
        // Layers placed up to that point keep their positions, and the bottom overlay, paste and
        // solder still follow.
        if (!layer || !seen.insert(layer).second) {
            if (!m_libraryMode) Warning(21603);
            break;
        }
        items.SetLayerInOrder(layer, position++);
        layer->bias = bias;
        // Neighbouring copper layers get different bias values: a chain 1, 2, 39, 32 gets 1, 2, 1,
        // 2.
        bias = bias == 1 ? 2 : 1;
        if (layer->Workspace().GetValue(m_wsLayerNumber) == 32) break;
        layer = LayerByNumber(static_cast<int>(layer->Workspace().GetValue(m_wsNextLayer)));
    }
    for (int n : {34, 36, 38}) place(n);
}

void CImportPcb::LookupPassLayers(bool phase1) {
    CPcbItems& items = Items();
    m_layer1 = LayerByNumber(1);
    m_layer32 = LayerByNumber(32);
    // Phase 1 makes the outer copper layers the file did not describe; in other passes both
    // pointers may stay null. Setting m_defaultLayers also allows LookupLayer to make further
    // layers on demand.
    if (phase1) {
        CLayerClass* copper = items.FindLayerClass(2);
        if (!copper) copper = items.AddLayerClass("Electrical", 2);
        if (!m_layer1) {
            m_layer1 = items.AddLayer("TopLayer", copper, 2, 0);
            m_layer1->Workspace().SetValue(m_wsLayerNumber, 1, false);
            m_defaultLayers = true;
        }
        if (!m_layer32) {
            m_layer32 = items.AddLayer("BottomLayer", copper, 2, 1);
            m_layer32->Workspace().SetValue(m_wsLayerNumber, 32, false);
            m_defaultLayers = true;
        }
    }
    // Looked up after the step above, so that outer layers just added can be found too.
    m_topLayer = items.FindElectricalLayer(0);
    m_bottomLayer = items.FindElectricalLayer(1);
}

CLayer* CImportPcb::LookupLayer(std::string_view name, bool padOrVia) {
    // Pads and vias take the outermost electrical layer of the side, while other items take the
    // layer numbered 1 or 32.
    if (EqualNoCase(name, "TOP")) return padOrVia ? m_topLayer : m_layer1;
    if (EqualNoCase(name, "BOTTOM")) return padOrVia ? m_bottomLayer : m_layer32;
    if (EqualNoCase(name, "MULTILAYER") || (padOrVia && EqualNoCase(name, "KEEPOUT"))) return Items().GetAllLayers();
    const std::string key = Upper(name);
    const auto it = m_layerMap.find(key);
    // The stored layer may be null: a name that could not be resolved once is not tried again.
    if (it != m_layerMap.end()) return it->second;
    if (CLayer* layer = Items().FindLayer(CString(name))) return layer;
    // With a proper layer stack an unknown name gives null and is not remembered, so a later call
    // searches the design again.
    if (!m_libraryMode && !m_defaultLayers) return nullptr;
    CLayer* layer = MakeMissingLayer(CString(key));
    m_layerMap[key] = layer;
    return layer;
}

// Expects the upper-case key LookupLayer passes, since the MID and PLANE heads are compared with
// it. A layer newly made here gets no Protel number, so LayerByNumber does not find it. Names that
// fit neither the table nor the two heads, such as KEEPOUT, give null.
CLayer* CImportPcb::MakeMissingLayer(const CString& name) {
    CPcbItems& items = Items();
    struct Fixed {
        const char* protel;
        const char* layer;
        int kind; // 0 silk, 1 paste, 2 solder, 3 documentation
        int side;
    };
    static const Fixed kFixed[] = {
        {"TOPOVERLAY", "Top Silkscreen", 0, 0},    {"BOTTOMOVERLAY", "Bottom Silkscreen", 0, 1},
        {"TOPPASTE", "Top Paste", 1, 0},           {"BOTTOMPASTE", "Bottom Paste", 1, 1},
        {"TOPSOLDER", "Top Solder", 2, 0},         {"BOTTOMSOLDER", "Bottom Solder", 2, 1},
        {"MECHANICAL1", "Documentation1", 3, 5},   {"MECHANICAL2", "Documentation2", 3, 5},
        {"MECHANICAL3", "Documentation3", 3, 5},   {"MECHANICAL4", "Documentation4", 3, 5},
        {"DRILLGUIDE", "Drill Guide", 3, 5},       {"DRILLDRAWING", "Drill Drawing", 3, 5},
    };
    auto documentation = [&]() {
        if (CLayerClass* c = items.FindLayerClass(32)) return c;
        return items.AddLayerClass("Documentation", 32);
    };
    for (const Fixed& f : kFixed) {
        if (name.CompareNoCase(f.protel) != 0) continue;
        CLayerClass* c = f.kind == 0   ? SilkClass()
                         : f.kind == 1 ? items.FindLayerClass("Paste")
                         : f.kind == 2 ? items.FindLayerClass("Solder")
                                       : documentation();
        return AddLayer(f.layer, c, f.kind == 3 ? 32 : 4, f.side, nullptr);
    }
    for (const char* head : {"MID", "PLANE"}) {
        const std::string_view text = name.str();
        if (!PcbFields::StartsWith(text, head)) continue;
        const std::string_view rest = text.substr(std::string_view(head).size());
        bool digits = true;
        for (char c : rest) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        // A name such as "MIDX" only looks like a copper layer; without a number it becomes a
        // documentation layer under its own name. "MID3" becomes Inner3, and "PLANE2" becomes
        // Plane2 with bias 5.
        if (!digits) return AddLayer(name, documentation(), 4, 5, nullptr);
        CLayerClass* copper = items.FindLayerClass(2);
        if (!copper) copper = items.AddLayerClass("Electrical", 2);
        const bool plane = head[0] == 'P';
        CLayer* layer = AddLayer(CString::Formatted(plane ? "Plane%d" : "Inner%d", PcbFields::ToInt(rest)), copper, 2,
                                 2, nullptr);
        if (plane) layer->bias = 5;
        return layer;
    }
    return nullptr;
}

void CImportPcb::CreateEssentialLayers() {
    CPcbItems& items = Items();
    if (!items.FindLayer("Pin Names")) items.AddLayer("Pin Names", items.FindLayerClass(4), 4, 0);
    // RowOf and MakeMissingLayer give the top overlay this same name, so a later read reuses this
    // layer instead of adding a second one.
    AddLayer("Top Silkscreen", SilkClass(), 4, 0, nullptr);
}

bool CImportPcb::ReadPrinterOptions(Pass pass) {
    std::string_view key;
    while (NextKey(key)) {
        int number = 0;
        const std::string text(key);
        CLayer* layer = nullptr;
        // Outside Phase 1 the record is only walked to its end. A key PC<n> counts only when the
        // design has a layer of that number.
        if (pass == Pass::kPhase1 && std::sscanf(text.c_str(), "PC%d", &number) == 1 &&
            (layer = LayerByNumber(number))) {
            const unsigned v = static_cast<unsigned>(ReadInt());
            // The file supplies the low 24 bits, the top seven keep their value and bit 24 is
            // cleared: 0x010000FF read over 0x03ABCDEF gives 0x020000FF.
            layer->visibility = (v & 0x00FFFFFFu) | (layer->visibility & 0xFE000000u);
        } else {
            // Passed over without its value: the next key is the value.
        }
    }
    return true;
}
