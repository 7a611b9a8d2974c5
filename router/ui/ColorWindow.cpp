/*
 * Shows two colour tables whose models belong to the board window and lets a click change a
 * colour. A cell counts as a colour cell if its edit role gives a QColor; both the painting
 * delegate and editCell rely on that test. A click runs the replaceable chooser and passes its
 * result to the model's setData. When the colours are replaced as a whole, setColourTables resets
 * both models before the sizes are worked out again from the row count.
 */
#include "router/ui/ColorWindow.h"

#include "router/ui/BoardWindow.h"
#include "router/ui/ColourTableModel.h"
#include "router/ui/DisplayWindowTexts.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace marrowick::ui {

namespace {

// Sizes in pixels; the panel is 10 wider than the tables inside it.
constexpr int COLOUR_PANEL_WIDTH = 1110;
constexpr int COLOUR_TABLE_WIDTH = 1100;
constexpr int COLOUR_PANEL_EXTRA_HEIGHT = 70;

// Paints a colour cell in its colour inside a border of the table's
// background (selection background when selected): 2 pixels above and
// below, 5 left and right.
class ColourCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant value = index.data(Qt::EditRole);
        // Layer names give no colour in the edit role and are painted as ordinary text.
        if (value.typeId() != QMetaType::QColor) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        // In a cell of 100 by 17 pixels the colour fills 90 by 13, which leaves the selection
        // visible around it.
        painter->fillRect(option.rect.adjusted(5, 2, -5, -2), value.value<QColor>());
    }

    // Cells are changed through the chooser, never edited in place.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return nullptr;
    }
};

} // namespace

ColorWindow::ColorWindow(BoardWindow& boardWindow) : SecondaryWindow(boardWindow, SecondaryWindowIndex::COLOUR) {
    setObjectName("colour_window");
    const board::Locale& locale = boardWindow.getLocale();
    setWindowTitle(displayQText(locale, "colour_title"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel_);
    itemTable_ = new QTableView(panel_);
    otherTable_ = new QTableView(panel_);
    // A view does not own its model, so both models must outlive their use by these tables.
    itemTable_->setModel(&boardWindow.itemColourModel());
    otherTable_->setModel(&boardWindow.otherColourModel());
    setupTable(*itemTable_);
    setupTable(*otherTable_);
    panelLayout->addWidget(itemTable_);
    panelLayout->addWidget(otherTable_);
    layout->addWidget(panel_);
    colourChooser_ = [this](const QColor& current) -> std::optional<QColor> {
        // A cancelled dialog returns an invalid colour, which is turned into an empty optional so
        // that editCell stores nothing.
        const QColor chosen =
            QColorDialog::getColor(current, this, displayQText(this->boardWindow().getLocale(), "colour_chooser"));
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    resizeTables();
}

void ColorWindow::setupTable(QTableView& table) {
    table.setItemDelegate(new ColourCellDelegate(&table));
    table.verticalHeader()->hide();
    table.verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    // The minimum is set along with the default, since a larger minimum from the style would
    // conflict with rows this low.
    table.verticalHeader()->setMinimumSectionSize(ROW_HEIGHT);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The models mark colour cells as editable, so the view's own editing is switched off and the
    // click handler below is the way to change one.
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    connect(&table, &QTableView::clicked, this, [this, &table](const QModelIndex& index) { editCell(table, index); });
}

// Clicks on layer names end here without a dialog. The current colour is the chooser's starting
// point, and the model decides whether to accept the new one.
void ColorWindow::editCell(QTableView& table, const QModelIndex& index) {
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() != QMetaType::QColor) return;
    const std::optional<QColor> chosen = colourChooser_(value.value<QColor>());
    if (chosen) table.model()->setData(index, *chosen, Qt::EditRole);
}

// Four layers give a height of 17 * 4 + 70 = 138.
QSize ColorWindow::panelSize() const {
    return QSize(COLOUR_PANEL_WIDTH, ROW_HEIGHT * itemTable_->model()->rowCount() + COLOUR_PANEL_EXTRA_HEIGHT);
}

// The item table has one row per layer, the other table a single row; each also gets room for its
// header. Both models must be set before this runs.
void ColorWindow::resizeTables() {
    const int rows = itemTable_->model()->rowCount();
    itemTable_->setMinimumSize(COLOUR_TABLE_WIDTH, ROW_HEIGHT * rows + itemTable_->horizontalHeader()->sizeHint().height());
    otherTable_->setMinimumSize(COLOUR_TABLE_WIDTH, ROW_HEIGHT + otherTable_->horizontalHeader()->sizeHint().height());
    panel_->setMinimumSize(panelSize());
    adjustSize();
}

void ColorWindow::setColourTables() {
    // Reloading comes first because a newly read board may have another number of layers, and
    // resizeTables reads the row count.
    boardWindow().itemColourModel().reload();
    boardWindow().otherColourModel().reload();
    resizeTables();
}

} // namespace marrowick::ui
