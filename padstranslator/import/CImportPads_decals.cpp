// Part decals: the header, pieces, texts, terminals and pad stacks.

#include "padstranslator/import/CImportPads.h"

#include "padstranslator/OrliskStrings.h"

// Turns part decals into library symbols with outlines, texts, pads and pad styles. ReadPartDecal
// reads the header line and its units, then ReadDecalBody runs the section readers in file order,
// each starting on the line where the one before stopped. Terminals come before pad stacks because
// a terminal creates a pad without a style, and the stacks then find pads by number or by that
// missing style. ReadPadStack gathers the shapes of the layers into one style, which
// StoreDecalPadStyle reduces and shares through the library. A decal that fails in any section is
// removed whole.
bool IsCopperKeyword(const CString& keyword);
bool IsFilledKeyword(const CString& keyword);


// With check set, just the header line is judged and nothing is stored or reported. The units
// letter changes the reader's length unit for this decal, so every exit after that point has to
// call RestoreUnits, or the next item would be read in the wrong unit.
bool CImportPads::ReadPartDecal(bool check) {
    CString name;
    if (!Reader().Read(name) || name.IsEmpty() || !Reader().Peek()) return false;
    if (!ReadUnitsLetter()) {
        RestoreUnits();
        return false;
    }
    bool ok = true;
    CPoint origin, labelOffset;
    CAngle labelRotation;
    int attributes = 0, labels = 0, pieces = 0, texts = 0, terminals = 0, stacks = 0;
    const bool newHeader = m_hasHeader;
    // With a file header, labels and attributes are counted sections of their own. Without one,
    // the line itself holds the offset and rotation of a single name label, and the text count may
    // be left out.
    if (newHeader) {
        ok = ReadPoint(origin) && Reader().Read(attributes) && Reader().Read(labels) && Reader().Read(pieces) &&
             Reader().Read(texts) && Reader().Read(terminals) && Reader().Read(stacks);
    } else {
        ok = ReadPoint(origin) && ReadPoint(labelOffset) && ReadRotation(labelRotation) && Reader().Read(pieces) &&
             Reader().Read(terminals) && Reader().Read(stacks);
        if (ok && Reader().Peek()) ok = Reader().Read(texts);
    }
    // Optional counts that were not given stay 0, which means an empty section; a negative count
    // rejects the header.
    ok = ok && attributes >= 0 && labels >= 0 && pieces >= 0 && texts >= 0 && terminals >= 0 && stacks >= 0;
    if (check) {
        RestoreUnits();
        return ok;
    }
    if (!ok) {
        Error(IDS_ERROR_PART_DECAL, name);
        RestoreUnits();
        return false;
    }
    Reader().NextLine();
    // The first decal of a name is kept. The repeated one is skipped so that reading can go on
    // with the item after it, and this counts as success.
    if (m_library.FindSymbol(name)) {
        SkipPartDecal(attributes, labels, pieces, texts, terminals, stacks);
        RestoreUnits();
        return true;
    }
    CSymbol* symbol = m_library.AddSymbol(name);
    symbol->SetOrigin(origin);
    if (!newHeader) {
        CValuePosition label;
        label.kind = 1;
        label.position = origin + labelOffset;
        label.angle = labelRotation;
        label.style = NameStyle();
        NameLayer();
        symbol->ValuePositions().Add(label);
    }
    // The units are restored after the body, not before, since its lengths are in the decal's unit
    // too.
    ok = ReadDecalBody(symbol, attributes, labels, pieces, texts, terminals, stacks, newHeader);
    if (!ok) {
        m_library.DeleteSymbol(symbol);
        Error(IDS_ERROR_PART_DECAL, name);
    }
    RestoreUnits();
    return ok;
}

// The chain stops at the first section that fails, because the input then no longer stands at the
// start of the next one.
bool CImportPads::ReadDecalBody(CSymbol* symbol, int attributes, int labels, int pieces, int texts, int terminals,
                                int stacks, bool newHeader) {
    if (newHeader && !(ReadDecalAttributes(symbol, attributes) && ReadDecalLabels(symbol, labels))) return false;
    return ReadDecalPieces(symbol, pieces) && ReadTexts(symbol, texts) && ReadTerminals(symbol, terminals) &&
           ReadPadStacks(symbol, stacks);
}

