#pragma once
// Runs the record schematic reader on a few record lines written for a test
// and gives access to what it made.

#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/schematic/CImportScmV5.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One file unit (ten thou) in database units.
inline constexpr int kScmUnit = 25400;
inline const std::string kScmHeader = "|HEADER=Protel for Windows - Schematic Capture Ascii File Version 5.0|WEIGHT=9";

// The reader with its inner steps open to the tests.
class ScmV5Reader : public CImportScmV5 {
public:
    using CImportScmV5::LengthFromText;
    using CImportScmV5::m_LineOffset;
};

// The fixture of a schematic reader R: writes the sheet lines beside each
// other in a scratch folder, reads them into a new design and gives access
// to what the reader made.
template <typename R>
class ScmReadFixture : public ::testing::Test {
protected:
    // The header line, then the records, one a line.
    MerrowbyResult Read(const std::vector<std::string>& records) { return Read(records, m_header); }
    MerrowbyResult Read(const std::vector<std::string>& records, const std::string& header) {
        std::string text = header + "\r\n";
        for (const std::string& r : records) text += r + "\r\n";
        m_path = m_folder / "sheet.sch";
        ScratchFolder::WriteFile(m_path, text);
        m_reader.reset();
        m_design = std::make_unique<CScmDesign>();
        m_reader = std::make_unique<R>();
        if (m_prepare) m_prepare(*m_reader);
        void* handle = nullptr;
        return m_reader->OpenDesign(CString(m_path), m_design.get(), 0, handle, nullptr);
    }
    const std::string& Path() const { return m_path; }

    std::vector<const ImportMessage*> MessagesOf(UINT id) const {
        std::vector<const ImportMessage*> found;
        for (const ImportMessage& m : m_reader->GetMessages())
            if (m.id == id) found.push_back(&m);
        return found;
    }
    const std::vector<ImportMessage>& Messages() const { return m_reader->GetMessages(); }

