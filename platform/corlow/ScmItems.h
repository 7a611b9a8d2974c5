#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CBaseDesign;
class CDesign;
class CPage;
class CSymbol;
class CSymbolInstance;

// The schematic side of a design: its styles (pad, text, line and wire
// styles), pin type names, known net names, and the items drawn on its
// pages: wires (CTrack), junctions, buses with their terminals, texts (free
// texts, net labels and the value texts that items carry) and document
// shapes (of pages and of symbols). Everything here is owned by the
// CScmItems of its design (CDesign::ScmItems); nets are the design's own.
//
// Threads: like the rest of the data model, used from one thread at a time.

// The escape character of design texts: written twice it turns overlining
// on or off.
inline constexpr char kTextEscapeChar = '^';

// How wires are drawn: a width in database units.
class CTrackStyle {
public:
    CTrackStyle(const CString& name, int width) : m_name(name), m_width(width) {}
    const CString& GetName() const { return m_name; }
    int GetWidth() const { return m_width; }

private:
    CString m_name;
    int m_width;
};

// A text of a schematic: a free text of a page, a net label, or the value
// text an item carries (owner set; kind says which value: 3 a net name, 47
// a block port's name, 6 a pad's name).
class CScmText : public CDesignItem {
public:
    CString text;
    CPoint position;
    const CTextStyle* style = nullptr;
    int angle = 0; // 1/100000 degree
    int alignment = 0;
    int verticalAlignment = 0;
    int kind = 0;
    // The item the text belongs to; change it through
    // CScmItems::SetTextOwner, which keeps count of the texts of each item.
    CDesignItem* owner = nullptr;
    // The page the text is on (its scope for a free text).
    CPage* page = nullptr;
    void SetScope(CPage* scope) { page = scope; }
    // Its extents: the position to one character cell per letter wide and a
    // text height tall, turned with the text by quarter turns.
    CBox GetBasicExtents() const;
    // Whether the text is shown: a value an item carries may be kept but not
    // shown (a pin number the pin hides).
    bool displayed = true;
    // A colour of its own (RGB in the low 24 bits); without one the text
    // takes the design's colour of its kind.
    unsigned colour = 0;
    bool coloured = false;
    void SetVisibility(unsigned rgb) {
        colour = rgb & 0xffffff;
        coloured = true;
    }
};

// A drawn outline of a page or of a symbol, with its line style and its
// colours (RGB in the low 24 bits).
class CDesignShape : public CDocShape {
public:
    const CLineStyle* lineStyle = nullptr;
    CBaseDesign* owner = nullptr;
    CPage* page = nullptr;
    unsigned colour = 0;
    unsigned fillColour = 0;
    bool fillVisible = false;
    void SetVisibility(unsigned rgb) { colour = rgb & 0xffffff; }
    void SetFillVisibility(unsigned rgb) {
        fillColour = rgb & 0xffffff;
        fillVisible = true;
    }
};

// The basic extents of a node: a pad or junction its style's size about its
// position, anything else its position.
CBox NodeExtents(const CNode* node);
// The schematic page an item is on: a pad's instance's page, a junction's,
// a terminal's, a wire's, a bus's, a text's; null for other items.
CPage* PageOfItem(const CDesignItem* item);
// The position of a node that stands somewhere; false for other nodes.
bool NodePosition(const CNode* node, CPoint& position);

class CScmItems {
public:
    explicit CScmItems(CDesign* design) : m_design(design) {}
    ~CScmItems();
    CScmItems(const CScmItems&) = delete;
    CScmItems& operator=(const CScmItems&) = delete;

    // Styles. Names are compared without regard to case.
    CPadStyle* FindPadStyle(const CString& name) const;
    // A pad style of a predefined shape code, width and height (database
    // units) and hole; the last two numbers are the host's style flags.
    CPadStyle* AddPadStyle(const CString& name, int shape, int width, int height, int hole, bool plated, int, int);
    CTextStyle* FindTextStyle(const CString& name) const;
    CTextStyle* AddTextStyle(const CString& name, int height, int lineWidth, bool, const CTypeFont* font);
    // The first text style; null when none.
    CTextStyle* FirstTextStyle() const;
    const std::vector<std::unique_ptr<CTextStyle>>& TextStyles() const { return m_textStyles; }
    // The line style of the width and pattern, made when missing.
    const CLineStyle* FindLineStyle(int width, int pattern = 0);
    // The wire style of the width, made when missing.
    const CTrackStyle* FindTrackStyle(int width);
    // The first wire style; null when none.
    const CTrackStyle* FirstTrackStyle() const { return m_trackStyles.empty() ? nullptr : m_trackStyles.front().get(); }

    // Pin types: built-in ids 0 to 15; named ones from 16, in the order
    // added. Adding a name the design has gives its id.
    int AddPinTypeName(const CString& name, int, int);
    // -1 when the design has no pin type of that name.
    int FindPinTypeName(const CString& name) const;
    static constexpr int kFirstNamedPinType = 16;