// Has to step over just as many lines as the section readers would take: one for an attribute or a
// terminal, two for a label or a text. With 2 attributes and 1 label that is 4 lines before the
// pieces.
bool CImportPads::SkipPartDecal(int attributes, int labels, int pieces, int texts, int terminals, int stacks) {
    if (m_hasHeader && !Reader().SkipLines(attributes + 2 * labels)) return false;
    if (!SkipPieces(pieces) || !Reader().SkipLines(2 * texts + terminals)) return false;
    for (int i = 0; i < stacks; ++i) {
        CString word;
        int pin = 0, lines = 0;
        if (!Reader().Read(word) || !Reader().Read(pin) || !Reader().Read(lines) || lines < 0) return false;
        // One line for the stack's own header and one for each of its layer lines.
        if (!Reader().SkipLines(lines + 1)) return false;
    }
    // Stand on the next item's line.
    if (Reader().GetLine().IsEmpty() || !Reader().Peek()) Reader().NextLine();
    return true;
}

bool CImportPads::ReadDecalAttributes(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i) {
        CString attributeName;
        if (!Reader().Read(attributeName) || attributeName.IsEmpty()) {
            Error(IDS_ILLEGAL_DECAL_ATTRIBUTES);
            return false;
        }
        // The value is the whole rest of the line, so it may hold spaces.
        symbol->SetAttribute(attributeName, 0, RestOfLine());
        Reader().NextLine();
    }
    return true;
}

// Mirror, layer and justification are read to check the line and to get past them; the label keeps
// its position, rotation and text style.
bool CImportPads::ReadDecalLabels(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i) {
        CPoint point;
        CAngle rotation;
        CString mirror;
        int height = 0, width = 0, justification = 0;
        CLayer* layer = nullptr;
        if (!ReadPoint(point) || !ReadRotation(rotation) || !Reader().Read(mirror) || !ReadLength(height) ||
            !ReadLength(width) || !ReadLayer(layer) || !Reader().Read(justification))
            return false;
        if (!ReadLabelName(symbol, point, rotation, height, width)) return false;
    }
    return true;
}

// Expects the input on the label's first line and leaves it on the line after the name. A label
// with another name is read and dropped, which is not a failure.
bool CImportPads::ReadLabelName(CSymbol* symbol, const CPoint& point, const CAngle& rotation, int height, int width) {
    if (!Reader().VeryNextLine()) return false;
    const CString labelName = ReadLine().Trim();
    if (labelName.CompareNoCase("Ref.Des.") == 0 || labelName.CompareNoCase("Ref-Des") == 0) {
        CValuePosition label;
        label.kind = 1;
        label.position = symbol->GetOrigin() + point;
        label.angle = rotation;
        label.style = m_library.FindTextStyle(height, width);
        symbol->ValuePositions().Add(label);
    }
    Reader().NextLine();
    return true;
}

bool CImportPads::ReadDecalPieces(CSymbol* symbol, int count) {
    // Cut-out pieces follow the copper outline they cut; they are added to
    // it, so the outlines are added once all pieces are read.
    std::vector<std::unique_ptr<CFreeCopper>> pieces;
    for (int i = 0; i < count; ++i) {
        CString keyword;
        int corners = 0, width = 0;
        CLayer* layer = nullptr;
        if (!Reader().Read(keyword) || !Reader().Read(corners) || corners < 1 || !ReadLength(width) ||
            !ReadLayer(layer))
            return false;
        // Taking the token here doesn't affect the piece: width and layer are already read.
        if (Reader().Peek()) Reader().Read(); // restrictions, not used
        Reader().NextLine();
        CShape shape;
        if (!ReadShape(keyword, shape, corners, symbol->GetOrigin())) return false;
        // A piece that isn't copper must not end up on an electrical layer, so it moves to the
        // silk layer of the same side; a side other than 1 counts as side 0. This comes before the
        // cut-out test below, which compares the final layer.
        if (!IsCopperKeyword(keyword) && layer && layer->IsElectrical()) layer = SilkLayer(m_library.GetSide(layer) == 1 ? 1 : 0);
        if (!IsCopperKeyword(keyword) && !layer) layer = SilkLayer(0);
        const bool cut = keyword.CompareNoCase("COPCUT") == 0 || keyword.CompareNoCase("CIRCUT") == 0;
        // A cut is merged only into the piece read just before it, which has to be filled and on
        // the same layer. Since the merged piece stays last in the list, several cuts in a row all
        // go into one outline. A cut that doesn't match is stored as a piece of its own.
        if (cut && !pieces.empty() && pieces.back()->GetLayer() == layer && pieces.back()->IsFilled()) {
            CBoundaryShape outline = pieces.back()->GetShape();
            outline.AddCutout(shape);
            pieces.back() = std::make_unique<CFreeCopper>(outline, layer, pieces.back()->GetLineStyle(), true);
            continue;
        }
        pieces.push_back(std::make_unique<CFreeCopper>(Outline(shape), layer, m_library.FindLineStyle(width),
                                                       IsFilledKeyword(keyword)));
    }
    for (auto& piece : pieces) symbol->AddCopper(std::move(piece));
    return true;
}

