#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CPartBody.h"
#include "platform/corlow/DesignFrame.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// A part: what a component is made of, as a part library or a design holds
// it. A design owns its parts; a part read from a library belongs to the
// caller. The body is shared by the parts of a group and lives as long as
// the last of them.
class CPart : public CDesignItem {
public:
    explicit CPart(const CString& name) : m_name(name) {}
    // A copy shares the body of the original, as parts of one group do; use
    // CloneBody for a body of its own.
    CPart(const CPart& other) = default;
    CPart& operator=(const CPart&) = delete;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // The group of parts that share one body; empty when in none.
    const CString& GetGroupName() const { return m_groupName; }
    void SetGroupName(const CString& name) { m_groupName = name; }
    // The stem of the names of its components ("R" for R1, R2).
    const CString& GetNameStem() const { return m_nameStem; }
    void SetNameStem(const CString& stem) { m_nameStem = stem; }
    const CString& GetDescription() const { return m_description; }
    void SetDescription(const CString& text) { m_description = text; }
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }

    // The pin record: the pin count (-1 without the record) and its flag byte.
    bool HasPinRecord() const { return m_pinCount >= 0; }
    int GetPinCount() const { return m_pinCount; }
    void SetPinCount(int count) { m_pinCount = count; }
    char GetPinFlag() const { return m_pinFlag; }
    void SetPinFlag(char flag) { m_pinFlag = flag; }

    bool IsScmOnly() const { return m_scmOnly; }
    void SetScmOnly(bool only) { m_scmOnly = only; }
    bool IsPcbOnly() const { return m_pcbOnly; }
    void SetPcbOnly(bool only) { m_pcbOnly = only; }

    const CString& GetDefaultFootprintName() const { return m_defaultFootprint; }
    void SetDefaultFootprintName(const CString& name) { m_defaultFootprint = name; }
    void AddFootprintName(const CString& name) { m_footprintNames.push_back(name); }
    // In the order added; null after the last.
    const CString* FirstFootprintName(POSITION& pos) const;
    const CString* NextFootprintName(POSITION& pos) const;

    // Null until the part is given a body.
    CPartBody* GetBody() const { return m_body.get(); }
    CPartBody* AddBody();
    // Shares another part's body (the parts of a group); null removes it.
    void SetBody(std::shared_ptr<CPartBody> body) { m_body = std::move(body); }
    const std::shared_ptr<CPartBody>& GetSharedBody() const { return m_body; }
    // Gives the part a copy of its body of its own.
    void CloneBody();

    // Pins go into the body (made when missing); the footprint list is the
    // footprint names above (CPartBody_pins.cpp).
    CPartPin* AddPin(const CString& gate, const CString& pcbPin, const CString& name);
    void AddFootprint(const CString& name, const CString& /*alternate*/) { AddFootprintName(name); }
    bool FindFootprint(const CString& name) const;

private:
    CString m_name;
    CString m_groupName;
    CString m_nameStem;
    CString m_description;
    int m_version = 0;
    int m_pinCount = -1;
    char m_pinFlag = 0;
    bool m_scmOnly = false;
    bool m_pcbOnly = false;
    CString m_defaultFootprint;
    std::vector<CString> m_footprintNames;
    std::shared_ptr<CPartBody> m_body;

public:
    // What the library records of the part: author, last saved by,
    // comments, creation date and version of the save.
    CLibItemSummary& Summary() { return m_summary; }
    const CLibItemSummary& Summary() const { return m_summary; }

private:
    CLibItemSummary m_summary;
};
