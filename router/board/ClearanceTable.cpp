/*
 * Keeps a minimum distance for each pair of classes and each layer in one flat array, beside row
 * objects that carry a class's name, position and maxima. The setters and addClass store
 * clearances through setValue, which checks the indices and raises the maxima. Adding or removing
 * a class rebuilds the array, because the class count is part of the slot address; values_,
 * classCount_ and rows_ must therefore change together. Rows and entries point back to the table
 * and read through getValue, so printing shows current numbers.
 */
#include "router/board/ClearanceTable.h"

#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <stdexcept>

namespace marrowick::board {

namespace {

const MessageSet kClearanceTableTexts("ClearanceTable",
                        {{"title", "clearance class"}, {"against", "clearance against"}, {"onLayer", "on layer"}},
                        {{"title", "Abstandsklasse"}, {"against", "Abstand zu"}, {"onLayer", "auf Lage"}});

void warnClassIndex(std::string_view what, int i, int count) {
    geometry::Diagnostics::line(std::string("ClearanceTable.") + std::string(what) + ": class " + std::to_string(i) +
                                " outside 0.." + std::to_string(count - 1));
}

// The inner max keeps the bounds in order for std::clamp when count is 0. The result 0 is then no
// valid index, so callers test for zero layers first.
int clampInto(int v, int count) { return std::clamp(v, 0, std::max(count - 1, 0)); }

} // namespace

bool ClearanceEntry::equals(const ClearanceEntry& other) const {
    for (int layer = 0; layer < table_->layerCount(); ++layer)
        if (value(layer) != other.value(layer)) return false;
    return true;
}

bool ClearanceEntry::isLayerDependent() const {
    for (int layer = 1; layer < table_->layerCount(); ++layer)
        if (value(layer) != value(0)) return true;
    return false;
}

ClearanceRow::ClearanceRow(const ClearanceTable& table, std::string name, int index)
    : table_(&table), name_(std::move(name)), index_(index),
      maxPerLayer_(static_cast<std::size_t>(table.layerCount()), 0) {}

// A removed class has index_ -1 and prints its name alone, before table_ is touched. Otherwise one
// line follows for each class from 1 up, with a single length when its layers agree.
void ClearanceRow::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(kClearanceTableTexts.text(locale, "title") + " ");
    out.append(name_);
    if (index_ < 0) {
        out.newLine();
        return;
    }
    const ClearanceTable& table = *table_;
    for (int k = 1; k < table.classCount(); ++k) {
        out.newLine();
        out.append(kClearanceTableTexts.text(locale, "against") + " " + *table.className(k) + ": ");
        ClearanceEntry e = entry(k);
        if (!e.isLayerDependent()) {
            out.appendLength(e.value(0));
            continue;
        }
        // Reached only when two layers differ, so the table has layers and layers() cannot be
        // null.
        for (int layer = 0; layer < table.layerCount(); ++layer) {
            if (layer > 0) out.appendSeparator();
            out.append(kClearanceTableTexts.text(locale, "onLayer") + " " + table.layers()->layer(layer).name + " ");
            out.appendLength(e.value(layer));
        }
    }
    out.newLine();
}

// The layer count is read from layers_, since the parameter has been moved from by then; this
// relies on layers_ being declared before layerCount_. A null structure gives zero layers, an
// empty values_ and 0 from getValue.
ClearanceTable::ClearanceTable(std::span<const std::string> classNames, std::shared_ptr<const LayerStructure> layers)
    : layers_(std::move(layers)), classCount_(static_cast<int>(classNames.size())),
      layerCount_(layers_ ? layers_->layerCount() : 0) {
    if (classNames.empty()) throw std::invalid_argument("a clearance table needs at least one class");
    for (int i = 0; i < classCount_; ++i)
        rows_.push_back(std::make_shared<ClearanceRow>(*this, classNames[static_cast<std::size_t>(i)], i));
    values_.assign(static_cast<std::size_t>(classCount_) * static_cast<std::size_t>(classCount_) *
                       static_cast<std::size_t>(layerCount_),
                   0);
    maxPerLayer_.assign(static_cast<std::size_t>(layerCount_), 0);
}