bool CImportPads::ReadTexts(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i) {
        CPoint point;
        CAngle rotation;
        CLayer* layer = nullptr;
        int height = 0, width = 0;
        if (!ReadPoint(point) || !ReadRotation(rotation)) return false;
        // The mark allows a second try. In a CAE line with height 100 and width 10 but no layer,
        // 100 may be taken as the layer and 10 as the height, which leaves nothing for the width;
        // the reader then goes back and reads 100 and 10 as the sizes.
        const CImportReader::Mark afterRotation = Reader().GetMark();
        if (!ReadLayer(layer) || !ReadLength(height) || !ReadLength(width)) {
            // CAE decal texts may leave the layer out.
            if (m_kind != Kind::CaeDecals) return false;
            Reader().SetMark(afterRotation);
            layer = nullptr;
            if (!ReadLength(height) || !ReadLength(width)) return false;
        }
        CString mirror;
        const bool mirrored = Reader().Read(mirror) && mirror.Left(1).CompareNoCase("M") == 0;
        if (!Reader().VeryNextLine()) return false;
        CString text = ReadLine();
        // An empty text line adds no text but still uses up its place in the count.
        if (!text.IsEmpty()) {
            if (m_kind == Kind::CaeDecals) text = ConvertBarring(text);
            auto added = std::make_unique<CFreeText>(text, symbol->GetOrigin() + point,
                                                     m_library.FindTextStyle(height, width));
            added->SetAngle(rotation);
            added->SetLayer(layer);
            added->SetMirrored(mirrored);
            symbol->AddText(std::move(added));
        }
        Reader().NextLine();
    }
    return true;
}

// The pad number is the terminal's place in the file, from 1, and is what the pad stacks refer to.
// The style stays null until a stack supplies it.
bool CImportPads::ReadTerminals(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i) {
        CPoint padPoint, labelPoint;
        if (!Reader().SkipString("T") || !ReadPoint(padPoint) || !ReadPoint(labelPoint)) return false;
        auto pad = std::make_unique<CFreePad>(symbol->CountPads() + 1, symbol->GetOrigin() + padPoint, nullptr);
        CValuePosition label;
        label.kind = 64;
        // The label point counts from the decal's origin, not from the pad as in CAE decals.
        label.position = symbol->GetOrigin() + labelPoint;
        int alignment = 0;
        // The alignment may be missing; the default stays, and the word after it is still looked
        // for.
        if (Reader().Read(alignment)) label.alignment = alignment;
        CString word;
        if (Reader().Read(word)) {
            if (word.CompareNoCase("[All]") == 0) pad->SetLayer(m_allLayersLayer);
            else if (word.CompareNoCase("[Top]") == 0) pad->SetLayer(m_topPadLayer);
            else if (word.CompareNoCase("[Bottom]") == 0) pad->SetLayer(m_bottomPadLayer);
            // This translator writes a pad's own layer by its name.
            else if (CLayer* named = m_library.FindLayer(word)) pad->SetLayer(named);
        }
        pad->Add(label);
        symbol->AddPad(std::move(pad));
        Reader().NextLine();
    }
    return true;
}

bool CImportPads::ReadPadStacks(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i)
        if (!ReadPadStack(symbol)) return false;
    return true;
}

namespace {

// One layer line of a pad stack as read. A line that names no drill keeps 0, and one that names no
// plating counts as plated.
struct StackLine {
    int layer = 0;
    CPadShapeValues values;
    int drill = 0;
    CAngle rotation;
    bool thermal = false;
    bool plated = true;
};

// "A" and "O" share the round code 0 with "R". The four thermal words also give 0, but there the
// flag matters, as the caller drops those lines. An unknown word returns false and leaves code
// unchanged.
bool ShapeCode(const CString& word, int& code, bool& thermal) {
    static const struct {
        const char* word;
        int code;
    } kCodes[] = {{"R", 0}, {"S", 1}, {"RF", 2}, {"OF", 3}, {"BF", 4}, {"A", 0}, {"O", 0}};
    thermal = false;
    for (const auto& c : kCodes)
        if (word.CompareNoCase(c.word) == 0) {
            code = c.code;
            return true;
        }
    for (const char* t : {"ST", "RT", "SA", "RA"})
        if (word.CompareNoCase(t) == 0) {
            thermal = true;
            code = 0;
            return true;
        }
    return false;
}

// The second dimension counts only for shapes that use it, so a leftover value in another shape
// doesn't make two equal pads differ. The further dimensions are not compared.
bool SameShape(const CPadShapeValues& a, const CPadShapeValues& b) {
    const int secondA = CPadStyle::HasSecondDimension(a.shape) ? a.second : 0;
    const int secondB = CPadStyle::HasSecondDimension(b.shape) ? b.second : 0;
    return a.shape == b.shape && a.size == b.size && secondA == secondB;
}

} // namespace

