#pragma once

#include "router/board/ItemClearanceClasses.h"
#include "router/board/ViaPolicy.h"
#include "router/board/output/InfoPrintable.h"
#include "router/board/core/LayerStructure.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marrowick::board {

class ClearanceTable;

// The routing rules shared by the nets of one class: trace half width and
// usability per layer, clearance classes, the via policy and length limits.
class NetClass final : public InfoPrintable {
public:
    // Half widths 0; a layer is usable exactly when it is a signal layer.
    NetClass(std::string name, LayerStructurePtr layers, std::shared_ptr<const ClearanceTable> clearanceTable);

    bool contactSwitch() const { return contactSwitch_; }
    double maxTraceLength() const { return maxTraceLength_; }
    double minTraceLength() const { return minTraceLength_; }
    const std::string& name() const { return name_; }
    bool classSwitch() const { return classSwitch_; }
    std::int32_t clearanceClass() const { return clearanceClass_; }
    // A warning and 0 for a layer outside the class.
    std::int32_t halfWidth(int layer) const {
        if (static_cast<unsigned>(layer) >= halfWidths_.size()) return warnLayer(layer);
        return halfWidths_[static_cast<std::size_t>(layer)];
    }
    const ViaPolicyPtr& viaPolicy() const { return viaPolicy_; }
    // False outside the class's layers.
    bool isLayerActive(int layer) const {
        return static_cast<unsigned>(layer) < layerActive_.size() && layerActive_[static_cast<std::size_t>(layer)];
    }
    bool pushLocked() const { return pushLocked_; }
    int layerCount() const { return static_cast<int>(halfWidths_.size()); }
    const LayerStructurePtr& layers() const { return layers_; }
    ItemClearanceClasses& itemClearanceClasses() { return itemClearanceClasses_; }
    const ItemClearanceClasses& itemClearanceClasses() const { return itemClearanceClasses_; }
    // The stable number the net class table gave it (1, 2, ...; never reused),
    // 0 before it was added. References are written as this number.
    int number() const { return number_; }

    // Name, clearance class with its row, push lock, via policy and widths.
    void printInfo(InfoOutput& out, const Locale& locale) const override;

    // Ignored outside the class's layers.
    void setLayerActive(int layer, bool active);
    // Layers 1..n-2.
    void setInnerLayersActive(bool active);
    void setAllLayersActive(bool active);
    void setContactSwitch(bool on) { contactSwitch_ = on; }
    void setMaxTraceLength(double length) { maxTraceLength_ = length; }
    void setMinTraceLength(double length) { minTraceLength_ = length; }
    void setName(std::string name) { name_ = std::move(name); }
    void setClassSwitch(bool on) { classSwitch_ = on; }
    void setPushLocked(bool on) { pushLocked_ = on; }
    void setClearanceClass(std::int32_t cls) { clearanceClass_ = cls; }
    void setHalfWidthAllLayers(std::int32_t value);
    // Ignored outside the class's layers.
    void setHalfWidth(int layer, std::int32_t value);
    // Layers 1..n-2.
    void setHalfWidthInnerLayers(std::int32_t value);
    void setViaPolicy(ViaPolicyPtr policy) { viaPolicy_ = std::move(policy); }
    // With more than three layers: some inner signal layer after the first
    // one has another half width than that first one.
    bool innerWidthsDiffer() const;
    // Some signal layer among 1..n-1 has another half width than layer 0.
    bool isLayerDependentWidth() const;
    const std::string& toString() const { return name_; }

private:
    friend class NetClassTable;
    friend class BoardSerializer;

    static std::int32_t warnLayer(int layer);
    bool isSignal(int layer) const { return layers_->layer(layer).isSignal; }

    std::string name_;
    double minTraceLength_ = 0.0;
    double maxTraceLength_ = 0.0;
    ViaPolicyPtr viaPolicy_;
    std::int32_t clearanceClass_ = 0;
    std::vector<std::int32_t> halfWidths_;
    std::vector<bool> layerActive_;
    std::shared_ptr<const ClearanceTable> clearanceTable_;
    LayerStructurePtr layers_;
    ItemClearanceClasses itemClearanceClasses_;
    bool pushLocked_ = false;
    bool classSwitch_ = true;
    bool contactSwitch_ = false;
    int number_ = 0;
};

using NetClassPtr = std::shared_ptr<NetClass>;

} // namespace marrowick::board