    // Net names the design knows (buses carry them); compared exactly.
    bool FindNetName(const CString& name) const;
    void AddNetName(const CString& name);
    const std::vector<CString>& NetNames() const { return m_netNames; }

    // Wires: a track of the net from a to b, its ends at the nodes (either
    // may be null).
    CTrack* AddWire(CNet* net, CConnectPoint* start, CConnectPoint* end, const CPoint& a, const CPoint& b,
                    const CTrackStyle* style, CPage* page);
    void DeleteWire(CTrack* wire);
    const std::vector<std::unique_ptr<CTrack>>& Wires() const { return m_wires; }
    // Junctions: on the net (may be null) at the point.
    CJunction* AddJunction(CNet* net, const CPoint& point, const CPadStyle* style, CPage* page);
    // Deletes a junction: wires (unless the caller took it off them
    // already) and buses lose it as an end and its texts go with it.
    void DeleteJunction(CJunction* junction, bool forgetInWires = true);
    // In the order made (deleted ones are dropped from the list here).
    const std::vector<std::unique_ptr<CJunction>>& Junctions() const;
    // Buses and their terminals.
    CBus* AddBus(const CShape& shape, const CLineStyle* style, CPage* page);
    void DeleteBus(CBus* bus);
    std::vector<CBus*> BusesOn(const CPage* page) const;
    CBusTerminal* AddBusTerminal(CBus* bus, const CPoint& first, const CPoint& second, CPage* page);
    const std::vector<std::unique_ptr<CBusTerminal>>& BusTerminals() const { return m_terminals; }

    // Texts.
    CScmText* AddText(const CString& text, const CPoint& position, const CTextStyle* style, CPage* page);
    // A value text of the kind on the item.
    CScmText* AddItemText(CDesignItem* owner, int kind, const CPoint& position, const CTextStyle* style, int angle);
    void DeleteText(CScmText* text);
    // The first text of the kind on the item; null when none.
    CScmText* FindItemText(const CDesignItem* owner, int kind) const;
    bool DeleteItemText(const CDesignItem* owner, int kind);
    // The texts on the item, in the order added.
    std::vector<CScmText*> ItemTexts(const CDesignItem* owner) const;
    void SetTextOwner(CScmText* text, CDesignItem* owner);
    // Hands every text of one item to another.
    void MoveItemTexts(const CDesignItem* from, CDesignItem* to);
    const std::vector<std::unique_ptr<CScmText>>& Texts() const { return m_texts; }

    // Document shapes of a symbol (owner) or a page.
    CDesignShape* AddShape(CBaseDesign* owner, CPage* page);
    void DeleteShape(CDesignShape* shape);
    std::vector<CDesignShape*> ShapesOf(const CBaseDesign* owner) const;

    // Fonts the design's text styles use, by name (without regard to case);
    // added when missing.
    const CTypeFont* FindFont(const CString& name);

    // Places an instance: at the position turned by the rotation (1/100000
    // degree) on the page, with one pad per pad of its symbol (name, style,
    // position moved with the instance) and copies of the texts the
    // symbol's pads carry.
    void PlaceInstance(CSymbolInstance* instance, const CPoint& position, int rotation, CPage* page);
    // Takes a wire's end node away where it is this node.
    void ForgetNode(const CNode* node);

private:
    CDesign* m_design;
    std::vector<std::unique_ptr<CPadStyle>> m_padStyles;
    std::vector<std::unique_ptr<CTextStyle>> m_textStyles;
    std::vector<std::unique_ptr<CLineStyle>> m_lineStyles;
    std::vector<std::unique_ptr<CTrackStyle>> m_trackStyles;
    std::vector<CString> m_pinTypeNames;
    std::vector<CString> m_netNames;
    std::vector<std::unique_ptr<CTrack>> m_wires;
    // Deleted junctions leave an empty entry until the list is next asked
    // for, so that deleting many costs no more than the list once.
    mutable std::vector<std::unique_ptr<CJunction>> m_junctions;
    mutable std::unordered_map<const CJunction*, std::size_t> m_junctionSlots;
    mutable bool m_junctionGaps = false;
    std::vector<std::unique_ptr<CBus>> m_buses;
    std::vector<std::unique_ptr<CBusTerminal>> m_terminals;
    std::vector<std::unique_ptr<CScmText>> m_texts;
    // How many texts each item owns: items without any are answered at
    // once.
    std::unordered_map<const CDesignItem*, int> m_textCounts;
    bool OwnsTexts(const CDesignItem* owner) const {
        auto it = m_textCounts.find(owner);
        return it != m_textCounts.end() && it->second > 0;
    }
    std::vector<std::unique_ptr<CDesignShape>> m_shapes;
    std::vector<std::unique_ptr<CTypeFont>> m_fonts;

public:
    // FindFont, with the file the font is read from given to a font that
    // has none yet.
    const CTypeFont* FindFont(const CString& name, const CString& file);
};
