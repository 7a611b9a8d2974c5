#pragma once

#include "router/designfile/NetListData.h"
#include "router/designfile/records/Padstacks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowick::board {
class ClearanceTable;
class LayerStructure;
class Net;
class NetClass;
class RuleBook;
class ViaPolicy;
class ViaType;
using ViaPolicyPtr = std::shared_ptr<ViaPolicy>;
using ViaTypePtr = std::shared_ptr<ViaType>;
} // namespace marrowick::board

namespace marrowick::designfile {

class FileLayerStructure;

// What the installer works on: a board being built from a design file, or
// an existing board that a rule set file changes.
struct RuleInstallTarget {
    RuleInstallTarget(board::RuleBook& rules, const board::LayerStructure& layers,
                      const FileLayerStructure& fileLayers)
        : rules(rules), layers(layers), fileLayers(fileLayers) {}

    board::RuleBook& rules;
    const board::LayerStructure& layers;
    const FileLayerStructure& fileLayers;
    // File units to board units.
    double scale = 1.0;
    // The quote text of the file, for class pair names in clearance types.
    std::string quote;
    // The design's attach-to-pins option for vias.
    bool viaAttachAllowed = false;
    // The library's via padstacks, in list order.
    std::vector<PadstackPtr> viaPadstacks;
    // Any padstack of the library by name; null when none.
    std::function<PadstackPtr(const std::string&)> findPadstack;
    // A library padstack that a via type made a via padstack.
    std::function<void(const PadstackPtr&)> addViaPadstack;
    // The board nets of that name, every subnet, in net number order.
    std::function<std::vector<board::Net*>(const std::string&)> netsNamed;
    // One message line at a line of the file (0: the file alone).
    std::function<void(long, std::string_view)> report;
};

// Installs via type, via rule, net class and class pair records into the
// rule book of a board. Nothing fails: unknown names are reported and left
// out.
class RuleInstaller {
public:
    explicit RuleInstaller(RuleInstallTarget target);

    // In file order; without any, one via type per via padstack for the
    // default net class.
    void installViaTypes(const std::vector<ViaTypeRecord>& records);
    // Added; a via type of that name is changed in place when replace is
    // set (via rules holding it keep it), else reported. False when it is
    // left out.
    bool installViaType(const ViaTypeRecord& record, bool replace);
    // Every entry of two names or more; without one, a default via rule.
    // Then every net class gets the first via rule.
    void installViaRules(const std::vector<ViaRuleRecord>& records);
    // Replaces the via rule of that name or appends it; false (after a
    // message) when a via type is unknown.
    bool installViaRule(const ViaRuleRecord& record);
    void installNetClass(const NetClassRecord& record);
    void installClassPair(const NetClassPairRecord& record);
    // Via types naming a clearance class that a net class made later get it
    // now (a written design names the classes of its net classes).
    void resolveViaTypeClasses();

private:
    void report(long line, std::string_view text) const { target_.report(line, text); }
    double toBoard(double fileValue) const { return fileValue * target_.scale; }
    // Appended; one of the same name leaves the book.
    void replaceViaPolicy(const board::ViaPolicyPtr& policy);
    void retireViaPolicy(const board::ViaPolicyPtr& old, const board::ViaPolicyPtr& by);
    void createClassViaTypes(board::NetClass& netClass);
    void createClassViaRule(const std::vector<std::string>& names, board::NetClass& netClass);
    void restrictClassLayers(board::NetClass& netClass, const std::vector<std::string>& names);
    void applyClassClearanceRule(board::NetClass& netClass, const ClearanceRule& rule, int layer);
    void applyClassPairClearanceRule(board::NetClass& a, board::NetClass& b, const ClearanceRule& rule, int layer);
    void applyClassPairRules(const NetClassPairRecord& record, board::NetClass& a, board::NetClass& b);
    int classClearanceClass(std::string_view typeName, board::NetClass& netClass);
    void createClassStandardClasses(board::NetClass& netClass);
    void setPair(int a, int b, std::int32_t value, int layer);
    int layerIndex(const std::string& name, long line) const;
    int ownClass(const board::NetClass& netClass) const;

    RuleInstallTarget target_;
    board::RuleBook& rules_;
    board::ClearanceTable& table_;
    std::vector<std::pair<board::ViaTypePtr, std::string>> unresolved_;
};

} // namespace marrowick::designfile
