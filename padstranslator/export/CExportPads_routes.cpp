// The board's connectivity: *ROUTE* when any net carries a track (each net
// walked by CPadsRouteWriter), else *NET* with plain pin lists.

#include "padstranslator/export/CExportPads.h"

#include "padstranslator/export/CPadsRouteWriter.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/stannard/NodeNames.h"

// Writes which nodes each net joins, either as routed nets or as plain pin lists. WriteSignals
// makes one choice for the whole board: a single net with a track sends all nets through
// CPadsRouteWriter. WriteNodeReference writes one end of a connection and marks the pads and vias
// it has named as written.
void CExportPads::WriteNodeReference(const CNode* node) {
    if (const auto* pad = dynamic_cast<const CPad*>(node)) {
        if (pad->GetSymbolInstance()) {
            // A pad of a symbol is known by its node name; a pad on its own has none to give, so
            // it is identified by its position.
            WriteNameToken(GetNodeStr(pad));
        } else {
            m_writer->WriteToken("ZEZOZU_FREEPAD");
            WritePoint(pad->GetPosition());
        }
        MarkNodeWritten(*const_cast<CPad*>(pad));
    } else if (const auto* via = dynamic_cast<const CVia*>(node)) {
        m_writer->WriteToken("ZEZOZU_VIA");
        WriteNameToken(via->GetStyle() ? via->GetStyle()->GetName() : CString());
        WritePoint(via->GetPosition());
        if (via->span) {
            m_writer->WriteToken("SPAN");
            WriteNameToken(via->span->name);
        }
        if (via->lock != 0) m_writer->WriteToken("PROTECTED");
        // The cast is needed because the mark is stored in the via's own workspace.
        MarkNodeWritten(*const_cast<CVia*>(via));
    } else if (const auto* point = dynamic_cast<const CConnectPoint*>(node);
               point && (dynamic_cast<const CJunction*>(node) || dynamic_cast<const CBusTerminal*>(node))) {
        // Junctions and bus terminals are given by position alone and get no written mark. A node
        // of any other kind writes nothing.
        m_writer->WriteToken("ZEZOZU_JUNCTION");
        WritePoint(point->GetPosition());
    }
}

void CExportPads::WriteSignals() {
    const auto& nets = m_design->PcbItems().Nets();
    bool routing = false;
    for (const auto& net : nets) routing = routing || !net->Items(CNet::kTrack).empty();
    m_writer->WriteToken(routing ? "*ROUTE*" : "*NET*");
    m_writer->EndLine();
    m_writer->EndLine();
    if (routing) {
        // One writer serves all nets, so what it holds lasts from one net to the next.
        CPadsRouteWriter writer(*this);
        for (const auto& net : nets) writer.WriteRoutedNet(*net);
    } else {
        for (const auto& net : nets) {
            // A net without pads would leave a *SIG* heading with no pins under it, so it is
            // skipped.
            bool any = false;
            for (const CNode* node : net->Nodes()) any = any || dynamic_cast<const CPad*>(node);
            if (!any) continue;
            m_writer->WriteToken("*SIG*");
            WriteNameToken(net->GetName());
            m_writer->EndLine();
            for (const CNode* node : net->Nodes())
                if (dynamic_cast<const CPad*>(node)) WriteNodeReference(node);
            m_writer->EndLine();
            m_writer->EndLine();
        }
    }
    m_writer->EndLine();
}
