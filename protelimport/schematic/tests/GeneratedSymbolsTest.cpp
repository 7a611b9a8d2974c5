// Port, block-port and power symbols that the schematic readers generate.

#include "ScmSheetFixture.h"

namespace {

using Symbols = ScmSheet;

// Flattens a shape into the start of its first segment followed by the end of each segment. A
// closed outline therefore lists its first point twice, and an empty shape gives an empty list.
// Starts of later segments are dropped, so a gap between two segments would not show here.
std::vector<CPoint> Points(const CShape& shape) {
    std::vector<CPoint> points;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) {
        if (points.empty()) points.push_back(s->Start());
        points.push_back(s->End());
    }
    return points;
}

// Style and io choose the words together: style 3 reads Right with io 1, Left with io 2 and
// LeftRight with io 3. A block port gets the "Block " prefix, and the length closes the name.
// Style 8 with io 4 has neither word, leaving "Port40".
TEST(PortSymbolNames, StyleAndDirectionWords) {
    const struct {
        int style;
        int io;
        bool isPort;
        const char* name;
    } cases[] = {
        {0, 0, true, "PortHorizUndef40"},   {1, 1, true, "PortLeftOutput40"},  {3, 1, true, "PortRightOutput40"},
        {3, 2, true, "PortLeftInput40"},    {3, 3, true, "PortLeftRightBi40"}, {7, 0, true, "PortTopBottomUndef40"},
        {5, 2, false, "Block PortTopInput40"}, {8, 4, true, "Port40"},
    };
    for (const auto& c : cases) {
        CPortLook port;
        port.style = c.style;
        port.io = c.io;
        port.isPort = c.isPort;
        port.length = 40;
        EXPECT_EQ(CImportProtelScm::PortSymbolName(port), c.name);
    }
    const char* power[] = {"PowerCircle", "PowerArrow", "PowerBar", "PowerWave", "PowerGround", "SignalGround", "Earth", ""};
    // The array index is the style number, so the order of the words matters and the bound of 8
    // must match the array's length.
    for (int style = 0; style < 8; ++style) EXPECT_EQ(CImportProtelScm::PowerSymbolName(style), power[style]);
}

