/*
 * Presents the live colours of the drawing context as a Qt table, either the item colours with a
 * row per layer or the other colours in a single row. No colours are cached: each access fetches
 * the context from the controller, so a replaced context is seen at once, and without a context
 * the table has no rows. isColourCell separates colours from layer names for reading, writing and
 * flags alike. Edits go straight into the context and are announced by dataChanged, while reload
 * tells the views that everything may have changed.
 */
#include "router/ui/ColourTableModel.h"

#include "router/board/output/DrawingContext.h"
#include "router/board/output/Messages.h"
#include "router/interaction/BoardController.h"

#include <QColor>

namespace marrowick::ui {

namespace {

// The column titles, keyed by the constant names of the colour kinds.
const board::MessageSet colourTitles("colour_tables",
                                     {
                                         {"LAYER_NAME", "Layer"},
                                         {"TRACES", "Traces"},
                                         {"FIXED_TRACES", "Fixed traces"},
                                         {"VIAS", "Vias"},
                                         {"FIXED_VIAS", "Fixed vias"},
                                         {"PINS", "Pins"},
                                         {"COPPER_AREAS", "Copper areas"},
                                         {"KEEPOUTS", "Keepouts"},
                                         {"VIA_KEEPOUTS", "Via keepouts"},
                                         {"PLACEMENT_KEEPOUTS", "Placement keepouts"},
                                         {"BACKGROUND", "Background"},
                                         {"HIGHLIGHT", "Highlight"},
                                         {"INCOMPLETE_CONNECTIONS", "Incomplete connections"},
                                         {"VIOLATIONS", "Clearance violations"},
                                         {"BOARD_OUTLINE", "Board outline"},
                                         {"COMPONENT_OUTLINES_BACK", "Component outlines, back"},
                                         {"COMPONENT_OUTLINES_FRONT", "Component outlines, front"},
                                         {"ROUTE_MARKERS", "Route markers"},
                                     },
                                     {
                                         {"LAYER_NAME", "Lage"},
                                         {"TRACES", "Leiterbahnen"},
                                         {"FIXED_TRACES", "Feste Leiterbahnen"},
                                         {"VIAS", "Durchkontaktierungen"},
                                         {"FIXED_VIAS", "Feste Durchkontaktierungen"},
                                         {"PINS", "Anschlüsse"},
                                         {"COPPER_AREAS", "Kupferflächen"},
                                         {"KEEPOUTS", "Sperrflächen"},
                                         {"VIA_KEEPOUTS", "Sperrflächen für Durchkontaktierungen"},
                                         {"PLACEMENT_KEEPOUTS", "Sperrflächen für Bauteile"},
                                         {"BACKGROUND", "Hintergrund"},
                                         {"HIGHLIGHT", "Hervorhebung"},
                                         {"INCOMPLETE_CONNECTIONS", "Offene Verbindungen"},
                                         {"VIOLATIONS", "Abstandsverletzungen"},
                                         {"BOARD_OUTLINE", "Platinenumriss"},
                                         {"COMPONENT_OUTLINES_BACK", "Bauteilumrisse, Rückseite"},
                                         {"COMPONENT_OUTLINES_FRONT", "Bauteilumrisse, Vorderseite"},
                                         {"ROUTE_MARKERS", "Verlegemarken"},
                                     });

// The result is fully opaque, as QColor takes an alpha of 255 when none is given.
QColor toQColor(board::Colour c) { return QColor(c.red, c.green, c.blue); }

// The components of a QColor lie between 0 and 255, so the narrowing loses nothing. Alpha is
// dropped.
board::Colour fromQColor(const QColor& c) {
    return board::Colour(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue()));
}

} // namespace

ColourTableModel::ColourTableModel(interaction::BoardController& controller, Table table, const board::Locale& locale,
                                   QObject* parent)
    : QAbstractTableModel(parent), controller_(controller), table_(table), locale_(locale) {}

