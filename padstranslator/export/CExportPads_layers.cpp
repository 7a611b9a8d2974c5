// PADS layer numbers of a board's layers and the layer data of *MISC*.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <array>
#include <cstdio>
#include <unordered_set>

namespace {

// Routing layers (2), other numbered layers (4); the layer for all layers
// is the one layer of class 1 here.
int LayerClass(const CLayer& layer) {
    // Tested before IsElectrical, so the layer for all layers is never counted as a routing layer,
    // whatever its other properties.
    if (layer.allLayers) return 1;
    return layer.IsElectrical() ? 2 : 4;
}

// The number a PADS import stored on the layer; false when none.
bool StoredNumber(const CLayer& layer, int& number) {
    // Reads a leading integer, so "12abc" gives 12. Empty text or text without a number makes
    // sscanf return something other than 1 and counts as no stored number.
    CString value;
    if (!layer.GetAttributeValue("(PadsLayerNumber)", value)) return false;
    return std::sscanf(value.GetString(), "%d", &number) == 1;
}

} // namespace

// Stored numbers are used only when every routing layer has one; a single routing layer without
// makes all layers be numbered afresh. Otherwise stored numbers are kept and only the other layers
// lacking one are given a free number. The routing count is set in either case, before the numbers
// are given.
void CExportPads::NumberLayers() {
    CPcbItems& items = m_design->PcbItems();
    const std::vector<CLayer*> layers = items.OrderedLayers();
    int routing = 0;
    bool routingUnstored = false, otherUnstored = false;
    for (const CLayer* l : layers) {
        int stored = 0;
        const bool has = StoredNumber(*l, stored);
        if (LayerClass(*l) == 2) {
            ++routing;
            routingUnstored = routingUnstored || !has;
        } else if (LayerClass(*l) == 4) {
            otherUnstored = otherUnstored || !has;
        }
    }
    m_routingLayerCount = routing;
    SetElectricalLayerCount(routing);
    SetLayerNumber(items.GetAllLayers(), 0);

    if (routingUnstored) {
        // With four routing layers, side 0 gets 1, side 1 gets 4, the inner ones get 2 and 3 in
        // layer order, and the remaining layers go on from 5.
        int inner = 2, other = routing + 1;
        for (const CLayer* l : layers) {
            if (LayerClass(*l) == 2) {
                if (l->side == 0) SetLayerNumber(l, 1);
                else if (l->side == 1) SetLayerNumber(l, routing);
                else SetLayerNumber(l, inner++);
            } else {
                SetLayerNumber(l, other++);
            }
        }
        return;
    }
    // One flag for each number from 0 to 30. A stored number outside that range is still set on
    // its layer but is not recorded, which keeps the index within the array.
    std::array<bool, 31> taken{};
    auto take = [&](int n) {
        if (n >= 0 && n <= 30) taken[static_cast<std::size_t>(n)] = true;
    };
    // This pass has to finish before numbers are given out below, or a layer could receive a
    // number that a later layer has stored.
    for (const CLayer* l : layers) {
        int stored = 0;
        if (StoredNumber(*l, stored) && (LayerClass(*l) == 2 || LayerClass(*l) == 4)) {
            SetLayerNumber(l, stored);
            take(stored);
        }
    }
    if (!otherUnstored) return;
    for (const CLayer* l : layers) {
        int stored = 0;
        if (LayerClass(*l) != 4 || StoredNumber(*l, stored)) continue;
        int number = routing + 1;
        // Takes the lowest free number from the routing count up. With routing layers stored as 1
        // to 4 and another layer as 5, the first layer without a number gets 6; as take() records
        // it, the next gets 7.
        for (int n = routing; n <= 30; ++n)
            if (n >= 0 && !taken[static_cast<std::size_t>(n)]) {
                number = n;
                break;
            }
        take(number);
        SetLayerNumber(l, number);
    }
}

// Needs the numbers set by NumberLayers. Routing layers come first because their pass fills the
// silkscreens set, from which the second pass chooses the layer type. A layer of class 1 appears
// in neither pass.
void CExportPads::WriteLayerData() {
    CPcbItems& items = m_design->PcbItems();
    const std::vector<CLayer*> layers = items.OrderedLayers();
    m_writer->WriteToken("*MISC*");
    m_writer->EndLine();
    m_writer->EndLine();
    m_writer->WriteToken("LAYER DATA");
    m_writer->EndLine();
    m_writer->WriteToken("{");
    m_writer->EndLine();
    CLayerClass* silkClass = items.FindLayerClass(CString("Silk Screen"));
    // The second name is tried only when the first finds nothing. Without either class no
    // silkscreen is associated, and the second pass writes no SILK_SCREEN type.
    if (!silkClass) silkClass = items.FindLayerClass(CString("silkcreen"));
    std::unordered_set<const CLayer*> silkscreens;
    auto open = [&](const CLayer& l) {
        m_writer->WriteToken("LAYER");
        WriteInt(GetLayerNumber(&l));
        m_writer->EndLine();
        m_writer->WriteToken("{");
        m_writer->EndLine();
        m_writer->WriteToken("LAYER_NAME");
        WriteNameToken(l.GetName());
        m_writer->EndLine();
    };
    auto close = [&] {
        m_writer->WriteToken("}");
        m_writer->EndLine();
    };
    for (const CLayer* l : layers) {
        if (LayerClass(*l) != 2) continue;
        open(*l);
        m_writer->WriteToken("LAYER_TYPE ROUTING");
        m_writer->EndLine();
        if (!l->netName.IsEmpty()) {
            m_writer->WriteToken("NET");
            WriteNameToken(l->netName);
            m_writer->EndLine();
        }
        m_writer->WriteToken("ROUTING_DIRECTION");
        m_writer->WriteToken(l->bias == 1 ? "HORIZONTAL" : l->bias == 2 ? "VERTICAL" : "NO_PREFERENCE");
        m_writer->EndLine();
        // Only the two outer layers have associated layers; inner routing layers end after their
        // direction.
        if (l->side == 0 || l->side == 1) {
            const CLayer* silk = nullptr;
            if (silkClass)
                for (const CLayer* s : layers)
                    if (s->layerClass == silkClass && s->side == l->side) {
                        silk = s;
                        break;
                    }
            if (silk) {
                // Has to come before the loop below, which leaves out the layers in this set, so
                // the silkscreen is not listed a second time as an ASSOCIATED_LAYER.
                silkscreens.insert(silk);
                m_writer->WriteToken("ASSOCIATED_SILK_SCREEN");
                WriteNameToken(silk->GetName());
                m_writer->EndLine();
            }
            for (const CLayer* o : layers)
                if (LayerClass(*o) == 4 && o->side == l->side && !silkscreens.count(o)) {
                    m_writer->WriteToken("ASSOCIATED_LAYER");
                    WriteNameToken(o->GetName());
                    m_writer->EndLine();
                }
        }
        close();
    }
    for (const CLayer* l : layers) {
        if (LayerClass(*l) != 4) continue;
        open(*l);
        m_writer->WriteToken("LAYER_TYPE");
        // A layer that was not associated as silkscreen gives its class name as its type, or its
        // own name when it has no class.
        if (silkscreens.count(l)) m_writer->WriteToken("SILK_SCREEN");
        else WriteNameToken(l->layerClass ? l->layerClass->name : l->GetName());
        m_writer->EndLine();
        close();
    }
    m_writer->WriteToken("}");
    m_writer->EndLine();
}
