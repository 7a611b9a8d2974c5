#pragma once

#include "platform/mfc/CString.h"

// A TrueType font that text styles may use.
class CTypeFont {
public:
    explicit CTypeFont(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }

private:
    CString m_name;

public:
    // The font file the font is read from (empty: the system's default
    // type font), and whether the font draws barcodes (Code 39) instead of
    // characters.
    const CString& GetFile() const { return m_file; }
    void SetFile(const CString& file) { m_file = file; }
    bool IsBarcode() const { return m_barcode; }
    void SetBarcode(bool barcode) { m_barcode = barcode; }

private:
    CString m_file;
    bool m_barcode = false;
};

// How texts are drawn: height and stroke width in database units, and a
// TrueType font or none (the host's stroke font).
class CTextStyle {
public:
    CTextStyle(const CString& name, int height, int lineWidth, const CTypeFont* font = nullptr)
        : m_name(name), m_height(height), m_lineWidth(lineWidth), m_font(font) {}

    const CString& GetName() const { return m_name; }
    int GetHeight() const { return m_height; }
    int GetLineWidth() const { return m_lineWidth; }
    bool IsTypeFont() const { return m_font != nullptr; }
    const CTypeFont* GetTypeFont() const { return m_font; }

private:
    CString m_name;
    int m_height;
    int m_lineWidth;
    const CTypeFont* m_font;

public:
    void SetTypeFont(const CTypeFont* font) { m_font = font; }
};

// How lines are drawn: a width in database units.
class CLineStyle {
public:
    CLineStyle(const CString& name, int width) : m_name(name), m_width(width) {}
    const CString& GetName() const { return m_name; }
    int GetWidth() const { return m_width; }

private:
    CString m_name;
    int m_width;

public:
    // The dash pattern (0 solid; the schematic readers ask for 1 and 3).
    int GetPattern() const { return m_pattern; }
    void SetPattern(int pattern) { m_pattern = pattern; }

private:
    int m_pattern = 0;
};
