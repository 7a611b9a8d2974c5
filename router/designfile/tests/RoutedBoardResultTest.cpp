// The routing result of a routed design lists every wire and via where the
// design file has it: the result is parsed back on its own and compared with
// the wiring records of the design, in result units.

#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignRecords.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/RoutingResultWriter.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace marrowick::designfile {
namespace {

struct Segment {
    double ax, ay, bx, by;
};

struct Wiring {
    // By layer and width.
    std::map<std::pair<std::string, long>, std::vector<Segment>> segments;
    std::map<std::pair<std::string, long>, std::vector<std::array<double, 2>>> corners;
    std::multiset<std::tuple<std::string, long, long>> vias;

    void addPath(const std::string& layer, double width, const std::vector<double>& xy, double factor) {
        const auto key = std::make_pair(layer, std::lround(width * factor));
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            corners[key].push_back({xy[i] * factor, xy[i + 1] * factor});
            if (i + 3 < xy.size())
                segments[key].push_back({xy[i] * factor, xy[i + 1] * factor, xy[i + 2] * factor, xy[i + 3] * factor});
        }
    }
};

double distance(const std::array<double, 2>& p, const Segment& s) {
    const double dx = s.bx - s.ax;
    const double dy = s.by - s.ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p[0] - s.ax) * dx + (p[1] - s.ay) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p[0] - (s.ax + t * dx), p[1] - (s.ay + t * dy));
}

// Every corner of `from` lies on a segment of `on` of the same layer and width
// (within the rounding of a result unit).
void expectCornersOn(const Wiring& from, const Wiring& on, const char* what) {
    for (const auto& [key, points] : from.corners) {
        const auto segments = on.segments.find(key);
        ASSERT_NE(segments, on.segments.end()) << what << ": no wire on " << key.first << " of width " << key.second;
        for (const auto& point : points) {
            double best = INFINITY;
            for (const Segment& s : segments->second) best = std::min(best, distance(point, s));
            EXPECT_LE(best, 1.0) << what << ": corner " << point[0] << " " << point[1] << " on " << key.first;
        }
    }
}

// The wires and vias of a routing result, read with the scanner alone.
Wiring parseResult(const std::string& text, const FileLayerStructure& layers) {
    Wiring wiring;
    DesignScanner scanner(text, "result.ses");
    int depth = 0;
    for (;;) {
        Token token = scanner.nextToken();
        if (token.isEnd()) break;
        if (token.isClose()) --depth;
        if (!token.isOpen()) continue;
        ++depth;
        token = scanner.nextToken();
        if (token.is(KeywordId::PATH_KEYWORD)) {
            const FileShapePtr shape = FilePath::read(&layers, scanner);
            --depth;
            if (const auto* path = dynamic_cast<const FilePath*>(shape.get()))
                wiring.addPath(path->layer().name, path->width(), path->coordinates(), 1.0);
        } else if (token.is(KeywordId::VIA_KEYWORD)) {
            const std::string name = scanner.nextToken().nameString();
            const double x = scanner.nextToken().numberValue();
            const double y = scanner.nextToken().numberValue();
            wiring.vias.emplace(name, std::lround(x), std::lround(y));
        }
    }
    return wiring;
}

// droppedWires: the file lines of wires the board does not keep.
void checkBoard(const std::string& text, const std::string& name, const std::set<long>& droppedWires = {}) {
    SCOPED_TRACE(name);
    geometry::DiagnosticsCapture quiet;
    DesignRecords records;
    {
        DesignScanner scanner(text, name);
        ASSERT_TRUE(DesignTextFile::readRecords(scanner, records));
    }
    BoardReadTarget target;
    DesignScanner scanner(text, name);
    ASSERT_EQ(DesignTextFile::read(scanner, target), DesignReadResult::READ_OK);
    std::ostringstream out;
    ASSERT_TRUE(RoutingResultWriter::write(*target.board(), &out, name));

    // One result unit is 1/resolution of the design unit.
    const double factor = records.resolution;
    Wiring design;
    for (const WireRecord& wire : records.wiring.wires) {
        if (droppedWires.count(wire.line)) continue;
        if (const auto* path = dynamic_cast<const FilePath*>(wire.path.get()))
            design.addPath(path->layer().name, path->width(), path->coordinates(), factor);
    }
    for (const ViaRecord& via : records.wiring.vias)
        design.vias.emplace(via.padstackName, std::lround(via.x * factor), std::lround(via.y * factor));
    const Wiring result =
        parseResult(out.str(), FileLayerStructure::fromBoard(target.board()->layers()));
    ASSERT_FALSE(design.corners.empty());
    expectCornersOn(result, design, "result on design");
    expectCornersOn(design, result, "design on result");
    EXPECT_EQ(result.vias, design.vias);
}

std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RoutedBoardResultTest, ExampleBoards) {
    checkBoard(dataFile("ecc83-pp-routed.dsn"), "ecc83-pp-routed.dsn");
    // A GND wire that lies inside the GND plane of its layer is redundant:
    // the board drops it when it normalises the traces.
    checkBoard(dataFile("sonde_xilinx-routed.dsn"), "sonde_xilinx-routed.dsn", {1143});
}

TEST(RoutedBoardResultTest, WiresAndViasOfEveryLayer) {
    checkBoard("(pcb small (resolution mm 1000) (unit mm)\n"
               "(structure (layer F.Cu (type signal)) (layer B.Cu (type signal))\n"
               " (boundary (rect pcb 0 0 50 50)) (via V1) (rule (width 0.25) (clearance 0.2)))\n"
               "(library (padstack V1 (shape (circle F.Cu 0.8)) (shape (circle B.Cu 0.8)) (attach off)))\n"
               "(network (net A) (net B))\n"
               "(wiring\n"
               " (wire (path F.Cu 0.25 1 1 10 1 12.5 3.5) (net A) (type route))\n"
               " (wire (path B.Cu 0.25 12.5 3.5 12.5 20) (net A) (type protect))\n"
               " (via V1 12.5 3.5 (net A))\n"
               " (wire (path B.Cu 0.4 30.001 30.002 40 30.002) (net B))\n"
               " (via V1 40 30.002 (net B) (type protect))))\n",
               "small.dsn");
}

} // namespace
} // namespace marrowick::designfile