// The first line that isn't thermal gives the style's main shape, its drill and its plating. Later
// lines become exceptions where their shape differs from it. Pads must exist already, so
// ReadTerminals has to run first.
bool CImportPads::ReadPadStack(CSymbol* symbol) {
    CString word;
    int pin = 0, lines = 0;
    if (!Reader().Read(word) || word.CompareNoCase("PAD") != 0 || !Reader().Read(pin) || !Reader().Read(lines) ||
        lines < 0 || pin < 0)
        return false;
    Reader().NextLine();
    bool haveStyle = false;
    CPadShapeValues working;
    int drill = 0;
    bool plated = true;
    CAngle rotation;
    bool rotationTaken = false;
    std::vector<std::pair<const CLayer*, CPadShapeValues>> exceptions;
    for (int i = 0; i < lines; ++i) {
        StackLine line;
        CString shapeWord;
        if (!Reader().Read(line.layer) || !ReadLength(line.values.size) || !Reader().Read(shapeWord)) return false;
        if (!ShapeCode(shapeWord, line.values.shape, line.thermal)) return false;
        if (!line.thermal) {
            // A square has one size in the file; the second dimension is filled with it.
            if (line.values.shape == 1) line.values.second = line.values.size;
            if (line.values.shape >= 2 && line.values.shape <= 4) {
                int offset = 0;
                if (!ReadRotation(line.rotation) || !ReadLength(line.values.second) || !ReadLength(offset)) return false;
                // Finger angles are stored three quarters of a turn on: 90 degrees in the file
                // becomes 90 + 270, a full turn.
                line.rotation = CAngle(CAngle::Normalized(static_cast<long long>(line.rotation.Value()) + 27000000));
                // Fingers are stored with the second dimension as the
                // length: size is the width across.
            }
            if (Reader().Peek() && !ReadLength(line.drill)) line.drill = 0;
            // A drill may be followed by its plating: "P" plated, "N" not.
            CString plating;
            // The token is peeked at first, so that a word other than "P" or "N" is left unread.
            if (line.drill > 0 && Reader().Peek(plating) && (plating == "P" || plating == "N")) {
                line.plated = plating == "P";
                Reader().Read();
            }
        }
        Reader().NextLine();
        // Skipped after NextLine, so the line still counts but can't become the main shape.
        if (line.thermal) continue;
        bool taken = false;
        if (!haveStyle) {
            working = line.values;
            drill = line.drill;
            plated = line.plated;
            haveStyle = true;
            taken = true;
        } else if (!SameShape(line.values, working)) {
            taken = true;
            // Numbers up to 0 stand for groups: -2 is the top, 0 the bottom and -1 each inner
            // layer. With the bottom at 4, -1 adds exceptions for layers 2 and 3; with the bottom
            // at 2 it adds none.
            if (line.layer == -2) exceptions.emplace_back(LayerForNumber(1), line.values);
            else if (line.layer == 0) exceptions.emplace_back(LayerForNumber(m_bottomLayerNumber), line.values);
            else if (line.layer == -1)
                for (int n = 2; n < m_bottomLayerNumber; ++n) exceptions.emplace_back(LayerForNumber(n), line.values);
            else exceptions.emplace_back(LayerForNumber(line.layer), line.values);
        }
        // A pad has one rotation for all layers, taken from the first line used that has a size.
        // If the top line has size 0, the angle of a finger on the bottom is used.
        if (taken && !rotationTaken && line.values.size != 0) {
            rotation = line.rotation;
            rotationTaken = true;
        }
    }
    // A stack with no lines, or with thermal lines only, is valid and leaves the pads as they are.
    if (!haveStyle) return true;
    auto style = std::make_unique<CPadStyle>(CString(), working, drill, drill > 0 && plated);
    for (const auto& [layer, values] : exceptions) style->AddException(layer, values);
    const StoredStyle stored = StoreDecalPadStyle(std::move(style));
    auto apply = [&](CFreePad* pad) {
        pad->SetStyle(stored.style);
        pad->SetLayer(stored.padLayer);
        pad->SetAngle(rotation);
    };
    // Pin 0 is the default for pads that still have no style. The order of stacks therefore
    // doesn't matter: a numbered stack overrides the default, and a later default passes over pads
    // that are already set.
    if (pin != 0) {
        for (int i = 0; i < symbol->CountPads(); ++i)
            if (symbol->GetPad(i)->GetNumber() == pin) apply(symbol->GetPad(i));
    } else {
        for (int i = 0; i < symbol->CountPads(); ++i)
            if (!symbol->GetPad(i)->GetStyle()) apply(symbol->GetPad(i));
    }
    return true;
}

