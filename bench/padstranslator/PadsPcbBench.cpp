// The PCB design writer: a synthetic board of 20,000 parts, 100,000 pins,
// 200,000 track segments and 20,000 vias; a board of 10,000 poured copper
// items under 100 pour outlines; a 40 by 40 grid of tracks on one net.
// Each is written whole to the null device.

#include "padstranslator/export/CExportPads.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds boards in memory through the design classes and times writing each one with the PADS
// exporter. PcbBoard supplies what the boards share: the design, two copper layers and one pad
// style. Each benchmark fills its board once, before the timed loop, and WriteToNull then writes
// that same board in each iteration. Lengths are multiples of this constant held in int, which
// leaves room for about 845,000 mils; the widest board here stays below 120,000.
constexpr int kMil = 2540;

// Owns the design; the layer and style pointers are plain references into it and are valid only as
// long as it lives.
struct PcbBoard {
    std::unique_ptr<CPcbDesign> design = std::make_unique<CPcbDesign>();
    std::vector<CLayer*> copper;
    CPadStyle* style = nullptr;

    // The member initializer has already created the design when this body runs. The layers go in
    // before any track, because Track looks them up by number.
    PcbBoard() {
        CPcbItems& items = design->PcbItems();
        CLayerClass* c = items.AddLayerClass("Copper", CLayer::kElectricalType);
        for (int i = 0; i < 2; ++i) {
            // The position in copper equals the layer's order: 0 is Top and 1 is Bottom.
            copper.push_back(items.AddLayer(i ? "Bottom" : "Top", c, CLayer::kElectricalType, i));
            items.SetLayerInOrder(copper.back(), i);
        }
        CPadShapeValues v;
        v.size = 60 * kMil;
        // Ownership of the style moves into the design; the pointer kept here lets all nodes share
        // the one style.
        style = items.AddPadStyle(std::make_unique<CPadStyle>("P60", v, 30 * kMil, true));
    }
    // Places, styles and adds an existing node to a net, then returns it so that a node can be
    // created and kept in one expression.
    CConnectPoint* Node(CConnectPoint* node, CNet* net, CPoint at) {
        node->SetPosition(at);
        node->SetStyle(style);
        net->AddNode(node);
        return node;
    }
    // Takes its outline from the current positions of both ends, so the nodes must be placed
    // first. The layer must be 0 or 1, as it indexes copper directly.
    void Track(CNet* net, CConnectPoint* a, CConnectPoint* b, int layer) {
        CTrack* t = design->PcbItems().AddTrack(net, a, b, 10 * kMil);
        t->layer = copper[static_cast<std::size_t>(layer)];
        t->shape.Start(a->GetPosition());
        t->shape.LineTo(b->GetPosition());
    }
};

// Opening and closing are part of the measured time, but the null device discards the bytes, so
// disk speed is not. The export type is set before the body is written.
void WriteToNull(CDesign& design, benchmark::State& state) {
    CExportPads exporter;
    exporter.SetExportType(ExportPcbDesign);
    if (!exporter.Writer().Open("/dev/null")) state.SkipWithError("cannot open the null device");
    exporter.WritePcbDesignBody(design);
    exporter.Writer().Close();
}

