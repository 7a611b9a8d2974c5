/*
 * Builds the text of a synthetic design by appending its sections in order: parser and structure,
 * placement, library, network, wiring. One pseudo-random generator, seeded alike on each call,
 * supplies positions, rotations, outlines and net numbers, so adding or moving a draw changes what
 * is drawn after it. Names built from running numbers tie the sections together: the image name of
 * a part must be the same in placement and library, and R numbers link parts to nets.
 */
#include "bench/designfile/GeneratedBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marrowick::bench {

std::string generateBoard(int components) {
    std::uint64_t state = 12345;
    // A linear congruential step, where unsigned overflow simply wraps. The shift drops the weak
    // low bits and leaves 31, so the value fits an int. The result lies in 0 to bound - 1; bound
    // must be positive, as 0 would divide by zero.
    auto next = [&state](int bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    };
    // The board grows with its parts, so that a board of more parts is
    // larger, not denser: each side by the square root of the part ratio.
    // Everything lies inside the boundary, so the reader keeps every wire.
    const double grow = std::sqrt(std::max(components, 1000) / 1000.0);
    // Up to 1000 parts the factor is 1 and the board measures 52070 by 46355; at 4000 parts it is
    // 2, giving 104140 by 92710. Y grows upwards, so bottom is the smaller value.
    const int left = 121285;
    const int top = -90170;
    const int width = static_cast<int>(52070 * grow);
    const int height = static_cast<int>(46355 * grow);
    const int right = left + width;
    const int bottom = top - height;
    // A part reaches 8.5 mm from its origin (the far pin in any rotation).
    constexpr int PART_MARGIN = 9000;
    constexpr int MARGIN = 1000;
    constexpr int WIRE_REACH = 3000;
    std::string text;
    // Reserves about 2 kB per part up front, so that the growing text is not copied over and over.
    text.reserve(static_cast<std::size_t>(components) * 2000 + 1024);
    text += "(pcb \"generated.dsn\"\n  (parser\n    (string_quote \")\n    (space_in_quoted_tokens on)\n"
            "    (host_cad \"Ann's Board Editor\")\n  )\n  (resolution um 10)\n  (structure\n"
            "    (layer top_cu (type signal))\n    (layer gnd (type power) (use_net GND))\n"
            "    (layer bottom_cu (type signal))\n"
            "    (boundary (path pcb 0  " + std::to_string(right) + " " + std::to_string(bottom) + "  " +
            std::to_string(left) + " " + std::to_string(bottom) + "  " + std::to_string(left) + " " +
            std::to_string(top) + "  " + std::to_string(right) + " " + std::to_string(top) + "))\n"
            "    (via \"Via[0-1]_1200:600_um\")\n"
            "    (rule (width 800) (clearance 400.1) (clearance 400.1 (type default_smd)) (clearance 100 (type smd_smd)))\n";
    // Keepouts and planes grow with the board: one of each per ten parts.
    for (int i = 0; i < components / 10; ++i) {
        // The extra 500 and 400 are the size of the keepout, so its far corner still stays MARGIN
        // inside the boundary. The smaller plane starts at the same corner.
        const int x = left + MARGIN + next(width - 2 * MARGIN - 500);
        const int y = bottom + MARGIN + next(height - 2 * MARGIN - 400);
        text += "    (keepout \"k" + std::to_string(i) + "\" (polygon " + (i % 2 ? "top_cu" : "signal") + " 0  " +
                std::to_string(x) + " " + std::to_string(y) + "  " + std::to_string(x + 500) + " " + std::to_string(y) +
                "  " + std::to_string(x + 500) + " " + std::to_string(y + 400) + "))\n";
        text += "    (plane \"Net-(R" + std::to_string(i) + "-Pad1)\" (rect bottom_cu " + std::to_string(x) + " " +
                std::to_string(y) + " " + std::to_string(x + 300) + " " + std::to_string(y + 300) + "))\n";
    }
    text += "  )\n  (placement\n";
    for (int i = 0; i < components; ++i) {
        text += "    (component Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm::" + std::to_string(i) +
                "\n      (place R" + std::to_string(i) + " " +
                std::to_string(left + PART_MARGIN + next(width - 2 * PART_MARGIN)) + ".000000 " +
                std::to_string(top - PART_MARGIN - next(height - 2 * PART_MARGIN)) + ".000000 front " +
                std::to_string(next(4) * 90) + ".000000 (PN 1.5K))\n    )\n";
    }
    text += "  )\n  (library\n";
    for (int i = 0; i < components; ++i) {
        text += "    (image Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm::" + std::to_string(i) + "\n";
        for (int k = 0; k < 4; ++k) {
            text += "      (outline (path signal 120  " + std::to_string(next(8000) - 4000) + " " +
                    std::to_string(next(8000) - 4000) + "  " + std::to_string(next(8000) - 4000) + " " +
                    std::to_string(next(8000) - 4000) + "))\n";
        }
        // Pin 2 lies 7620 from the origin, which PART_MARGIN has to cover together with the pad
        // radius of 800.
        text += "      (pin Round[A]Pad_1600_um 1 0 0)\n      (pin Round[A]Pad_1600_um 2 7620 0)\n    )\n";
    }
    text += "    (padstack Round[A]Pad_1600_um (shape (circle top_cu 1600)) (shape (circle bottom_cu 1600))"
            " (attach off))\n"
            "    (padstack \"Via[0-1]_1200:600_um\" (shape (circle top_cu 1200)) (shape (circle gnd 1200))"
            " (shape (circle bottom_cu 1200)) (attach off))\n";
    text += "  )\n  (network\n";
    // Parts are joined in pairs, so the net names carry even numbers only: 5 parts give nets for
    // R0 and R2, and R4 belongs to none.
    for (int i = 0; i + 1 < components; i += 2) {
        text += "    (net \"Net-(R" + std::to_string(i) + "-Pad1)\"\n      (pins R" + std::to_string(i) + "-1 R" +
                std::to_string(i + 1) + "-2 \"TA-" + std::to_string(i) + "\"-1)\n    )\n";
    }
    text += "  )\n  (wiring\n";
    // Ten wire segments per part, each wire of one segment.
    for (int i = 0; i < components * 10; ++i) {
        // The start keeps WIRE_REACH free to the right and below, because the second point lies 0
        // to 2999 further in both directions.
        const int x = left + MARGIN + next(width - 2 * MARGIN - WIRE_REACH);
        const int y = top - MARGIN - next(height - 2 * MARGIN - WIRE_REACH);
        text += "    (wire (path " + std::string(i % 2 ? "top_cu" : "bottom_cu") + " 800  " + std::to_string(x) + " " +
                std::to_string(y) + "  " + std::to_string(x + next(WIRE_REACH)) + " " +
                std::to_string(y - next(WIRE_REACH)) + ")(net \"Net-(R" + std::to_string(next(components)) +
                "-Pad1)\")(type route))\n";
    }
    // A via where every fifth wire ends.
    for (int i = 0; i < components * 2; ++i) {
        // Doubling the draw gives an even number, which names a listed net: 1000 parts draw 0 to
        // 499 and get 0 to 998. The max keeps the bound at 1 for a single part, where the half
        // would be 0.
        text += "    (via \"Via[0-1]_1200:600_um\"  " + std::to_string(left + MARGIN + next(width - 2 * MARGIN)) + " " +
                std::to_string(top - MARGIN - next(height - 2 * MARGIN)) + " (net \"Net-(R" +
                std::to_string(2 * next(std::max(components / 2, 1))) + "-Pad1)\")(type route))\n";
    }
    text += "  )\n)\n";
    return text;
}

} // namespace marrowick::bench
