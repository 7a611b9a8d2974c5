/*
 * Describes a component package by its body, pin, mount and stripe settings, its aliases and a
 * list of primitives it owns, and tests whether it fits a footprint and component name. The
 * constructors shown start from SetDefaults, which copies the shared default colours into the
 * object. Primitives count as lasting data only in the user style: assignment copies them for that
 * style alone, and an unforced discard spares them.
 */
#include "librarybasics/packages/CCompPackageDef.h"

#include "platform/wistram/CWildcard.h"

#include <algorithm>

int CCompPackageDef::m_DefBodyColour[3] = {40, 40, 40};
int CCompPackageDef::m_DefPinColour[3] = {240, 240, 240};

namespace {

constexpr int kUnitsPerMm = 100000;

void CopyColour(const int* from, int* to) {
    std::copy(from, from + 3, to);
}

} // namespace

int CCompPackageDef::GetMargin() {
    return kUnitsPerMm / 2;
}

int CCompPackageDef::GetSmallRadius() {
    return kUnitsPerMm;
}

int CCompPackageDef::GetDefaultLength() {
    return 2 * kUnitsPerMm;
}

// Reaches only definitions that run SetDefaults afterwards; existing ones hold their own copy of
// the colour.
void CCompPackageDef::SetDefBodyColour(COLORREF colour) {
    FromRef(colour, m_DefBodyColour);
}

void CCompPackageDef::SetDefPinColour(COLORREF colour) {
    FromRef(colour, m_DefPinColour);
}

void CCompPackageDef::FromRef(COLORREF colour, int* rgb) {
    rgb[0] = GetRValue(colour);
    rgb[1] = GetGValue(colour);
    rgb[2] = GetBValue(colour);
}

// Leaves name, path, stem, footprint name, shape, aliases and primitives alone, so the
// constructors can set the name and path before calling it.
void CCompPackageDef::SetDefaults() {
    CopyColour(m_DefBodyColour, m_bodyColour);
    m_bodyColourFormat = eNamed;
    m_height = GetDefaultLength();
    m_sourceDef = nullptr;
    m_inside = 0;
    m_rule = false;
    m_material = 0;
    m_maxHeight = -1;
    CopyColour(m_DefPinColour, m_mountColour);
    m_mountCount = 0;
    m_mountLength = GetDefaultLength();
    m_mountOffset = 0;
    m_mountStyle = 1;
    m_orient = 0;
    CopyColour(m_DefPinColour, m_pinColour);
    m_pinLength = GetDefaultLength();
    m_pinOffset = 0;
    m_pinStyle = 4;
    m_roundedEnds = false;
    m_shapeInside = false;
    m_standoff = 0;
    CopyColour(m_DefPinColour, m_stripeColour);
    m_striped = true;
    m_stripePin1 = true;
    m_stripe5Band = false;
    m_style = eShape;
    m_topClosed = true;
    m_topColoured = false;
    CopyColour(m_DefBodyColour, m_topColour);
}

CCompPackageDef::CCompPackageDef() {
    SetDefaults();
}

CCompPackageDef::CCompPackageDef(const CString& name) : m_name(name) {
    SetDefaults();
}

CCompPackageDef::CCompPackageDef(const CString& path, const CString& name) : m_name(name), m_path(path) {
    SetDefaults();
}

// Makes an unnamed variant of source; with its name empty, Matches rejects it until it is given
// one. A null source gives the defaults.
CCompPackageDef::CCompPackageDef(CCompPackageDef* source, int height) {
    SetDefaults();
    if (source) *this = *source;
    m_name.Empty();
    m_path.Empty();
    // The height asked for includes the standoff: 300000 with a standoff of 50000 gives a body of
    // 250000 and a maximum of 300000. A standoff above the height gives a body of 0, and a height
    // of 0 or less keeps the source's body.
    if (height > 0) m_height = std::max(0, height - m_standoff);
    m_maxHeight = m_standoff + m_height;
    // Set after the assignment, which brings in the source's own m_sourceDef. The destructor does
    // not delete it, so it is a reference without ownership.
    m_sourceDef = source;
}