std::shared_ptr<ClearanceTable> ClearanceTable::createDefault(std::shared_ptr<const LayerStructure> layers,
                                                              std::int32_t value) {
    const std::string names[] = {std::string(NO_CLASS_NAME), std::string(DEFAULT_CLASS_NAME)};
    auto table = std::make_shared<ClearanceTable>(names, std::move(layers));
    for (int layer = 0; layer < table->layerCount(); ++layer) table->setValue(1, 1, layer, value);
    return table;
}

bool ClearanceTable::addClass(std::string_view name) {
    if (classIndex(name) >= 0) return false;
    const int n = classCount_;
    const int m = n + 1;
    std::vector<std::int32_t> values(static_cast<std::size_t>(m) * static_cast<std::size_t>(m) *
                                         static_cast<std::size_t>(layerCount_),
                                     0);
    for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a) {
            // slot still computes with the old classCount_, the target with the new one. With 2
            // classes and 2 layers, pair (1, 1) moves from (1*2+1)*2 = 6 to (1*3+1)*2 = 8.
            auto from = values_.begin() + static_cast<std::ptrdiff_t>(slot(a, b, 0));
            auto to = values.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(b) * m + a) *
                                                                   static_cast<std::size_t>(layerCount_));
            std::copy(from, from + layerCount_, to);
        }
    // setValue below checks against classCount_ and writes the new row's maxima, so array, count
    // and row must all be in place first.
    values_.swap(values);
    classCount_ = m;
    rows_.push_back(std::make_shared<ClearanceRow>(*this, std::string(name), n));
    if (n > 0) {
        for (int j = 0; j < n; ++j)
            for (int layer = 0; layer < layerCount_; ++layer) {
                // Class 1's entry in row j goes to both orders of the pair, so the new class
                // starts symmetric. If the table had one class, class 1 is the new class itself
                // and its values stay 0.
                std::int32_t v = getValue(1, j, layer);
                setValue(n, j, layer, v);
                setValue(j, n, layer, v);
            }
        for (int layer = 0; layer < layerCount_; ++layer) setValue(n, n, layer, getValue(1, 1, layer));
    }
    return true;
}

const std::string* ClearanceTable::className(int i) const {
    if (i < 0 || i >= classCount_) {
        warnClassIndex("className", i, classCount_);
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(i)]->name_;
}

int ClearanceTable::classIndex(std::string_view name) const {
    for (int i = 0; i < classCount_; ++i)
        if (rows_[static_cast<std::size_t>(i)]->name_ == name) return i;
    return -1;
}

std::shared_ptr<const ClearanceRow> ClearanceTable::row(int i) const {
    if (i < 0 || i >= classCount_) {
        warnClassIndex("row", i, classCount_);
        return nullptr;
    }
    return rows_[static_cast<std::size_t>(i)];
}

void ClearanceTable::appendClassLink(InfoOutput& out, int classNo, std::string_view windowTitle) const {
    if (classNo < 0 || classNo >= classCount_) {
        out.append(std::to_string(classNo));
        return;
    }
    const auto& r = rows_[static_cast<std::size_t>(classNo)];
    out.appendObjectLink(r->name_, windowTitle, r);
}

void appendLabelledClass(InfoOutput& out, const ClearanceTable* table, int classNo, const std::string& label) {
    out.append(label + " ");
    if (table)
        table->appendClassLink(out, classNo, label);
    else
        out.append(std::to_string(classNo));
}

// Compares row a with row b, entry by entry. Equal indices answer true even outside the table, as
// does any pair in a one-class table.
bool ClearanceTable::sameClearances(int a, int b) const {
    if (a == b || classCount_ == 1) return true;
    if (a < 0 || a >= classCount_ || b < 0 || b >= classCount_) return false;
    for (int k = 1; k < classCount_; ++k)
        for (int layer = 0; layer < layerCount_; ++layer)
            if (getValue(k, a, layer) != getValue(k, b, layer)) return false;
    return true;
}

// Needs four layers to find a difference: with three, layer 1 is the only inner layer.
bool ClearanceTable::innerLayersDiffer(int a, int b) const {
    if (layerCount_ <= 2) return false;
    for (int layer = 2; layer <= layerCount_ - 2; ++layer)
        if (getValue(a, b, layer) != getValue(a, b, 1)) return true;
    return false;
}

bool ClearanceTable::layersDiffer(int a, int b) const {
    for (int layer = 1; layer < layerCount_; ++layer)
        if (getValue(a, b, layer) != getValue(a, b, 0)) return true;
    return false;
}