    CPart* Part(const char* name) const { return m_design->FindPart(name); }
    CSymbol* Symbol(const char* name) const { return m_design->FindSymbol(name); }
    CComponent* Component(const char* name) const { return m_design->FindComponent(name); }
    CSymbolInstance* Instance(const char* component, int index = 0) const {
        CComponent* c = Component(component);
        if (!c) return nullptr;
        POSITION pos = nullptr;
        CSymbolInstance* instance = c->FirstSymbolInstance(pos);
        for (int i = 0; instance && i < index; ++i) instance = c->NextSymbolInstance(pos);
        return instance;
    }
    CScmItems& Items() { return m_design->ScmItems(); }
    // The design's name of an attribute kind, as its colour set keys it.
    CString KindName(int kind) const {
        const CAttributeName* name = m_design->FindAttributeName(kind);
        return name ? name->GetName() : AttributeNameOfId(kind);
    }
    std::vector<CDesignShape*> Shapes(const CBaseDesign* owner) { return Items().ShapesOf(owner); }
    std::vector<CDesignShape*> PageShapes() {
        std::vector<CDesignShape*> found;
        for (CDesignShape* s : Items().ShapesOf(nullptr))
            if (s->page) found.push_back(s);
        return found;
    }
    std::vector<std::string> ComponentNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < m_design->GetComponentCount(); ++i)
            names.push_back(m_design->GetComponentAt(i)->GetName().str());
        return names;
    }
    CNet* Net(const char* name) const {
        POSITION pos = nullptr;
        for (CNet* net = m_design->FirstNet(pos); net; net = m_design->NextNet(pos))
            if (net->GetName() == name && (!net->Nodes().empty() || !net->Items(CNet::kTrack).empty())) return net;
        return nullptr;
    }
    // The part pin number a component's pad stands for (its gate's pin
    // drawn as that pad), else the pad's name.
    static std::string PinNumberOf(const CSymbolInstance& instance, const CPad& pad) {
        const CComponent* c = instance.GetOwner();
        const CPartBody* body = c->GetPart() ? c->GetPart()->GetBody() : nullptr;
        POSITION pos = nullptr;
        int index = 0;
        for (const CSymbolInstance* i = c->FirstSymbolInstance(pos); i && i != &instance; i = c->NextSymbolInstance(pos))
            ++index;
        if (const CGate* gate = body ? body->GetGate(index) : nullptr)
            for (const CPartPin& pin : gate->Pins())
                if (pin.GetGate() == pad.GetName()) return pin.GetName().str();
        return pad.GetName().str();
    }
    // The component pins of a net as "COMPONENT.PIN".
    static std::set<std::string> PinsOf(const CNet* net) {
        std::set<std::string> pins;
        if (!net) return pins;
        for (const CNode* node : net->Nodes()) {
            const auto* pad = dynamic_cast<const CPad*>(node);
            const CSymbolInstance* instance = pad ? pad->GetSymbolInstance() : nullptr;
            if (instance && instance->GetOwner())
                pins.insert(instance->GetOwner()->GetName().str() + "." + PinNumberOf(*instance, *pad));
        }
        return pins;
    }
    // Every net that holds component pins, as sets of pins.
    std::set<std::set<std::string>> PinSets() const { return PinSetsOf(*m_design); }
    static std::set<std::set<std::string>> PinSetsOf(const CDesign& design) {
        std::set<std::set<std::string>> sets;
        POSITION pos = nullptr;
        for (CNet* net = design.FirstNet(pos); net; net = design.NextNet(pos))
            if (std::set<std::string> pins = PinsOf(net); !pins.empty()) sets.insert(pins);
        return sets;
    }

    // A component record of the part at the point (file units).
    static std::string Comp(const std::string& lib, int x, int y, const std::string& more = "") {
        return "|RECORD=1|LIBREFERENCE=" + lib + "|COMPONENTDESCRIPTION=d|PARTCOUNT=2|LOCATION.X=" +
               std::to_string(x) + "|LOCATION.Y=" + std::to_string(y) + more;
    }
    // A pin of the owner with its base point, length and conglomerate.
    static std::string Pin(int owner, const std::string& number, int x, int y, int length = 10, int conglomerate = 24,
                           const std::string& more = "") {
        return "|RECORD=2|OWNERINDEX=" + std::to_string(owner) + "|OWNERPARTID=1|LOCATION.X=" + std::to_string(x) +
               "|LOCATION.Y=" + std::to_string(y) + "|PINLENGTH=" + std::to_string(length) +
               "|PINCONGLOMERATE=" + std::to_string(conglomerate) + "|NAME=" + number + "|DESIGNATOR=" + number + more;
    }
    static std::string Designator(int owner, const std::string& name) {
        return "|RECORD=34|OWNERINDEX=" + std::to_string(owner) + "|LOCATION.X=0|LOCATION.Y=0|TEXT=" + name +
               "|NAME=Designator";
    }
    static std::string Wire(int x1, int y1, int x2, int y2) {
        return "|RECORD=27|LOCATIONCOUNT=2|X1=" + std::to_string(x1) + "|Y1=" + std::to_string(y1) +
               "|X2=" + std::to_string(x2) + "|Y2=" + std::to_string(y2);
    }

    // A sheet file beside the one Read writes.
    void WriteSheet(const std::string& name, const std::vector<std::string>& records) {
        std::string text = m_header + "\r\n";
        for (const std::string& r : records) text += r + "\r\n";
        ScratchFolder::WriteFile(m_folder / name, text);
    }
    // The names of the design's pages in order.
    std::vector<std::string> PageNames() const {
        std::vector<std::string> names;
        POSITION pos = nullptr;
        for (CPage* p = m_design->FirstPage(pos); p; p = m_design->NextPage(pos)) names.push_back(p->GetName().str());
        return names;
    }

    // The first line of the files written.
    std::string m_header = kScmHeader;
    // Called with the new reader before the read.
    std::function<void(R&)> m_prepare;
    ScratchFolder m_folder;
    std::string m_path;
    // The design goes after the reader.
    std::unique_ptr<CScmDesign> m_design;
    std::unique_ptr<R> m_reader;
};

using ScmV5Read = ScmReadFixture<ScmV5Reader>;
