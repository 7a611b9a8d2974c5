#pragma once

#include "designbasics/outlines/CTypedItemPtrList.h"
#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"

class CComponent;
class CPart;

// The SPICE settings of the gates of a heterogeneous part, one record per
// symbol: device letter, model, parameters, generic part and pin list. A
// part keeps them as one text (its attribute 42); each placed symbol
// instance carries them as five attributes of its own (30, 31, 34, 35, 41).
//
// The text: for each record whose symbol the part uses, a line of a tab and
// the symbol name, then a line per field that is set: the field's label
// (the bracketed name of its attribute, "<...>") directly followed by the
// value. Lines are joined by single line feeds, with none at the end; a pin
// list may run over several lines.
//
// The accessors that take a position throw CInvalidArgException for a null
// one.
class CADDLESTONE_API CSpiceGates {
public:
    CSpiceGates();
    virtual ~CSpiceGates();
    CSpiceGates(const CSpiceGates&) = delete;
    CSpiceGates& operator=(const CSpiceGates&) = delete;

    // The part whose symbols are admitted; not owned.
    void SetPart(CPart* part) { m_part = part; }

    // A new record with no settings; its position.
    POSITION Add(const CString& symbolName);
    void Delete(POSITION pos);
    void DeleteAll();

    // The symbol name of the first or next record; empty, and pos null, at
    // the end.
    CString FirstGate(POSITION& pos) const;
    CString NextGate(POSITION& pos) const;
    // The first record of the symbol (without regard to case); null when none.
    POSITION FindSymbol(const CString& name) const;

    CString GetSymbolName(POSITION pos) const;
    // The device letter; 255 (as a char) when none is set.
    char GetDevice(POSITION pos) const;
    CString GetModel(POSITION pos) const;
    CString GetParameters(POSITION pos) const;
    CString GetGenericPart(POSITION pos) const;
    CString GetPins(POSITION pos) const;
    void SetDevice(POSITION pos, char device);
    void SetModel(POSITION pos, const CString& text);
    void SetParameters(POSITION pos, const CString& text);
    void SetGenericPart(POSITION pos, const CString& text);
    void SetPins(POSITION pos, const CString& text);

    // Reads the text into records (after those already there); the number
    // of records afterwards.
    int CreateFromSpecification(const CString& text);
    CString GenerateSpecification() const;
    // Sets, changes or removes the five attributes of each symbol instance
    // of the component whose symbol has a record.
    void ApplyAttribsToGates(CComponent* component) const;

    bool IsSymbolUsedInPart(const CString& name) const;
    static constexpr char kNoDevice = static_cast<char>(255);

private:
    struct Gate {
        CString symbolName;
        char device = kNoDevice;
        CString model;
        CString parameters;
        CString genericPart;
        CString pins;
    };
    const Gate& At(POSITION pos) const;
    Gate& At(POSITION pos);

    CString m_deviceLabel;
    CString m_genericPartLabel;
    CString m_parametersLabel;
    CString m_pinsLabel;
    CString m_modelLabel;
    CPart* m_part = nullptr;
    CTypedItemPtrList<Gate*> m_gates;
};
