#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/dovecrest/CSectionImport.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class CComponent;
class CComponentInfo;
class CDesignItem;
class CLayer;
class CLayerClass;
class CPart;
class CSymbol;
class CNet;
class CNetClass;
class CNode;
class CTrack;
class CTrackStyle;
struct ProtelPcbOptions;
class CConnectPoint;
class CPad;
class CPadStyle;
class CPcbItems;
class CShape;
class CTemplate;

// The reader of Protel PCB ASCII designs and footprint libraries (reader
// code 1). Each line of the file is a record of "|KEY=VALUE" fields; the
// reader goes over the same line reader in passes (Board, then Phase 1 and
// Phase 2 for a design, or the library pass) and turns each record into
// design items as soon as its fields are read.
//
// IDs that the file gives (nets, templates, planes) are kept in maps, so a
// negative or huge ID costs nothing and names nothing read so far.
class QUILLSBY_API CImportPcb : public CSectionImport {
    DECLARE_DYNAMIC(CImportPcb)
public:
    CImportPcb();
    ~CImportPcb() override;

    UINT GetImportTypeString() override { return 21661; }
    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    CString GetProduct() override { return "Altium/Protel"; }
    CString GetFormat() override { return m_format; }
    CString GetVersion() override { return m_version; }
    void CreateEssentialLayers() override;
    CImportDialog* GetCreateDesignDialog(const CString& name) override;
    bool ReadLength(int& value) override;
    bool ReadRotation(CAngle& angle) override;

    // Stacked vias of the net merged: of two vias of one span where one
    // covers the other, the one with fewer tracks hands them over and goes;
    // unconnected vias under another go.
    void TidyNet(CNet* net);

    // Footprint libraries are read in library mode (set before the read).
    void SetLibraryMode(bool library) { m_libraryMode = library; }
    bool IsLibraryMode() const { return m_libraryMode; }

    // True when a pad name is empty or holds a character that is not a
    // decimal digit: such names are kept as an attribute and the pad is
    // numbered.
    static bool IsAlphanumericPadName(std::string_view name);
    // Gives the pads whose file name is alphanumeric (or empty, or begins
    // with "_") the numbers after the largest numeric name among the others.
    void NumberPads(const std::vector<CPad*>& pads);

    // The pad-name workspace slot (the pad's name as the file gives it).
    int PadNameSlot() const { return m_wsPadName; }
    int LayerNumberSlot() const { return m_wsLayerNumber; }

    // The layer of a Protel layer name; null when the design has none.
    CLayer* LookupLayer(std::string_view name, bool padOrVia);
    CLayer* LayerByNumber(int number) const;

    // Footprint comparison: pads, coppers, doc shapes, areas and texts
    // alike within 2 database units (CImportPcb_footprints.cpp).
    bool SameFootprint(const CSymbol& a, const CSymbol& b) const;
    // The footprint name itself when the design has none of that name, else
    // the first free "name_1", "name_2" ...
    CString UniqueFootprintName(const CString& pattern) const;
    // The component records read so far, by ID.
    const CComponentInfo* ComponentRecord(int id) const;
    int PatternNameSlot() const { return m_wsPatternName; }
    int PadNamingSlot() const { return m_wsPadNaming; }
    int BasePartSlot() const { return m_wsBasePart; }

private:
    enum class Pass { kBoard, kPhase1, kPhase2, kLibrary };

    // Components and footprints (CImportPcb_footprints.cpp).
    bool ReadComponent();
    CComponentInfo* RecordOf(int id) const;
    CSymbol* FootprintOf(int id);
    CPoint ToFootprint(const CComponentInfo& c, const CPoint& p) const;
    CAngle ToFootprint(const CComponentInfo& c, const CAngle& a) const;
    CLayer* ToFootprint(const CComponentInfo& c, CLayer* layer) const;
    CLayer* SwapLayer(CLayer* layer) const;
    bool ReadComponentTrack(bool arc);
    void NumberFootprintPads();
    void MergeFootprints();
    bool ReadPattern();
    bool FinishFootprint(CSymbol* footprint);
    void RenumberDuplicatePads(CSymbol* footprint);
    void SetPadNaming(CSymbol* footprint, bool alphanumeric);

    // Parts and placement (CImportPcb_placement.cpp).
    CPart* MakePart(const CString& name, CSymbol* footprint, const CDesignItem* source);
    bool PartFits(const CPart* part, const CSymbol* footprint) const;
    CPart* VariantPart(CPart* part, CSymbol* footprint);
    void RenameClashingPads(CSymbol* footprint);
    bool PlaceComponents();
    // The component placed for the record of that ID; null when none was.
    CComponent* PlacedComponent(int id) const;