// 20,000 parts of 5 pins; 50,000 nets of two pins each joined by four
// track segments through three nodes, a via in 20,000 of them.
void BM_PcbBoard20000Parts(benchmark::State& state) {
    PcbBoard b;
    CPcbItems& items = b.design->PcbItems();
    CSymbol* footprint = b.design->NewSymbol("P5");
    for (int k = 0; k < 5; ++k) footprint->AddPad(std::make_unique<CFreePad>(k + 1, CPoint(k * 100 * kMil, 0), b.style));
    std::vector<CPad*> pins;
    for (int p = 0; p < 20000; ++p) {
        CComponent* c = b.design->NewComponent(CString::Formatted("U%d", p + 1));
        c->SetDefaultReference("U");
        CSymbolInstance* i = c->AddSymbolInstance(footprint);
        // Rows of 200 parts, 600 mils apart: part 200 starts the second row at x = 0, y = 300
        // mils. A part spans 400 mils, which leaves 200 to its neighbour.
        const CPoint at((p % 200) * 600 * kMil, (p / 200) * 300 * kMil);
        i->SetPosition(at);
        for (int k = 0; k < 5; ++k) {
            CPad* pad = items.AddNode<CPad>(i, CString::Formatted("%d", k + 1));
            pad->SetStyle(b.style);
            // The same 100 mil step as the footprint's pads, so each board pad lies on its
            // footprint pad.
            pad->SetPosition(at + CPoint(k * 100 * kMil, 0));
            pins.push_back(pad);
        }
    }
    for (int n = 0; n < 50000; ++n) {
        CNet* net = items.AddNet(CString::Formatted("N%d", n), true);
        // Pin k of part p is at index 5p + k, so the 50,000 pairs use up the 100,000 pins exactly.
        // Net 2 takes pins 4 and 5, the last pin of U1 and the first of U2. Changing the part or
        // net count means keeping 2 * nets within the pins.
        CPad* a = pins[static_cast<std::size_t>(2 * n)];
        CPad* z = pins[static_cast<std::size_t>(2 * n + 1)];
        net->AddNode(a);
        net->AddNode(z);
        const CPoint p = a->GetPosition();
        CConnectPoint* j1 = b.Node(items.AddNode<CJunction>(), net, p + CPoint(0, 50 * kMil));
        CConnectPoint* mid = n < 20000 ? b.Node(items.AddNode<CVia>(), net, p + CPoint(50 * kMil, 50 * kMil))
                                       : b.Node(items.AddNode<CJunction>(), net, p + CPoint(50 * kMil, 50 * kMil));
        CConnectPoint* j2 = b.Node(items.AddNode<CJunction>(), net, p + CPoint(100 * kMil, 50 * kMil));
        b.Track(net, a, j1, 0);
        b.Track(net, j1, mid, 0);
        // Where the middle node is a via, the second half of the route continues on the bottom
        // layer; otherwise all four segments stay on top.
        b.Track(net, mid, j2, n < 20000 ? 1 : 0);
        b.Track(net, j2, z, n < 20000 ? 1 : 0);
    }
    for (auto _ : state) WriteToNull(*b.design, state);
}
// A fixed iteration count spares the library its trial runs, each of which would build the whole
// board again.
BENCHMARK(BM_PcbBoard20000Parts)->Unit(benchmark::kMillisecond)->Iterations(2);

// 100 pour outlines of one net in a row, 100 poured copper islands in each.
void BM_PcbPouredCopper10000(benchmark::State& state) {
    PcbBoard b;
    CBoardItems& board = b.design->PcbItems().Board();
    CNet* gnd = b.design->PcbItems().AddNet("GND", true);
    for (int a = 0; a < 100; ++a) {
        const int left = a * 1100 * kMil;
        CBoardArea* area = board.AddArea();
        area->kind = 1;
        area->net = gnd;
        area->layer = b.copper[0];
        area->shape = CBoundaryShape(CShape(CBox(left, 0, left + 1000 * kMil, 1000 * kMil)));
        for (int c = 0; c < 100; ++c) {
            // Ten by ten islands of 80 mils at a pitch of 98, so 18 mils stay free between them.
            // The last starts at 10 + 9 * 98 = 892 and ends at 972, inside the 1000 mil outline.
            const int x = left + 10 * kMil + (c % 10) * 98 * kMil, y = 10 * kMil + (c / 10) * 98 * kMil;
            CBoardCopper* copper = board.AddCopper();
            copper->kind = 1;
            copper->net = gnd;
            copper->layer = b.copper[0];
            copper->filled = true;
            copper->shape = CBoundaryShape(CShape(CBox(x, y, x + 80 * kMil, y + 80 * kMil)));
        }
    }
    for (auto _ : state) WriteToNull(*b.design, state);
}
BENCHMARK(BM_PcbPouredCopper10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 40 by 40 grid of junctions joined by tracks, pins at two corners.
void BM_PcbGridNet40(benchmark::State& state) {
    PcbBoard b;
    CPcbItems& items = b.design->PcbItems();
    CNet* net = items.AddNet("GRID", true);
    CSymbol* footprint = b.design->NewSymbol("ONE");
    footprint->AddPad(std::make_unique<CFreePad>(1, CPoint(0, 0), b.style));
    constexpr int kSide = 40;
    std::vector<CConnectPoint*> grid;
    // Filled row by row, so the node at column x of row y is grid[y * kSide + x], which the track
    // loop relies on.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const CPoint at(x * 100 * kMil, y * 100 * kMil);
            if ((x == 0 && y == 0) || (x == kSide - 1 && y == kSide - 1)) {
                CComponent* c = b.design->NewComponent(x ? "U2" : "U1");
                CSymbolInstance* i = c->AddSymbolInstance(footprint);
                i->SetPosition(at);
                grid.push_back(b.Node(items.AddNode<CPad>(i, CString("1")), net, at));
            } else {
                grid.push_back(b.Node(items.AddNode<CJunction>(), net, at));
            }
        }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Each node is joined only to its right and upper neighbours, so no track is made
            // twice: 2 * 40 * 39 = 3,120 in all.
            if (x + 1 < kSide) b.Track(net, grid[y * kSide + x], grid[y * kSide + x + 1], 0);
            if (y + 1 < kSide) b.Track(net, grid[y * kSide + x], grid[(y + 1) * kSide + x], 0);
        }
    for (auto _ : state) WriteToNull(*b.design, state);
}
BENCHMARK(BM_PcbGridNet40)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