// Styles 0 to 3 place the pad on the x axis and styles 4 to 7 on the y axis, at the origin or at
// distance L. The direction works the opposite way in styles 1 and 5: io 1 gives (L, 0) for style
// 1 but (0, 0) for style 5.
TEST(PortSymbolNames, PadPositionsByStyleAndDirection) {
    const int L = 100;
    const struct {
        int style;
        int io;
        CPoint pad;
    } cases[] = {
        {0, 0, {L, 0}}, {1, 1, {L, 0}}, {1, 2, {0, 0}}, {2, 1, {0, 0}}, {2, 0, {L, 0}}, {3, 3, {0, 0}},
        {3, 1, {0, 0}}, {3, 2, {0, 0}}, {4, 0, {0, L}}, {5, 1, {0, 0}}, {5, 2, {0, L}}, {6, 2, {0, 0}},
        {6, 1, {0, L}}, {7, 0, {0, L}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CImportProtelScm::PortPadPosition(c.style, c.io, L), c.pad) << c.style << "/" << c.io;
}

TEST_F(Symbols, PortOutlinesOfEveryStyle) {
    const int L = 100;
    const int H = 10;
    const int h = 5;
    const std::vector<CPoint> square = {{0, -h}, {0, H - h}, {L, H - h}, {L, -h}, {0, -h}};
    // With H = 10 and h = 5 this runs (0, 0), (5, 5), (100, 5), (100, -5), (5, -5) and back to (0,
    // 0). The final y of 2 * h - H meets the start because H is even.
    const std::vector<CPoint> left = {{0, 0}, {h, h}, {L, h}, {L, h - H}, {h, h - H}, {0, 2 * h - H}};
    const std::vector<CPoint> right = {{0, -h},        {0, H - h},     {L - h, H - h},
                                       {L, H - 2 * h}, {L - h, H - 3 * h}, {0, H - 3 * h}};
    const std::vector<CPoint> both = {{0, 0},           {h, h},           {L - H + h, h}, {L - H + 2 * h, 0},
                                      {L - H + h, -h}, {h, -h},          {0, 0}};
    // Indexed by style. Styles 5 and 6 take the right and left outlines, the reverse of styles 1
    // and 2, and 8 shares the shape of 3 and 7. The vertical styles are expected lying flat here,
    // since the turn is not part of AddPortOutline.
    const std::vector<CPoint>* expected[9] = {&square, &left, &right, &both, &square, &right, &left, &both, &both};
    for (int style = 0; style < 9; ++style) {
        CShape shape;
        m_reader->AddPortOutline(&shape, style, L, H);
        EXPECT_TRUE(shape.IsClosed());
        EXPECT_EQ(Points(shape), *expected[style]) << style;
    }
    // An odd height: h rounds toward zero.
    CShape odd;
    m_reader->AddPortOutline(&odd, 0, L, 7);
    // With h = 3 the body runs from -3 to 7 - 3 = 4, so the full height of 7 is kept although the
    // two halves differ.
    EXPECT_EQ(Points(odd).front(), CPoint(0, -3));
    EXPECT_EQ(Points(odd)[1], CPoint(0, 4));
}

// One CPortLook is changed step by step, so length, colour and text offset carry over from the
// first port to the later two. Reordering the sections would change what they ask for.
TEST_F(Symbols, PortSymbolsAreMadeOnceWithTheirPadAndName) {
    CPortLook port;
    port.style = 3;
    port.io = 1;
    port.length = 40;
    port.colour = 0xff123456;
    port.textOffset = 1;
    CSymbol* right = m_reader->GetPortSymbol(port);
    EXPECT_EQ(right->GetName(), "PortRightOutput40");
    EXPECT_EQ(right->GetSymbolType(), 5);
    EXPECT_TRUE(right->IsDocSymbol());
    EXPECT_TRUE(m_reader->IsPortSymbol(right));
    // Asking again with the same look must give back the same pointer, not a second symbol of
    // equal content.
    EXPECT_EQ(m_reader->GetPortSymbol(port), right);
    ASSERT_EQ(right->GetPadCount(), 1);
    CPad* pad = FirstPad(right);
    EXPECT_EQ(pad->GetPosition(), CPoint(0, 0));
    EXPECT_EQ(pad->GetStyle(), m_reader->m_CrossStyle);
    CScmText* name = Items().FindItemText(pad, 3);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->position, P(10, 0));
    EXPECT_EQ(name->verticalAlignment, 5);
    EXPECT_EQ(Items().FindItemText(pad, 6), nullptr);
    const auto shapes = Items().ShapesOf(right);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_TRUE(shapes[0]->filled);
    // The top byte of 0xff123456 is dropped, leaving 0x123456.
    EXPECT_EQ(shapes[0]->colour, 0x123456u);
    // The direction narrows style 3 before the outline is drawn: with io 1 the right-pointing
    // shape is used, which ends at (0, -5). The two-way outline that AddPortOutline gives for a
    // plain style 3 would end at (0, 0).
    EXPECT_EQ(Points(*shapes[0]).back(), P(0, -5));

    // A bidirectional LeftRight port keeps its name and its pad at the origin.
    port.io = 3;
    CSymbol* both = m_reader->GetPortSymbol(port);
    EXPECT_EQ(both->GetName(), "PortLeftRightBi40");
    EXPECT_EQ(FirstPad(both)->GetPosition(), CPoint(0, 0));

    // A vertical block port: turned outline, pad at (0, L), name kind 47.
    port.style = 4;
    port.io = 0;
    port.isPort = false;
    CSymbol* block = m_reader->GetPortSymbol(port);
    EXPECT_EQ(block->GetSymbolType(), 1);
    EXPECT_EQ(FirstPad(block)->GetPosition(), P(0, 40));
    ASSERT_TRUE(Items().FindItemText(FirstPad(block), 47));
    EXPECT_EQ(Items().FindItemText(FirstPad(block), 47)->angle, 9000000);
    // The flat square starts at (0, -5). A quarter turn maps (x, y) to (-y, x), which brings that
    // corner to (5, 0).
    EXPECT_EQ(Points(*Items().ShapesOf(block)[0])[0], P(5, 0));
}

