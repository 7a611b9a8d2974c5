#pragma once

#include <QWidget>

#include <vector>

namespace marrowick::ui {

class NumberField;
class ViaWindow;

// One radius field per layer of a layer range, each preset with the
// default radius, for a new via padstack.
class ViaPadstackPanel final : public QWidget {
public:
    ViaPadstackPanel(int firstLayer, int lastLayer, double defaultRadius, ViaWindow& window);

    int firstLayer() const { return firstLayer_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // Index 0 is the first layer of the range.
    NumberField& field(int i) const { return *fields_.at(static_cast<std::size_t>(i)); }

private:
    int firstLayer_;
    std::vector<NumberField*> fields_;
};

} // namespace marrowick::ui