// A layer out of range reads the nearest one: with 4 layers, 9 reads layer 3 and -1 reads layer 0.
std::int32_t ClearanceTable::maxOnLayer(int layer) const {
    if (layerCount_ == 0) return 0;
    return maxPerLayer_[static_cast<std::size_t>(clampInto(layer, layerCount_))];
}

std::int32_t ClearanceTable::maxOfClassOnLayer(int classNo, int layer) const {
    if (layerCount_ == 0) return 0;
    return rows_[static_cast<std::size_t>(clampInto(classNo, classCount_))]->maxOnLayer(clampInto(layer, layerCount_));
}

void ClearanceTable::removeClass(int index) {
    if (index < 0 || index >= classCount_) throw std::out_of_range("removeClass: no clearance class " + std::to_string(index));
    if (classCount_ == 1) throw std::logic_error("removeClass: a clearance table keeps at least one class");
    const int m = classCount_ - 1;
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(m) * static_cast<std::size_t>(m) * static_cast<std::size_t>(layerCount_));
    // Rows outside and entries inside is the order of slot, so plain appending builds the smaller
    // array. Dropping class 1 of 3 keeps (0, 0), (2, 0), (0, 2) and (2, 2), and old class 2
    // becomes class 1.
    for (int b = 0; b < classCount_; ++b) {
        if (b == index) continue;
        for (int a = 0; a < classCount_; ++a) {
            if (a == index) continue;
            auto from = values_.begin() + static_cast<std::ptrdiff_t>(slot(a, b, 0));
            values.insert(values.end(), from, from + layerCount_);
        }
    }
    values_.swap(values);
    // The row is shared and may outlive its place in the table; -1 tells a holder that the class
    // is gone.
    rows_[static_cast<std::size_t>(index)]->index_ = -1;
    rows_.erase(rows_.begin() + index);
    classCount_ = m;
    renumberRows();
}

// entry() reads the table through index_, so after an erase the later rows would show another
// class's values until renumbered.
void ClearanceTable::renumberRows() {
    for (int i = 0; i < classCount_; ++i) rows_[static_cast<std::size_t>(i)]->index_ = i;
}

void ClearanceTable::setAll(std::int32_t value) {
    for (int layer = 0; layer < layerCount_; ++layer) setOnLayer(layer, value);
}

// Visits both (a, b) and (b, a), which leaves the layer symmetric among these classes.
void ClearanceTable::setOnLayer(int layer, std::int32_t value) {
    for (int a = 1; a < classCount_; ++a)
        for (int b = 1; b < classCount_; ++b) setValue(a, b, layer, value);
}

// Leaves the outer layers alone: with 4 layers it sets 1 and 2, with 2 or fewer none. Only entry a
// of row b is written; a symmetric table needs a second call with the classes swapped.
void ClearanceTable::setInnerLayers(int a, int b, std::int32_t value) {
    for (int layer = 1; layer <= layerCount_ - 2; ++layer) setValue(a, b, layer, value);
}

void ClearanceTable::setAllLayers(int a, int b, std::int32_t value) {
    for (int layer = 0; layer < layerCount_; ++layer) setValue(a, b, layer, value);
}

// 7 is stored as 8 and -3 as 0. The maxima of row b and of the table only rise here: replacing 200
// by 100 does not lower them.
void ClearanceTable::setValue(int a, int b, int layer, std::int32_t value) {
    if (a < 0 || a >= classCount_ || b < 0 || b >= classCount_ || layer < 0 || layer >= layerCount_)
        throw std::out_of_range("setValue: no clearance slot (" + std::to_string(a) + ", " + std::to_string(b) +
                                ") on layer " + std::to_string(layer));
    std::int32_t v = std::max(value, 0);
    // An odd value is raised so that its half is exact; the largest int is
    // lowered instead, where raising would overflow.
    if (v % 2 != 0) v = v == INT32_MAX ? v - 1 : v + 1;
    values_[slot(a, b, layer)] = v;
    const auto l = static_cast<std::size_t>(layer);
    std::int32_t& rowMax = rows_[static_cast<std::size_t>(b)]->maxPerLayer_[l];
    rowMax = std::max(rowMax, value);
    maxPerLayer_[l] = std::max(maxPerLayer_[l], value);
}

} // namespace marrowick::board