// Splits the stack into a style and the layer the pad belongs to, so that a pad on one side needs
// no empty exceptions for the other. The style passed in is a working copy that is dropped at the
// end; the library owns the one returned.
CImportPads::StoredStyle CImportPads::StoreDecalPadStyle(std::unique_ptr<CPadStyle> style) {
    StoredStyle stored;
    stored.padLayer = m_allLayersLayer;
    const CLayer* top = LayerForNumber(1);
    const CLayer* bottom = LayerForNumber(m_bottomLayerNumber);
    auto exceptionOn = [&](const CPadStyle& s, const CLayer* layer) -> const CPadStyleException* {
        for (int i = 0; i < s.CountExceptions(); ++i)
            if (s.GetException(i)->GetLayer() == layer) return s.GetException(i);
        return nullptr;
    };
    // A layer without an exception has the main size, so 0 here means no copper on it.
    auto sizeOn = [&](const CPadStyle& s, const CLayer* layer) {
        const CPadStyleException* x = exceptionOn(s, layer);
        return x ? x->GetSize() : s.GetSize();
    };
    auto copperOnSide = [&](const CPadStyle& s, int side) {
        for (int i = 0; i < s.CountExceptions(); ++i) {
            const CPadStyleException* x = s.GetException(i);
            if (x->GetSize() != 0 && m_library.GetSide(x->GetLayer()) == side) return true;
        }
        return false;
    };
    auto valuesOf = [](const CPadStyleException& x) {
        return CPadShapeValues{x.GetShape(), x.GetSize(), x.GetSecondDimension(), x.GetThirdDimension(),
                               x.GetFourthDimension()};
    };
    const CPadShapeValues own{style->GetShape(), style->GetSize(), style->GetSecondDimension(),
                              style->GetThirdDimension(), style->GetFourthDimension()};
    std::vector<std::pair<const CLayer*, CPadShapeValues>> kept;
    CPadShapeValues values = own;
    // With a main size of 0 and a bottom exception of 152400, the new style has size 152400, no
    // exceptions, and the bottom pad layer. Without a bottom exception the main shape is kept.
    if (sizeOn(*style, top) == 0 && !copperOnSide(*style, 0)) {
        // Copper on the bottom only: the pad is the bottom's shape on the
        // bottom pad layer.
        if (const CPadStyleException* x = exceptionOn(*style, bottom)) values = valuesOf(*x);
        stored.padLayer = m_bottomPadLayer;
    } else {
        for (int i = 0; i < style->CountExceptions(); ++i) {
            const CPadStyleException* x = style->GetException(i);
            kept.emplace_back(x->GetLayer(), valuesOf(*x));
        }
        // With a main size of 152400 and a bottom exception of 0, the exception is dropped and the
        // top pad layer says the same.
        if (sizeOn(*style, bottom) == 0 && !copperOnSide(*style, 1)) {
            std::erase_if(kept, [&](const auto& k) { return m_library.GetSide(k.first) == 1; });
            stored.padLayer = m_topPadLayer;
        }
    }
    // Exceptions equal to the main shape add nothing, and dropping them lets equal pads match in
    // the search below. This has to wait until values is final.
    std::erase_if(kept, [&](const auto& k) { return SameShape(k.second, values); });
    auto result = std::make_unique<CPadStyle>(CString(), values, style->GetHoleDiameter(), style->IsPlated());
    for (const auto& [layer, v] : kept) result->AddException(layer, v);
    if (CPadStyle* found = m_library.FindPadStyle(*result)) {
        stored.style = found;
        return stored;
    }
    // A name is given only to a style that is really added, so reused styles don't use up numbers.
    result->SetName(CString::Formatted("PadStyle%d", m_padStyleCounter++));
    stored.style = m_library.AddPadStyle(std::move(result));
    return stored;
}
