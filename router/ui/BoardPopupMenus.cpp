/*
 * Builds one popup menu per Kind and finds the one that belongs to an interaction state. The
 * constructor goes through the kinds in turn: newMenu files the menu under its kind, entries are
 * appended in display order, and addBaseEntries and addLayerSubmenu supply the parts that several
 * popups share. Later changes touch only the layer submenus, through setCurrentLayer, while
 * kindFor maps a state's popup name to the kind to show.
 */
#include "router/ui/BoardPopupMenus.h"

#include "router/ui/BoardCommand.h"
#include "router/ui/MenuTexts.h"

#include <QAction>
#include <QMenu>

namespace marrowick::ui {

namespace {

// The rotations of the move popup: the key and k (even: k / 2 quarter
// turns, odd: k x 45 degrees).
struct Rotation {
    const char* key;
    int k;
};
// The array order is the menu order, quarter turns before the odd steps. The degrees are k x 45,
// so 6 gives 270 and 7 gives 315.
constexpr std::array<Rotation, 7> ROTATIONS = {{{"rotate_90", 2},
                                                {"rotate_180", 4},
                                                {"rotate_270", 6},
                                                {"rotate_45", 1},
                                                {"rotate_135", 3},
                                                {"rotate_225", 5},
                                                {"rotate_315", 7}}};

} // namespace

BoardPopupMenus::BoardPopupMenus(const board::Locale& locale, const BoardFacts& facts, BoardCommands& owner,
                                 PointSource point, QWidget* parent)
    : locale_(locale), facts_(facts), owner_(owner), point_(std::move(point)) {
    const bool diagnostics = facts_.level != board::DiagnosticsLevel::QUIET;
    const auto entry = [this](QWidget* menu, const char* key, BoardCommand command, int argument = 0) {
        return addCommandAction(menu, locale_, key, owner_, CommandCall{command, argument}, point_);
    };

    QMenu* m = newMenu(Kind::SELECT_MODE, parent);
    entry(m, "select_here", BoardCommand::SELECT_HERE);
    entry(m, "start_route_here", BoardCommand::START_ROUTE_HERE);
    QMenu* shape = m->addMenu(menuQText(locale_, "shape"));
    shape->setObjectName("shape");
    if (diagnostics) entry(shape, "tile_shape", BoardCommand::TILE_SHAPE);
    entry(shape, "circle", BoardCommand::CIRCLE);
    entry(shape, "polygon", BoardCommand::POLYGON);
    entry(shape, "hole", BoardCommand::HOLE);
    if (facts_.hasSwapGroups) entry(m, "exchange_pin", BoardCommand::EXCHANGE_PIN);
    addBaseEntries(m);

    m = newMenu(Kind::ROUTE, parent);
    addLayerSubmenu(m, Kind::ROUTE);
    entry(m, "complete", BoardCommand::COMPLETE);
    entry(m, "cancel", BoardCommand::CANCEL);
    entry(m, "undo_snapshot", BoardCommand::UNDO_SNAPSHOT);
    addBaseEntries(m);

    m = newMenu(Kind::INPUT, parent);
    entry(m, "click_here", BoardCommand::CLICK_HERE);
    entry(m, "complete", BoardCommand::COMPLETE);
    entry(m, "cancel", BoardCommand::CANCEL);
    addLayerSubmenu(m, Kind::INPUT);
    addBaseEntries(m);

    m = newMenu(Kind::CLICK_INPUT, parent);
    entry(m, "click_here", BoardCommand::CLICK_HERE);
    entry(m, "complete", BoardCommand::COMPLETE);
    addLayerSubmenu(m, Kind::CLICK_INPUT);
    addBaseEntries(m);

    m = newMenu(Kind::SELECTION, parent);
    entry(m, "move_here", BoardCommand::MOVE_HERE);
    addBaseEntries(m);
    // Comes after the base entries, so with diagnostics on it is the last entry of the popup.
    if (diagnostics) entry(m, "copy_here", BoardCommand::COPY_HERE);

    m = newMenu(Kind::MOVE, parent);
    QMenu* rotate = m->addMenu(menuQText(locale_, "rotate"));
    rotate->setObjectName("rotate");
    for (const Rotation& r : ROTATIONS) entry(rotate, r.key, BoardCommand::ROTATE, r.k);
    entry(m, "change_side", BoardCommand::CHANGE_SIDE);
    entry(m, "reset_rotation", BoardCommand::RESET_ROTATION);
    entry(m, "complete", BoardCommand::COMPLETE);
    entry(m, "cancel", BoardCommand::CANCEL);
    addBaseEntries(m);

    // This popup and the next get neither base entries nor a layer submenu; the next one also
    // lacks click_here.
    m = newMenu(Kind::POLYGON_INPUT, parent);
    entry(m, "click_here", BoardCommand::CLICK_HERE);
    entry(m, "complete", BoardCommand::COMPLETE);
    entry(m, "cancel", BoardCommand::CANCEL);

    m = newMenu(Kind::TWO_CHOICE, parent);
    entry(m, "complete", BoardCommand::COMPLETE);
    entry(m, "cancel", BoardCommand::CANCEL);

    // Has to come last: it works on the layer submenus, which must all exist by now.
    setCurrentLayer(facts_.currentSignalLayer);
}

BoardPopupMenus::~BoardPopupMenus() {
    // Deleting a menu also takes it off its Qt parent, so the parent does not delete it again.
    // This object must therefore go before that parent. The submenus are children of their popups
    // and go with them.
    for (QMenu* menu : menus_) delete menu;
}

QMenu* BoardPopupMenus::newMenu(Kind kind, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Indexed by Kind, so the names must stay in the order of the enumeration.
    static constexpr std::array<const char*, KIND_COUNT> NAMES = {
        "select_mode_popup", "route_popup", "input_popup", "click_input_popup",
        "selection_popup", "move_popup", "polygon_input_popup", "two_choice_popup"};
    menu->setObjectName(NAMES[static_cast<std::size_t>(kind)]);
    menus_[static_cast<std::size_t>(kind)] = menu;
    return menu;
}

void BoardPopupMenus::addBaseEntries(QMenu* menu) {
    addCommandAction(menu, locale_, "centre_here", owner_, CommandCall{BoardCommand::CENTRE_HERE}, point_);
    QMenu* zoom = menu->addMenu(menuQText(locale_, "zoom"));
    zoom->setObjectName("zoom");
    addCommandAction(zoom, locale_, "zoom_in", owner_, CommandCall{BoardCommand::ZOOM_IN}, point_);
    addCommandAction(zoom, locale_, "zoom_out", owner_, CommandCall{BoardCommand::ZOOM_OUT}, point_);
}

QMenu* BoardPopupMenus::addLayerSubmenu(QMenu* menu, Kind kind) {
    // Without signal layers the popup has no layer entry, and its slot in layerSubmenus_ stays
    // null.
    if (facts_.signalLayers.empty()) return nullptr;
    QMenu* layers = menu->addMenu(menuQText(locale_, "layer"));
    layers->setObjectName("layer");
    layers->setToolTip(menuTip(locale_, "layer"));
    for (const SignalLayer& layer : facts_.signalLayers) {
        // The command carries the board layer index, while the entry's position is the signal
        // layer number. With signal, plane, signal, the second entry stands at position 1 and
        // carries layer 2.
        QAction* item = addLabelledAction(layers, QString::fromStdString(layer.name), owner_,
                                          CommandCall{BoardCommand::CHANGE_LAYER, layer.layer}, point_);
        item->setObjectName("layer_item");
    }
    layerSubmenus_[static_cast<std::size_t>(kind)] = layers;
    return layers;
}

QMenu* BoardPopupMenus::layerSubmenu(Kind kind) const { return layerSubmenus_[static_cast<std::size_t>(kind)]; }

void BoardPopupMenus::setCurrentLayer(int signalLayerNumber) {
    for (QMenu* layers : layerSubmenus_) {
        if (layers == nullptr) continue;
        const QList<QAction*> items = layers->actions();
        // Compares positions in the submenu, so the argument must be a signal layer number and not
        // a board layer index. A number outside the list, such as -1, leaves every entry enabled.
        for (qsizetype i = 0; i < items.size(); ++i) items[i]->setEnabled(i != signalLayerNumber);
    }
}

// These are the names states use, not the object names set in newMenu: "copy_popup" leads to
// CLICK_INPUT, whose menu is named "click_input_popup". The circle flag matters for "shape_popup"
// alone.
std::optional<BoardPopupMenus::Kind> BoardPopupMenus::kindFor(std::string_view popupName, bool circleInput) {
    if (popupName == "mode_popup") return Kind::SELECT_MODE;
    if (popupName == "selection_popup") return Kind::SELECTION;
    if (popupName == "shape_popup") return circleInput ? Kind::TWO_CHOICE : Kind::POLYGON_INPUT;
    if (popupName == "follow_route_popup") return Kind::ROUTE;
    if (popupName == "point_route_popup") return Kind::INPUT;
    if (popupName == "copy_popup") return Kind::CLICK_INPUT;
    if (popupName == "move_popup") return Kind::MOVE;
    return std::nullopt;
}

} // namespace marrowick::ui
