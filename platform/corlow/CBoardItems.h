#pragma once

#include "platform/corlow/CAttachment.h"
#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <memory>
#include <optional>
#include <vector>

class CLayer;
class CNet;
class CTrackStyle;
struct CLayerSpan;

// An outline of a board on a layer with its line style, net and kind; made
// from a zone of the host form when the board was read (such items are
// written back as the zone, not of their own).
class CBoardShapeItem : public CDesignItem {
public:
    CBoundaryShape shape;
    CLayer* layer = nullptr;
    const CLineStyle* lineStyle = nullptr;
    CNet* net = nullptr;
    int kind = 0;
    bool fromZone = false;

    CNet* GetNet() const override { return net; }
    // The line style's width, else the outline's own.
    int GetWidth() const;
};

// Copper or drawing of a board outside any component, its outline with
// cut-outs when filled. Kind 1 is poured copper, which may belong to a pour
// outline; kinds 5 to 7 are the extension lines, arrow lines and arrow
// heads of a dimension; 0 is anything else.
class CBoardCopper : public CBoardShapeItem {
public:
    bool filled = false;
};

// An area of a board: kind 1 is a pour outline, whose net's copper inside
// it was poured there.
class CBoardArea : public CBoardShapeItem {};

// A drawing item made of member items (coppers, free texts, free pads),
// which the group refers to without owning them: they stay items of the
// board of their own.
class CBoardGroup : public CDesignItem {
public:
    std::vector<CDesignItem*> members;
    // The copper that stands for the whole group; null when it has none.
    CBoardCopper* mainCopper = nullptr;
};

// A dimension: kind 1 horizontal, 2 vertical, any other free; the units
// kind of its text (0 mm, 1 thou, 2 inch, 3 cm, 4 mil) and its precision;
// the two points it measures between.
class CDimension : public CBoardGroup {
public:
    int dimensionKind = 0;
    int unitsKind = 0;
    int precision = 0;
    CPoint base[2];

    // The dimension's kind as attached dimensions ask for it: 8 radial, 16
    // angular, any other value linear (1 horizontal, 2 vertical).
    virtual int GetKind() const { return dimensionKind; }
    // The two points of the dimension (a radial one: its centre and its
    // arrow end).
    virtual CPoint GetStartPoint() const { return base[0]; }
    virtual CPoint GetEndPoint() const { return base[1]; }
    virtual void SetStartPoint(const CPoint& point) { base[0] = point; }
    virtual void SetEndPoint(const CPoint& point) { base[1] = point; }
    // The attachments of the two ends; null when the end is free.
    CAttachment* GetStartAttachment() { return m_startAttachment ? &*m_startAttachment : nullptr; }
    CAttachment* GetEndAttachment() { return m_endAttachment ? &*m_endAttachment : nullptr; }
    // Ties an end (a fresh attachment, replacing one it had) or frees it.
    CAttachment* AttachStart() { return &m_startAttachment.emplace(); }
    CAttachment* AttachEnd() { return &m_endAttachment.emplace(); }
    void DetachStart() { m_startAttachment.reset(); }
    void DetachEnd() { m_endAttachment.reset(); }
    // Appearance bits: 0x100 the outside of a radial dimension, 0x200 a
    // directional linear one, 0x4000 its base; 0x10000 and 0x100000 further
    // choices of the host's.
    UINT GetAppearance() const { return m_appearance; }
    void SetAppearance(UINT appearance) { m_appearance = appearance; }

private:
    std::optional<CAttachment> m_startAttachment;
    std::optional<CAttachment> m_endAttachment;
    UINT m_appearance = 0;
};

// A call-out: a style word (bits 0-11 the shape of its end, 12-19 the way
// its leader runs, 20-23 where the leader meets the text, 24-31 the frame)
// and two lengths (the leader's end size and the text's gap).
class CCallOut : public CBoardGroup {
public:
    unsigned style = 0;
    int first = 0;
    int second = 0;