    // Polygons, regions, texts and dimensions (CImportPcb_texts.cpp).
    bool ReadPolygon();
    bool ReadRegion();
    bool ReadText(Pass pass);
    bool ReadDimension();
    // Takes the next line into the current record when it carries on the
    // record (it holds no "RECORD=").
    bool ContinueRecord();

    // Tokenizer over the current line.
    bool NextKey(std::string_view& key);
    std::string_view Value();
    void StepBack();
    bool HasKey(std::string_view key) const;

    // Typed readers of the value of the key just read.
    int ReadInt() { return PcbFieldsInt(Value()); }
    static int PcbFieldsInt(std::string_view value);
    bool ReadBool(bool& value);
    bool ReadLayerName(CString& name);

    bool RunPass(Pass pass);
    bool ReadRecord(Pass pass, std::string_view kind, bool& handled);
    void LookupPassLayers(bool phase1);
    CPcbItems& Items();

    // Board record and layers.
    bool BoardPass();
    bool ReadLayerEntry(int number);
    void SetLayerOrderAndBias();
    CLayer* AddLayer(const CString& name, CLayerClass* layerClass, int type, int side, const CString* netName);
    CLayer* MakeMissingLayer(const CString& name);
    CLayerClass* SilkClass();
    bool ReadPrinterOptions(Pass pass);

    // Pads and vias.
    struct PadShape {
        CString shape = "ROUND";
        int x = 0;
        int y = 0;
    };
    struct StyleResult {
        CPadStyle* style = nullptr;
        CAngle rotation;
    };
    StyleResult SimplePadStyle(const CString& shape, int x, int y, int drill, bool plated);
    StyleResult PadStyleWithExceptions(const PadShape& top, const PadShape& mid, const PadShape& bottom, int drill,
                                       bool plated);
    StyleResult PadStyleForLayer(const CLayer* layer, const PadShape& top, const PadShape& mid,
                                 const PadShape& bottom, int drill, bool plated);
    bool ReadPad(Pass pass);
    bool ReadPadNet();
    bool ReadVia();

    // Line work.
    struct LineFields;
    bool ReadLineFields(LineFields& f, bool arc, bool fill);
    bool ReadTrack(Pass pass, bool arc);
    bool ReadFill();
    void AddFreeShape(const LineFields& f, const CShape& outline, bool fill);
    void JoinOpenShapes();
    void JoinFootprintShapes(CSymbol* footprint);
    void MakeKeepoutAreas();

    bool ReadNet();
    CNet* NetOf(int id) const;

    // Design rules and net classes (CImportPcb_rules.cpp).
    static constexpr int kScopeBoard = 1;
    static constexpr int kScopeNet = 2;
    static constexpr int kScopeNetClass = 3;
    struct RuleScope;
    static int ScopeKind(std::string_view value, bool phase1);
    bool ReadScopeField(std::string_view key, RuleScope& scope, bool phase1, bool clearance);
    CNetClass* NetClassForScope(const CString& name, int kind);
    CNet* FindNetByName(const CString& name) const;
    // Every class that wants the rule gets it, then the nets without a class
    // go into a new class "NetClass<n>" made by addClass that gets it too.
    void ApplyBoardWide(const std::function<bool(CNetClass&)>& wanted, const std::function<void(CNetClass&)>& apply,
                        const std::function<CNetClass*(const CString&)>& addClass);
    bool ReadRule(bool phase1);
    bool ReadWidthRule(bool phase1);
    bool ReadRoutingViasRule(bool phase1);
    const CPadStyle* RoutingViaStyle(const CString& name, int width, int hole);
    bool ReadTrackLimitRule(bool phase1, bool length);
    bool ReadThermalRule(bool phase1, bool spokes);
    bool ReadMaskRule(const char* layerClass);
    bool ReadRoutingLayersRule(bool phase1);
    bool ReadClearanceRule(bool phase1);
    void ApplyClearance(const RuleScope& scope, int count1, int count2, int gap);
    bool ReadDxpRule();
    bool ReadClass();
    // After the passes: classes without styles take those of their nets'
    // first track and via, else the design's defaults.
    void GiveNetClassesStyles();
    // Net tidying after the passes (CImportPcb_tidy.cpp).
    void TidyNets();
    void DeleteNodes(const std::vector<CConnectPoint*>& nodes);
    std::vector<CComponent*> PlacedComponents() const;
    void SplitNoNetNet();
    bool FindNodeOnLayer(const CConnectPoint* node, const CLayer* layer) const;
    void MergeInto(CNet* target, CNet* piece, const std::unordered_map<long long, std::vector<CConnectPoint*>>& at);
    void RemoveLooseJunctions(std::vector<CConnectPoint*>& junctions);
    class TrackGrid;
    void ConnectFreePads();
    // Joins the pad into the track's net at a free end standing on it, or
    // splits the track where it runs over the pad (the new second track
    // given back).
    CTrack* ConnectTrackToPad(CTrack* track, CPad* pad, const CPoint& at, std::vector<CConnectPoint*>& junctions);
    void MarkNodesUnderTemplates();
    void RepourTemplates();