int ColourTableModel::rowCount(const QModelIndex& parent) const {
    const board::DrawingContext* context = controller_.getDrawingContext();
    // The table is flat, so a valid parent has no children. A missing context also gives no rows,
    // and through the bounds checks this makes cells unreadable and unwritable.
    if (parent.isValid() || context == nullptr) return 0;
    return table_ == Table::ITEM_COLOURS ? context->getItemColours().rowCount() : 1;
}

// The columns follow from the kind of table alone, so the headers are available even without a
// context.
int ColourTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return table_ == Table::ITEM_COLOURS ? board::ITEM_COLOR_COLUMN_COUNT : board::OTHER_COLOR_KIND_COUNT;
}

// Only the item table has a name column. In the other table each column within bounds is a colour,
// including the one whose number matches LAYER_NAME.
bool ColourTableModel::isColourCell(const QModelIndex& index) const {
    return index.isValid() && index.row() < rowCount() && index.column() < columnCount() &&
           !(table_ == Table::ITEM_COLOURS && index.column() == board::ordinal(board::ItemColorColumn::LAYER_NAME));
}

QVariant ColourTableModel::data(const QModelIndex& index, int role) const {
    const board::DrawingContext* context = controller_.getDrawingContext();
    // An index may be older than the current context. After a change from 6 layers to 4, a kept
    // index for row 5 gets an empty value instead of reading past the colours.
    if (context == nullptr || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    // The bounds are already checked, so what remains here is the layer name column of the item
    // table. It answers the display role only, which is how ColorWindow tells names from colours.
    if (!isColourCell(index)) {
        if (role != Qt::DisplayRole) return {};
        return QString::fromStdString(context->getItemColours().layerName(index.row()));
    }
    // The colour is returned unchanged for all three roles; other roles, such as fonts or
    // alignment, are left to the view's defaults.
    if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != Qt::EditRole) return {};
    if (table_ == Table::ITEM_COLOURS)
        return toQColor(context->getItemColours().getColour(index.row(),
                                                            static_cast<board::ItemColorColumn>(index.column())));
    return toQColor(context->getOtherColours().get(static_cast<board::OtherColorKind>(index.column())));
}

// Writes into the drawing context itself, so there is no separate step to apply a change. A
// refused value returns false and leaves the context untouched.
bool ColourTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    board::DrawingContext* context = controller_.getDrawingContext();
    if (context == nullptr || role != Qt::EditRole || !isColourCell(index) || !value.canConvert<QColor>())
        return false;
    const QColor colour = value.value<QColor>();
    // Being convertible is not enough: a string converts to QColor too, but an unknown colour name
    // gives an invalid one.
    if (!colour.isValid()) return false;
    if (table_ == Table::ITEM_COLOURS)
        context->getItemColours().setColour(index.row(), static_cast<board::ItemColorColumn>(index.column()),
                                            fromQColor(colour));
    else
        context->getOtherColours().set(static_cast<board::OtherColorKind>(index.column()), fromQColor(colour));
    // The three roles are those for which data returns the colour. Sent after the store, so a
    // listener reading the cell gets the new value.
    emit dataChanged(index, index, {role, Qt::DisplayRole, Qt::DecorationRole});
    return true;
}

// Layer names can be selected but not edited. The editable flag uses the same test as setData, so
// a cell offered for editing is also one that can be written.
Qt::ItemFlags ColourTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return isColourCell(index) ? base | Qt::ItemIsEditable : base;
}

// Titles are given for columns only; rows have none.
QVariant ColourTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    // The constant's name is the key into colourTitles. A new colour kind therefore needs an entry
    // under exactly that name in both language lists above.
    const std::string_view key = table_ == Table::ITEM_COLOURS
                                     ? board::name(static_cast<board::ItemColorColumn>(section))
                                     : board::name(static_cast<board::OtherColorKind>(section));
    return QString::fromStdString(colourTitles.text(locale_, key));
}

// Nothing stands between the two calls because the model keeps no copy to refresh. The reset is
// still needed: views remember the row count and must ask again when the context or its number of
// layers changes. A reset also drops the views' selection.
void ColourTableModel::reload() {
    beginResetModel();
    endResetModel();
}

} // namespace marrowick::ui