TEST_F(Symbols, PowerSymbolPointLists) {
    // The factors below multiply u before halving, as in 5 * u / 2, so that integer division loses
    // as little as possible.
    const int u = U;
    const struct {
        int style;
        std::vector<std::vector<CPoint>> lines;
        std::vector<int> sweeps; // of the second line's segments
    } cases[] = {
        {0, {{{0, 0}, {5 * u, 0}}, {{5 * u, 0}, {10 * u, 0}, {5 * u, 0}}}, {18000000, 18000000}},
        {1, {{{0, 0}, {5 * u, 0}}, {{5 * u, 5 * u / 2}, {10 * u, 0}, {5 * u, -5 * u / 2}, {5 * u, 5 * u / 2}}}, {0, 0, 0}},
        {2, {{{0, 0}, {10 * u, 0}}, {{10 * u, 5 * u}, {10 * u, -5 * u}}}, {0}},
        {3, {{{0, 0}, {5 * u, 0}}, {{5 * u / 2, 5 * u / 2}, {5 * u, 0}, {15 * u / 2, -5 * u / 2}}}, {4500000, -4500000}},
        {4,
         {{{0, 0}, {10 * u, 0}},
          {{10 * u, 10 * u}, {10 * u, -10 * u}},
          {{13 * u, 8 * u}, {13 * u, -8 * u}},
          {{16 * u, 4 * u}, {16 * u, -4 * u}},
          {{19 * u, 2 * u}, {19 * u, -2 * u}}},
         {0}},
        {5, {{{0, 0}, {10 * u, 0}}, {{10 * u, 10 * u}, {20 * u, 0}, {10 * u, -10 * u}, {10 * u, 10 * u}}}, {0, 0, 0}},
        {6,
         {{{0, 0}, {10 * u, 0}},
          {{10 * u, 10 * u}, {10 * u, -10 * u}},
          {{10 * u, 10 * u}, {20 * u, 5 * u}},
          {{10 * u, 0}, {20 * u, -5 * u}},
          {{10 * u, -10 * u}, {20 * u, -15 * u}}},
         {0}},
    };
    for (const auto& c : cases) {
        CSymbol* symbol = m_reader->GetPowerSymbol(c.style, 0xff00ff00);
        EXPECT_EQ(symbol->GetSymbolType(), 5);
        // The colour does not tell power symbols apart: a request with colour 0 finds the symbol
        // made just before, and the shapes checked below still have the first colour.
        EXPECT_EQ(m_reader->GetPowerSymbol(c.style, 0), symbol);
        const auto shapes = Items().ShapesOf(symbol);
        // A fatal check, because the loop indexes c.lines by shape and the sweep check reads
        // shapes[1].
        ASSERT_EQ(shapes.size(), c.lines.size()) << c.style;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            // These stay open even where the points return to their start, as in styles 1 and 5,
            // so closedness cannot be told from the coordinates.
            EXPECT_FALSE(shapes[i]->IsClosed());
            EXPECT_EQ(shapes[i]->colour, 0x00ff00u);
            EXPECT_EQ(Points(*shapes[i]), c.lines[i]) << c.style << " line " << i;
        }
        std::vector<int> sweeps;
        POSITION pos = nullptr;
        // A sweep of 0 marks a straight segment. Style 3 has sweeps of opposite sign, so its two
        // arcs bend opposite ways.
        for (const CSegment* s = shapes[1]->FirstSegment(pos); s; s = shapes[1]->NextSegment(pos)) sweeps.push_back(s->Sweep());
        EXPECT_EQ(sweeps, c.sweeps) << c.style;
        EXPECT_EQ(FirstPad(symbol)->GetPosition(), CPoint(0, 0));
    }
    // Any other style: a pad and no lines, under the empty name.
    CSymbol* plain = m_reader->GetPowerSymbol(9, 0);
    EXPECT_EQ(plain->GetName(), "");
    EXPECT_TRUE(Items().ShapesOf(plain).empty());
    EXPECT_EQ(plain->GetPadCount(), 1);
}

TEST_F(Symbols, JoiningSymbolShapesThatTouch) {
    CSymbol* symbol = m_design->NewSymbol("S");
    // The pieces are out of order on purpose. The second can join the first only through the
    // third, whose start (11, 1) misses (10, 0) by one unit on both axes and must still count as
    // touching. The fourth is far from the rest and stays alone.
    const CPoint chain[][2] = {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, {{11, 1}, {20, 0}}, {{100, 100}, {200, 100}}};
    for (const auto& line : chain) {
        CDesignShape* shape = Items().AddShape(symbol, nullptr);
        shape->Start(line[0]);
        shape->LineTo(line[1]);
    }
    m_reader->JoinSymbolShapes(symbol);
    const auto shapes = Items().ShapesOf(symbol);
    // Three pieces became one running from (0, 0) to (30, 0), and the distant one makes two.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->StartPoint(), CPoint(0, 0));
    EXPECT_EQ(Points(*shapes[0]).back(), CPoint(30, 0));
}

} // namespace
