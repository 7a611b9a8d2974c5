#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/packages/CCompDefPrim.h"
#include "platform/mfc/CList.h"

class CArea;
class CBox;
class CComponent;
class CPackageBuilder;
class CSymbol;

// One row of the named-colour table.
struct CADDLESTONE_API CNamedColour {
    const char* name;
    int red;
    int green;
    int blue;
};

// The 3D body of a component: parameters of a package family from which a
// generator builds primitives over the footprint, or, for the style User,
// the primitives of a package library file. Lengths in database units
// (100000 per millimetre). The definition owns its primitives.
class CADDLESTONE_API CCompPackageDef : public CObject {
public:
    // Package styles.
    enum EStyle { eShapeDefault = 0, eDIL = 1, eCan, eQuad, eAxial, eChip, eBox, eShape, eMELF, eLED, eDILSwitch,
                  eLEDdisplay, eBead, eUser };
    // How the body colour was written: a decimal triple, "#RRGGBB", a name.
    enum EColourFormat { eDecimal = 0, eHex = 1, eNamed = 2 };

    CCompPackageDef();
    explicit CCompPackageDef(const CString& name);
    CCompPackageDef(const CString& path, const CString& name);
    // A copy bound for a component: the source's fields without name and
    // path; with a height > 0 the body takes that overall height above its
    // standoff.
    CCompPackageDef(CCompPackageDef* source, int height);
    // A definition for a component that no library covers: the defaults,
    // style Shape, pin style Wire and the height (embedded components stand
    // off the board by 0.01 mm), built over the component's footprint.
    CCompPackageDef(CComponent* component, int height);
    CCompPackageDef(const CCompPackageDef&) = delete;
    // Copies every field but the rule flag; the primitives only when the
    // copied style is User.
    CCompPackageDef& operator=(const CCompPackageDef& other);
    ~CCompPackageDef() override;

    // Shared default colours of definitions made afterwards.
    static int m_DefBodyColour[3];
    static int m_DefPinColour[3];
    static void SetDefBodyColour(COLORREF colour);
    static void SetDefPinColour(COLORREF colour);

    // Aliases: further names under which the definition matches.
    void AddAlias(const CString& name);
    void DeleteAlias(const CString& name);
    CString FirstAlias(POSITION& pos) const;
    CString NextAlias(POSITION& pos) const;

    // Primitives, in order; null at the end.
    CCompDefPrim* FirstPrimitive(POSITION& pos) const;
    CCompDefPrim* NextPrimitive(POSITION& pos) const;
    // Appends a copy of the primitive and returns the copy.
    CCompDefPrim* AddPrimitive(CCompDefPrim* primitive);
    // Frees the primitives, unless force is false and the style is User.
    void DiscardPrimitives(bool force);
    int GetPrimitiveCount() const { return m_primitives.GetCount(); }
    void ShiftBy(const CPoint& d);

    // A line of a package library file: the effect of a definition keyword
    // (numbers and texts as split for its row), and the primitive of a
    // primitive keyword (values[0] the colour, name null or the name text;
    // nothing below version 3). Lengths beyond 32 bits of database units
    // throw package_numbers::OutOfRange.
    void ReadKeyword(int keyword, const double* numbers, const CString* texts, int textCount);
    CCompDefPrim* AddPrimitive(int keyword, const double* values, const CString* name, int version);
    // A colour from one to three texts: "r,g,b" (format 0), "#RRGGBB" (1) or a
    // colour name (2). False, leaving rgb and format, for an unknown name or
    // a malformed "#" colour.
    static bool ReadColour(const CString* texts, int count, int* rgb, int* format);

    // Matching against a footprint name, a component name and a height
    // (height < 0: any).
    bool Matches(const CString& footprint, const CString& componentName, int height, bool wildcards) const;
    bool MatchesCompName(const CString& componentName) const;

