/*
 * Checks that the display settings of a board view survive being written to a snapshot section and
 * read back, and that damaged sections are refused with a clear message. One helper wraps a
 * context in a single section and returns the bytes; the other walks the same frame in reading
 * order and hands back a new context. The layers are not taken from the bytes but passed in by the
 * caller, which lets a test read a section against a different board.
 */
#include "router/interaction/DrawingContextSnapshot.h"

#include "router/board/output/DrawingContext.h"
#include "router/interaction/SnapshotFile.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

// Three layers, so the colour table written has three rows. The middle one is not a signal layer.
const board::LayerStructure LAYERS({{"Top", true}, {"Plane", false}, {"Bottom", true}});

// The output puts the file header in front by itself; only the section has to be opened and closed
// here. A section left open would not be complete for the reader.
std::string sectionBytes(const board::DrawingContext& context) {
    SnapshotOutput out;
    out.beginSection(SnapshotFile::DRAWING_TAG);
    DrawingContextSnapshot::write(context, out);
    out.endSection();
    return out.bytes();
}

// Header, section, content and end have to be read in this order. The last check fails if the
// reader took fewer or more bytes than the writer put into the section.
std::shared_ptr<board::DrawingContext> readBack(const std::string& bytes, const board::LayerStructure& layers) {
    SnapshotInput in(bytes, "view.snapshot");
    in.readHeader();
    if (!in.nextSection()) in.fail("a section expected");
    auto context = DrawingContextSnapshot::read(in, layers, board::Locale::english());
    in.expectSectionEnd();
    return context;
}

TEST(DrawingContextSnapshotTest, ChangedColoursFactorsAndViewComeBack) {
    board::DrawingContext context(geometry::AxisBox(-5000, -2000, 80000, 40000), {640, 480}, LAYERS,
                                  board::Locale::english());
    context.getItemColours().setColour(1, board::ItemColorColumn::COPPER_AREAS, board::Colour(1, 2, 3));
    context.getItemColours().setColour(2, board::ItemColorColumn::FIXED_TRACES, board::Colour(9, 8, 7));
    context.getOtherColours().set(board::OtherColorKind::BACKGROUND, board::Colour(10, 20, 30));
    context.setOtherLayersFactor(0.25);
    context.setViaFactor(0.9);
    context.setIncompleteFactor(0.0);
    context.setLayerFactor(1, 0.0);
    context.setLayerFactor(2, 0.5);
    context.setCurrentLayer(2);
    // Works on a copy of the transform, which takes effect only when it is set in the context
    // below.
    board::ViewTransform view = *context.getViewTransform();
    view.setRotation(1.5707963267948966);
    view.setMirrorLeftRight(true);
    view.setMirrorTopBottom(true);
    context.setViewTransform(view);

    const std::string bytes = sectionBytes(context);
    const std::shared_ptr<board::DrawingContext> back = readBack(bytes, LAYERS);
    // Writing the restored context again must give the same bytes, which covers every stored value
    // at once. The single checks below are still needed: a value missing from the section
    // altogether would go unnoticed here.
    EXPECT_EQ(sectionBytes(*back), bytes);
    EXPECT_EQ(back->getItemColours().getColour(1, board::ItemColorColumn::COPPER_AREAS), board::Colour(1, 2, 3));
    EXPECT_EQ(back->getItemColours().getColour(2, board::ItemColorColumn::FIXED_TRACES), board::Colour(9, 8, 7));
    EXPECT_EQ(back->getBackgroundColour(), board::Colour(10, 20, 30));
    EXPECT_EQ(back->getOtherLayersFactor(), 0.25);
    EXPECT_EQ(back->getViaFactor(), 0.9);
    EXPECT_EQ(back->getIncompleteFactor(), 0.0);
    EXPECT_EQ(back->getRawLayerFactor(1), 0.0);
    EXPECT_EQ(back->getRawLayerFactor(2), 0.5);
    EXPECT_EQ(back->getCurrentLayer(), 2);
    EXPECT_TRUE(back->getViewTransform()->isMirrorLeftRight());
    EXPECT_TRUE(back->getViewTransform()->isMirrorTopBottom());
    // The rotation was set to half of pi, which is one quarter turn.
    EXPECT_EQ(back->getViewTransform()->quarterTurns(), 1);
    EXPECT_EQ(back->getPanelSize(), (board::PanelSize{640, 480}));
    EXPECT_EQ(back->getViewTransform()->designBox(), geometry::AxisBox(-5000, -2000, 80000, 40000));
}

TEST(DrawingContextSnapshotTest, DamagedSectionsAreRefused) {
    board::DrawingContext context(geometry::AxisBox(0, 0, 1000, 1000), {100, 100}, LAYERS, board::Locale::english());
    const std::string good = sectionBytes(context);
    // The section's content starts 12 bytes after the file header, behind the section's own frame.
    const std::size_t body = SnapshotFile::HEADER_SIZE + 12;
    // Overwrites as many bytes as it is given and keeps the length, so the frame stays valid and
    // only the check on the value can fail.
    auto patch = [&](std::size_t at, std::string_view bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // After the row count: 3 rows of 9 colours, then the other-layers factor.
    const std::size_t otherLayersAt = body + 4 + 3 * 9 * 4;
    // Numbers are stored with the lowest byte first. The fourth byte of a colour therefore holds
    // bits 24 to 31, and a 1 there is too much. The eighth byte of a factor holds the sign and the
    // upper exponent bits; 0x40 makes the value at least 2, whatever the other bytes are. Dropping
    // three bytes at the end leaves the section's stated length larger than what remains.
    const struct {
        const char* name;
        std::string bytes;
        board::LayerStructure layers;
        std::string message;
    } cases[] = {
        {"another board", good, board::LayerStructure({{"Top", true}}), "colours of 3 layers for a board of 1"},
        {"a colour beyond 24 bits", patch(body + 4, std::string("\xff\xff\xff\x01", 4)), LAYERS, "a colour beyond 24 bits"},
        {"a factor above 1", patch(otherLayersAt + 7, "\x40"), LAYERS, "a visibility factor outside 0 .. 1"},
        {"cut short", good.substr(0, good.size() - 3), LAYERS, "the section is longer than the file"},
    };
    for (const auto& c : cases) {
        try {
            // The context returned is of no interest: coming back at all is the failure, and the
            // line below records it without stopping the other cases.
            readBack(c.bytes, c.layers);
            ADD_FAILURE() << c.name << ": read";
        } catch (const SnapshotError& e) {
            // Looks for the message as a part of the text, so that the error may add further
            // details around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace marrowick::interaction