    // Where the leader points (the call-out's position) and where its text
    // stands. SetPosition moves the leader's end alone; ShiftBy moves the
    // whole call-out and keeps its shape. UpdateCallOut lays the leader out
    // again after either (counted, for those who watch it).
    const CPoint& GetPosition() const { return m_position; }
    void SetPosition(const CPoint& position) { m_position = position; }
    const CPoint& GetTextPosition() const { return m_textPosition; }
    void SetTextPosition(const CPoint& position) { m_textPosition = position; }
    void ShiftBy(const CPoint& offset) {
        m_position = m_position + offset;
        m_textPosition = m_textPosition + offset;
    }
    void UpdateCallOut() { ++m_updates; }
    int CountUpdates() const { return m_updates; }
    // The item the call-out is tied to; null when it is free.
    CAttachment* GetAttachment() { return m_attachment ? &*m_attachment : nullptr; }
    CAttachment* Attach() { return &m_attachment.emplace(); }
    void Detach() { m_attachment.reset(); }

private:
    CPoint m_position;
    CPoint m_textPosition;
    int m_updates = 0;
    std::optional<CAttachment> m_attachment;
};

// A drill table, for the holes of one layer span or of all of them (null).
class CDrillTable : public CBoardGroup {
public:
    const CLayerSpan* span = nullptr;
};

// A bitmap placed on the board.
class CBitmapInstance : public CDesignItem {
public:
    CString fileName;
    CLayer* layer = nullptr;
    CPoint position;
    int width = 0;
    int height = 0;
    CAngle rotation;
    bool mirrored = false;
};

// Settings of a board that writers of other formats read: the working and
// screen grids, the default track and text styles.
struct CBoardSettings {
    int workingGrid = 0;
    int screenGrid = 0;
    const CTrackStyle* defaultTrackStyle = nullptr;
    const CTextStyle* defaultTextStyle = nullptr;
};

// What a board holds beside its layers, nets and pads (CPcbItems): line
// and track styles, free copper and drawing, areas, grouped drawing items,
// bitmaps and settings. Owned by the board's CPcbItems (CPcbItems::Board),
// every item by this object, in the order made.
//
// Threads: like the rest of the data model, one thread at a time.
class CBoardItems {
public:
    CBoardItems();
    ~CBoardItems();
    CBoardItems(const CBoardItems&) = delete;
    CBoardItems& operator=(const CBoardItems&) = delete;

    CLineStyle* AddLineStyle(const CString& name, int width);
    CLineStyle* FindLineStyle(const CString& name) const;
    const std::vector<std::unique_ptr<CLineStyle>>& LineStyles() const { return m_lineStyles; }
    CTrackStyle* AddTrackStyle(const CString& name, int width);
    CTrackStyle* FindTrackStyle(const CString& name) const;
    const std::vector<std::unique_ptr<CTrackStyle>>& TrackStyles() const { return m_trackStyles; }
    CTypeFont* AddFont(const CString& name);

    CBoardCopper* AddCopper();
    const std::vector<std::unique_ptr<CBoardCopper>>& Coppers() const { return m_coppers; }
    CBoardArea* AddArea();
    const std::vector<std::unique_ptr<CBoardArea>>& Areas() const { return m_areas; }
    CDimension* AddDimension();
    const std::vector<std::unique_ptr<CDimension>>& Dimensions() const { return m_dimensions; }
    CCallOut* AddCallOut();
    const std::vector<std::unique_ptr<CCallOut>>& CallOuts() const { return m_callOuts; }
    CDrillTable* AddDrillTable();
    const std::vector<std::unique_ptr<CDrillTable>>& DrillTables() const { return m_drillTables; }
    CBitmapInstance* AddBitmap();
    const std::vector<std::unique_ptr<CBitmapInstance>>& Bitmaps() const { return m_bitmaps; }

    CBoardSettings& Settings() { return m_settings; }
    const CBoardSettings& Settings() const { return m_settings; }

    // The character that marks a name as barred (drawn overlined), the same
    // for every design of the process.
    static int s_barringCharacter;

private:
    std::vector<std::unique_ptr<CLineStyle>> m_lineStyles;
    std::vector<std::unique_ptr<CTrackStyle>> m_trackStyles;
    std::vector<std::unique_ptr<CTypeFont>> m_fonts;
    std::vector<std::unique_ptr<CBoardCopper>> m_coppers;
    std::vector<std::unique_ptr<CBoardArea>> m_areas;
    std::vector<std::unique_ptr<CDimension>> m_dimensions;
    std::vector<std::unique_ptr<CCallOut>> m_callOuts;
    std::vector<std::unique_ptr<CDrillTable>> m_drillTables;
    std::vector<std::unique_ptr<CBitmapInstance>> m_bitmaps;
    CBoardSettings m_settings;
};