    // The footprint the primitives were last built or applied for.
    void SetFootprintName(const CString& name) { m_footprintName = name; }
    // Binds the definition to a component: once per definition (while it has
    // no footprint name or no primitives) the generator of its style builds
    // the body over the footprint of the component's first symbol instance
    // (a User definition only records the footprint). Nothing for a null
    // component or one without a symbol instance.
    void Apply(CComponent* component);
    // The settings value "CompLayerClassName" of section "3DView": the layer
    // class whose drawing outlines the bodies; empty when absent.
    static CString GetCompLayerClassName();
    // The heights an area's attributes give: 19 its top, 20 its bottom (each
    // kept when absent or unreadable); then top = max(top, bottom). True
    // when top is not negative.
    static bool GetAreaHeight(const CArea* area, int& bottom, int& top);
    // Moves the ends of an axial body off pad "1" when the body covers it,
    // keeping the body's centre.
    static void AdjustBodyToAvoidPads(CBox& box, const CSymbol* footprint, bool horizontal);
    // 1 when the pin lies above or below the body, else 2.
    static int GetPinOrient(const CPoint& pin, const CBox& body);
    // The binding step of Apply for a footprint given by name.
    void BindFootprint(const CString& footprint);
    // A debugging hook: walks the primitives and does nothing.
    void Trace() const;

    // Names of values.
    CString GetStyleName() const { return GetStyleName(m_style); }
    static CString GetStyleName(int style);
    static CString GetPinStyleName(int style);
    static CString GetMountStyleName(int style);
    CString GetMaterialName() const { return GetMaterialName(m_material); }
    static CString GetMaterialName(int material);
    // Values of names, -1 for an unknown name.
    static int GetStyleValue(const CString& name);
    static int GetPinStyleValue(const CString& name);
    static int GetMountStyleValue(const CString& name);
    static int GetMaterialValue(const CString& name);
    static int NumStyles() { return 14; }
    static int NumPinStyles() { return 7; }
    static int NumMountStyles() { return 2; }

    // Colours as text: the body colour in its own format, the others as a
    // decimal triple. FormatColour gives "#RRGGBB" for format 1, the name of
    // the first named colour of these values for format 2, else (or without
    // such a name) "r,g,b".
    CString GetColour() const { return FormatColour(m_bodyColour, m_bodyColourFormat); }
    CString GetMountColourName() const { return FormatColour(m_mountColour, eDecimal); }
    CString GetPinColourName() const { return FormatColour(m_pinColour, eDecimal); }
    CString GetStripeColourName() const { return FormatColour(m_stripeColour, eDecimal); }
    CString GetTopColourName() const { return FormatColour(m_topColour, eDecimal); }
    static CString FormatColour(const int* rgb, int format);

    // The named colours.
    static const CNamedColour* FirstNamedColour(int& index);
    static const CNamedColour* NextNamedColour(int& index);
    static COLORREF NamedColourRGB(const CNamedColour* colour);
    // "AliceBlue" gives "Alice Blue".
    static CString NamedColourName(const CNamedColour* colour);
    // 0 for an unknown name.
    static COLORREF GetNamedColour(const CString& name);
    static CString FindColourName(const int* rgb);