    // The board's track style of the width, made when missing.
    const CTrackStyle* FindTrackStyle(int width);
    // A name for a new pad style of the shape that no style bears yet.
    CString GetPadStyleName(int kind) const;
    // Nodes of the nets by position, so that routed tracks find the nodes
    // at their ends without a walk over the net.
    void AddToNet(CNet* net, CConnectPoint* node);
    CConnectPoint* FindNode(CNet* net, const CPoint& point, const CLayer* layer) const;

    // Tokenizer state.
    CString m_line;
    int m_pos = -1;
    bool m_eof = false;
    // Set when NextKey took a new line.
    bool m_lineLoaded = false;

    bool m_libraryMode = false;
    bool m_inPhase1 = false;
    bool m_defaultLayers = false;
    // Tracks without a net on copper become copper shapes unless the user
    // asked for them as routed tracks of the no-net net.
    bool m_noNetTracksAsCopper = true;
    CString m_format;
    CString m_version;

    std::map<int, CNet*> m_nets;
    // Nets that Class records named before their Net record came.
    std::map<std::string, CNet*> m_classNets;
    // Set by the last Clearance DXPRule whose scopes are both "All".
    bool m_boardClearance = false;
    // The smallest board-wide clearance applied so far; -1 none.
    int m_smallestGap = -1;
    struct NodeKey {
        const CNet* net;
        int x;
        int y;
        bool operator==(const NodeKey&) const = default;
    };
    struct NodeKeyHash {
        std::size_t operator()(const NodeKey& k) const {
            return std::hash<const void*>()(k.net) ^ (std::hash<long long>()((static_cast<long long>(k.x) << 32) ^
                                                                            static_cast<unsigned>(k.y)) * 31);
        }
    };
    std::unordered_map<NodeKey, std::vector<CConnectPoint*>, NodeKeyHash> m_nodeIndex;
    // Free pads of the design by position, made for the pad nets of Phase 2.
    std::unordered_map<NodeKey, std::vector<CPad*>, NodeKeyHash> m_padIndex;
    std::map<int, CTemplate*> m_templates;
    std::map<int, CString> m_planeNetNames;
    // Protel layer name (upper case) to layer; null entries are names that
    // resolve to nothing.
    std::unordered_map<std::string, CLayer*> m_layerMap;

    CLayer* m_topLayer = nullptr;
    CLayer* m_bottomLayer = nullptr;
    CLayer* m_layer1 = nullptr;
    CLayer* m_layer32 = nullptr;
    CNet* m_noNet = nullptr;

    int m_wsLayerNumber = -1;
    int m_wsNextLayer = -1;
    int m_wsPadName = -1;
    int m_wsPatternName = -1;
    int m_wsBasePart = -1;
    int m_wsPadNaming = -1;
    int m_wsRenamedPins = -1;

    // Component records by ID, and the component ID each temporary
    // footprint was made for (its name is only a name).
    std::map<int, std::unique_ptr<CComponentInfo>> m_components;
    std::map<int, CSymbol*> m_footprintOf;
    std::map<const CSymbol*, int> m_componentOf;
    std::map<int, CComponent*> m_placed;
    // Nodes the tidying deletes at the end of a step, and junctions merges
    // left that may have lost their tracks.
    bool m_deferDeletes = false;
    std::vector<CConnectPoint*> m_deferredNodes;
    std::vector<CConnectPoint*> m_mergedJunctions;
    // The options of the create-design dialog; null when none was made.
    std::shared_ptr<const ProtelPcbOptions> m_options;
    // Library mode: the footprint of the last Pattern record.
    CSymbol* m_currentFootprint = nullptr;
};