CCompPackageDef& CCompPackageDef::operator=(const CCompPackageDef& other) {
    if (this == &other) return *this;
    CopyColour(other.m_bodyColour, m_bodyColour);
    m_bodyColourFormat = other.m_bodyColourFormat;
    m_stem = other.m_stem;
    m_footprintName = other.m_footprintName;
    m_height = other.m_height;
    m_sourceDef = other.m_sourceDef;
    m_inside = other.m_inside;
    m_material = other.m_material;
    m_name = other.m_name;
    m_maxHeight = other.m_maxHeight;
    CopyColour(other.m_mountColour, m_mountColour);
    m_mountCount = other.m_mountCount;
    m_mountLength = other.m_mountLength;
    m_mountOffset = other.m_mountOffset;
    m_mountStyle = other.m_mountStyle;
    m_orient = other.m_orient;
    m_path = other.m_path;
    CopyColour(other.m_pinColour, m_pinColour);
    m_pinLength = other.m_pinLength;
    m_pinOffset = other.m_pinOffset;
    m_pinStyle = other.m_pinStyle;
    m_roundedEnds = other.m_roundedEnds;
    m_shape = other.m_shape;
    m_shapeInside = other.m_shapeInside;
    m_standoff = other.m_standoff;
    CopyColour(other.m_stripeColour, m_stripeColour);
    m_striped = other.m_striped;
    m_stripePin1 = other.m_stripePin1;
    m_stripe5Band = other.m_stripe5Band;
    m_style = other.m_style;
    m_topClosed = other.m_topClosed;
    m_topColoured = other.m_topColoured;
    CopyColour(other.m_topColour, m_topColour);
    m_aliases.RemoveAll();
    for (POSITION pos = other.m_aliases.GetHeadPosition(); pos;) m_aliases.AddTail(other.m_aliases.GetNext(pos));
    // Tests the style just taken from other. For the remaining styles this object's own primitives
    // stay as they are.
    if (m_style == eUser) {
        // Force is needed because the style is already eUser, for which an unforced call does
        // nothing.
        DiscardPrimitives(true);
        for (POSITION pos = other.m_primitives.GetHeadPosition(); pos;)
            m_primitives.AddTail(new CCompDefPrim(*other.m_primitives.GetNext(pos)));
    }
    return *this;
}

CCompPackageDef::~CCompPackageDef() {
    // Forced, as user-style primitives would otherwise be left undeleted.
    DiscardPrimitives(true);
}

// Aliases.

void CCompPackageDef::AddAlias(const CString& name) {
    m_aliases.AddTail(name);
}

// Removes the first entry found and ignores an unknown name. AddAlias does not check for
// duplicates, so a second equal entry stays.
void CCompPackageDef::DeleteAlias(const CString& name) {
    if (POSITION pos = m_aliases.Find(name)) m_aliases.RemoveAt(pos);
}

CString CCompPackageDef::FirstAlias(POSITION& pos) const {
    pos = m_aliases.GetHeadPosition();
    return NextAlias(pos);
}

// An empty string marks the end, so an empty alias would end a walk early, here and in Matches.
CString CCompPackageDef::NextAlias(POSITION& pos) const {
    return pos ? m_aliases.GetNext(pos) : CString();
}

// Primitives.

CCompDefPrim* CCompPackageDef::FirstPrimitive(POSITION& pos) const {
    pos = m_primitives.GetHeadPosition();
    return NextPrimitive(pos);
}

CCompDefPrim* CCompPackageDef::NextPrimitive(POSITION& pos) const {
    return pos ? m_primitives.GetNext(pos) : nullptr;
}

// The list takes a copy and the caller keeps its own object. The returned pointer belongs to the
// package and is valid until the primitives are discarded.
CCompDefPrim* CCompPackageDef::AddPrimitive(CCompDefPrim* primitive) {
    if (!primitive) return nullptr;
    auto* copy = new CCompDefPrim(*primitive);
    m_primitives.AddTail(copy);
    return copy;
}

void CCompPackageDef::DiscardPrimitives(bool force) {
    if (!force && m_style == eUser) return;
    while (!m_primitives.IsEmpty()) delete m_primitives.RemoveHead();
}

void CCompPackageDef::ShiftBy(const CPoint& d) {
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) m_primitives.GetNext(pos)->ShiftBy(d);
}

void CCompPackageDef::Trace() const {
    POSITION pos = nullptr;
    for (const CCompDefPrim* p = FirstPrimitive(pos); p; p = NextPrimitive(pos)) {
    }
}

// Matching.

bool CCompPackageDef::Matches(const CString& footprint, const CString& componentName, int height,
                              bool wildcards) const {
    if (m_name.IsEmpty()) return false;
    // A negative height fits every package; otherwise it must equal the body height exactly,
    // without the standoff.
    bool heightFits = height < 0 || height == m_height;
    POSITION pos = m_aliases.GetHeadPosition();
    // The package's own name is tried first, then the aliases in list order.
    for (CString candidate = m_name; !candidate.IsEmpty(); candidate = NextAlias(pos)) {
        bool nameFits;
        if (wildcards) {
            // The candidate is the pattern, so "SO*" fits footprint "SO8", unless m_footprintName
            // is set and names another footprint.
            nameFits = CWildcard(candidate).Match(footprint) &&
                       (m_footprintName.IsEmpty() || m_footprintName.CompareNoCase(footprint) == 0);
        } else {
            // Names containing wildcard characters are left out of the exact comparison.
            nameFits = candidate.FindOneOf("?*") < 0 && candidate.CompareNoCase(footprint) == 0;
        }
        if (nameFits && heightFits && MatchesCompName(componentName)) return true;
    }
    return false;
}

bool CCompPackageDef::MatchesCompName(const CString& componentName) const {
    // A missing stem or component name restricts nothing. Otherwise the stem must begin the name,
    // ignoring case: "LM" fits "lm358" but not "L".
    if (m_stem.IsEmpty() || componentName.IsEmpty()) return true;
    return componentName.Left(m_stem.GetLength()).CompareNoCase(m_stem) == 0;
}