    // Fields.
    COLORREF GetBodyColour() const { return ToRef(m_bodyColour); }
    void SetBodyColour(COLORREF colour) { FromRef(colour, m_bodyColour); }
    int GetBodyColourFormat() const { return m_bodyColourFormat; }
    void SetBodyColourFormat(int format) { m_bodyColourFormat = format; }
    const CString& GetStem() const { return m_stem; }
    void SetStem(const CString& stem) { m_stem = stem; }
    const CString& GetFootprintName() const { return m_footprintName; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    CCompPackageDef* GetSourceDef() const { return m_sourceDef; }
    int GetInside() const { return m_inside; }
    void SetInside(int inside) { m_inside = inside; }
    bool IsRule() const { return m_rule; }
    void SetRule() { m_rule = true; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int material) { m_material = material; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int GetMaxHeight() const { return m_maxHeight; }
    void SetMaxHeight(int maxHeight) { m_maxHeight = maxHeight; }
    COLORREF GetMountColour() const { return ToRef(m_mountColour); }
    void SetMountColour(COLORREF colour) { FromRef(colour, m_mountColour); }
    int GetMountCount() const { return m_mountCount; }
    void SetMountCount(int count) { m_mountCount = count; }
    int GetMountLength() const { return m_mountLength; }
    void SetMountLength(int length) { m_mountLength = length; }
    int GetMountOffset() const { return m_mountOffset; }
    void SetMountOffset(int offset) { m_mountOffset = offset; }
    int GetMountStyle() const { return m_mountStyle; }
    void SetMountStyle(int style) { m_mountStyle = style; }
    int GetOrient() const { return m_orient; }
    void SetOrient(int orient) { m_orient = orient; }
    const CString& GetPath() const { return m_path; }
    COLORREF GetPinColour() const { return ToRef(m_pinColour); }
    void SetPinColour(COLORREF colour) { FromRef(colour, m_pinColour); }
    int GetPinLength() const { return m_pinLength; }
    void SetPinLength(int length) { m_pinLength = length; }
    int GetPinOffset() const { return m_pinOffset; }
    void SetPinOffset(int offset) { m_pinOffset = offset; }
    int GetPinStyle() const { return m_pinStyle; }
    void SetPinStyle(int style) { m_pinStyle = style; }
    bool GetRoundedEnds() const { return m_roundedEnds; }
    void SetRoundedEnds(bool rounded) { m_roundedEnds = rounded; }
    bool GetShapeInside() const { return m_shapeInside; }
    void SetShapeInside(bool inside) { m_shapeInside = inside; }
    int GetStandoff() const { return m_standoff; }
    void SetStandoff(int standoff) { m_standoff = standoff; }
    COLORREF GetStripeColour() const { return ToRef(m_stripeColour); }
    void SetStripeColour(COLORREF colour) { FromRef(colour, m_stripeColour); }
    bool GetStriped() const { return m_striped; }
    void SetStriped(bool striped) { m_striped = striped; }
    bool GetStripePin1() const { return m_stripePin1; }
    void SetStripePin1(bool pin1) { m_stripePin1 = pin1; }
    bool GetStripe5Band() const { return m_stripe5Band; }
    void SetStripe5Band(bool fiveBand) { m_stripe5Band = fiveBand; }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    bool GetTopClosed() const { return m_topClosed; }
    void SetTopClosed(bool closed) { m_topClosed = closed; }
    bool GetTopColoured() const { return m_topColoured; }
    void SetTopColoured(bool coloured) { m_topColoured = coloured; }
    COLORREF GetTopColour() const { return ToRef(m_topColour); }
    void SetTopColour(COLORREF colour) { FromRef(colour, m_topColour); }
    const CShape& GetShape() const { return m_shape; }

    // The three lengths the package code builds with: 0.5 mm, 1 mm, 2 mm.
    static int GetMargin();
    static int GetSmallRadius();
    static int GetDefaultLength();

private:
    friend class CPackageBuilder;
    static COLORREF ToRef(const int* rgb) { return RGB(rgb[0], rgb[1], rgb[2]); }
    static void FromRef(COLORREF colour, int* rgb);
    void SetDefaults();

    CStringList m_aliases;
    int m_bodyColour[3];
    int m_bodyColourFormat;
    CString m_stem;
    CString m_footprintName;
    int m_height;
    CCompPackageDef* m_sourceDef;
    int m_inside;
    bool m_rule;
    int m_material;
    CString m_name;
    int m_maxHeight;
    int m_mountColour[3];
    int m_mountCount;
    int m_mountLength;
    int m_mountOffset;
    int m_mountStyle;
    int m_orient;
    CString m_path;
    int m_pinColour[3];
    int m_pinLength;
    int m_pinOffset;
    int m_pinStyle;
    CList<CCompDefPrim*> m_primitives;
    bool m_roundedEnds;
    CShape m_shape;
    bool m_shapeInside;
    int m_standoff;
    int m_stripeColour[3];
    bool m_striped;
    bool m_stripePin1;
    bool m_stripe5Band;
    int m_style;
    bool m_topClosed;
    bool m_topColoured;
    int m_topColour[3];
};
