#pragma once

#include "router/board/core/LayerStructure.h"
#include "router/board/output/InfoPrintable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {

class ClearanceTable;

// One cell of the clearance table: the clearances of one class pair, one per
// layer. A light view into the table, valid while the table keeps its classes.
class ClearanceEntry {
public:
    ClearanceEntry(const ClearanceTable& table, int rowClass, int entryClass)
        : table_(&table), row_(rowClass), entry_(entryClass) {}

    std::int32_t value(int layer) const;
    // Same value on every layer.
    bool equals(const ClearanceEntry& other) const;
    // Some layer 1..n-1 differs from layer 0.
    bool isLayerDependent() const;

private:
    const ClearanceTable* table_;
    int row_;
    int entry_;
};

// The row of one clearance class: its name and the largest clearance ever set
// in it per layer. Shared, so that an information window can link to it.
class ClearanceRow final : public InfoPrintable {
public:
    ClearanceRow(const ClearanceTable& table, std::string name, int index);

    const std::string& name() const { return name_; }
    // Position in the table; -1 once the class was removed.
    int index() const { return index_; }
    std::int32_t maxOnLayer(int layer) const { return maxPerLayer_[static_cast<std::size_t>(layer)]; }
    // The clearance of class entryClass against this row's class.
    ClearanceEntry entry(int entryClass) const { return ClearanceEntry(*table_, index_, entryClass); }

    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    friend class ClearanceTable;
    friend class BoardSerializer;

    const ClearanceTable* table_;
    std::string name_;
    int index_;
    std::vector<std::int32_t> maxPerLayer_;
};

// Minimum distances between items per clearance class pair and layer, in
// board units. Class 0 is the class of items that need no clearance, class 1
// the default class from which new classes take their values. The value of
// the pair (a, b) is kept in row b, entry a; tables filled by the readers are
// symmetric.
//
// getValue is asked for every clearance test, so the values live in one flat
// array with running per-layer maxima for search margins.
class ClearanceTable {
public:
    // The fixed names of class 0 and class 1 of a default table.
    static constexpr std::string_view NO_CLASS_NAME = "none";
    static constexpr std::string_view DEFAULT_CLASS_NAME = "default";

    // A table of the named classes (at least one) with all values 0.
    ClearanceTable(std::span<const std::string> classNames, std::shared_ptr<const LayerStructure> layers);
    ClearanceTable(const ClearanceTable&) = delete;
    ClearanceTable& operator=(const ClearanceTable&) = delete;

    // Classes 0 and 1 with value on (1, 1) on every layer.
    static std::shared_ptr<ClearanceTable> createDefault(std::shared_ptr<const LayerStructure> layers,
                                                         std::int32_t value);

    // Appends a class that starts with the clearances of class 1; false when a
    // class of that name exists.
    bool addClass(std::string_view name);
    // Half the class's clearance with itself, rounded up: how far items of the
    // class are inflated in a compensated search tree.
    std::int32_t compensationValue(int classNo, int layer) const {
        return (getValue(classNo, classNo, layer) + 1) / 2;
    }
    int classCount() const { return classCount_; }
    int layerCount() const { return layerCount_; }
    const std::shared_ptr<const LayerStructure>& layers() const { return layers_; }
    // The class's name; a warning and null outside the table.
    const std::string* className(int i) const;
    // First class of that name, -1 when none.
    int classIndex(std::string_view name) const;
    // The class's row; a warning and null outside the table.
    std::shared_ptr<const ClearanceRow> row(int i) const;
    // The class's name as a link to its row; the bare number for a class
    // outside the table.
    void appendClassLink(InfoOutput& out, int classNo, std::string_view windowTitle) const;
    // Rows a and b hold the same values against every class from 1 up.
    bool sameClearances(int a, int b) const;
    // Some value of the pair on layers 2..n-2 differs from layer 1.
    bool innerLayersDiffer(int a, int b) const;
    // Some value of the pair on layers 1..n-1 differs from layer 0.
    bool layersDiffer(int a, int b) const;
    // Largest clearance ever set on the layer (clamped into range).
    std::int32_t maxOnLayer(int layer) const;
    // Largest clearance ever set in the class's row on the layer (both clamped).
    std::int32_t maxOfClassOnLayer(int classNo, int layer) const;
    // Drops the class; the other classes keep their values and order, the
    // maxima stay. Callers renumber their references first.
    void removeClass(int index);
    void setAll(std::int32_t value);
    // Every pair of classes 1..n-1 on the layer; class 0 is never touched.
    void setOnLayer(int layer, std::int32_t value);
    void setInnerLayers(int a, int b, std::int32_t value);
    void setAllLayers(int a, int b, std::int32_t value);
    // Stores max(value, 0) raised to the next even number, so its half is
    // exact; the maxima take value as given. Indices outside the table are a
    // programming error (std::out_of_range).
    void setValue(int a, int b, int layer, std::int32_t value);
    // 0 for any index outside the table.
    std::int32_t getValue(int a, int b, int layer) const {
        if (static_cast<unsigned>(a) >= static_cast<unsigned>(classCount_) ||
            static_cast<unsigned>(b) >= static_cast<unsigned>(classCount_) ||
            static_cast<unsigned>(layer) >= static_cast<unsigned>(layerCount_))
            return 0;
        return values_[slot(a, b, layer)];
    }

private:
    std::size_t slot(int a, int b, int layer) const {
        return (static_cast<std::size_t>(b) * static_cast<std::size_t>(classCount_) + static_cast<std::size_t>(a)) *
                   static_cast<std::size_t>(layerCount_) +
               static_cast<std::size_t>(layer);
    }
    friend class BoardSerializer;
    void renumberRows();

    std::shared_ptr<const LayerStructure> layers_;
    int classCount_;
    int layerCount_;
    std::vector<std::shared_ptr<ClearanceRow>> rows_;
    std::vector<std::int32_t> values_;
    std::vector<std::int32_t> maxPerLayer_;
};

// The label, a blank and the class as a link to its row: the way rule
// records name their clearance class. The bare number without a table.
void appendLabelledClass(InfoOutput& out, const ClearanceTable* table, int classNo, const std::string& label);

inline std::int32_t ClearanceEntry::value(int layer) const { return table_->getValue(entry_, row_, layer); }

} // namespace marrowick::board
