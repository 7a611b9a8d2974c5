/*
 * Connects the headless combo and list boxes to Qt widgets in both directions. A change in a
 * control arrives at OnWindowChanged, which refreshes the row model, selection or state of the
 * widget; a user's action becomes messages to the control, followed by a notification to its
 * parent. The control holds the true selection and texts, and the model reads texts from it on
 * request. Each view has an m_updating flag that stops a change from echoing back to the side it
 * came from.
 */
#include "platform/mfc/widgets/QtControlViews.h"

#include "platform/mfc/widgets/QtDC.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

void MirrorWindowState(const CWnd& window, QWidget& widget) {
    widget.setVisible(window.IsWindowVisible());
    widget.setEnabled(window.IsWindowEnabled());
}

// The row count is cached because Qt expects it to change only between the begin and end calls
// made in Update, while the control's own count has already changed by then.
QtControlModel::QtControlModel(CWnd& control, QObject* parent) : QAbstractListModel(parent), m_control(control) {
    m_rows = ControlCount();
}

int QtControlModel::ControlCount() const {
    if (auto* combo = dynamic_cast<CComboBox*>(&m_control)) return combo->GetCount();
    if (auto* list = dynamic_cast<CListBox*>(&m_control)) return list->GetCount();
    return 0;
}

int QtControlModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

// Rows are checked against the cached count, so Qt gets an empty value for a row the model has not
// announced yet.
QVariant QtControlModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows) return QVariant();
    CString text;
    if (auto* combo = dynamic_cast<CComboBox*>(&m_control)) combo->GetLBText(index.row(), text);
    else if (auto* list = dynamic_cast<CListBox*>(&m_control)) list->GetText(index.row(), text);
    return QString::fromStdString(text.str());
}

void QtControlModel::Update(WindowChange change, int index) {
    const int count = ControlCount();
    // A single insertion is announced only if it explains the whole difference: with 3 cached
    // rows, a control count of 4 and index 1, row 1 is inserted. If several changes have piled up
    // or the index is out of range, the model is reset instead. A reset makes a view drop its
    // selection, which is why callers set it again after Update.
    if (change == WindowChange::kItemInserted && count == m_rows + 1 && index >= 0 && index < count) {
        beginInsertRows(QModelIndex(), index, index);
        m_rows = count;
        endInsertRows();
        return;
    }
    beginResetModel();
    m_rows = count;
    endResetModel();
}

QtComboBoxView::QtComboBoxView(CComboBox& control, QWidget* parent)
    : QComboBox(parent), m_control(control), m_model(new QtControlModel(control, this)) {
    setModel(m_model);
    setCurrentIndex(control.GetCurSel());
    setPlaceholderText(QString::fromStdString(control.GetWindowTextValue().str()));
    control.SetPeer(this);
    // Qt emits activated for a user's choice, even of the row already current, and not for
    // setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_updating) return;
        m_control.SetCurSel(index);
        m_control.NotifyParent(CBN_SELENDOK);
    });
}

QtComboBoxView::~QtComboBoxView() {
    // Another view may have become the peer since, and must not be disconnected by this one going
    // away.
    if (m_control.GetPeer() == this) m_control.SetPeer(nullptr);
}

void QtComboBoxView::OnWindowChanged(CWnd&, WindowChange change, int index) {
    // Covers the setCurrentIndex calls and model changes below, so that they are not taken for the
    // user's choice.
    m_updating = true;
    switch (change) {
    case WindowChange::kItemInserted:
    case WindowChange::kItems:
        m_model->Update(change, index);
        setCurrentIndex(m_control.GetCurSel());
        break;
    case WindowChange::kSelection:
        setCurrentIndex(m_control.GetCurSel());
        break;
    case WindowChange::kText:
        setPlaceholderText(QString::fromStdString(m_control.GetWindowTextValue().str()));
        break;
    case WindowChange::kVisibility:
    case WindowChange::kEnabled:
        MirrorWindowState(m_control, *this);
        break;
    default:
        break;
    }
    m_updating = false;
}

void QtComboBoxView::showPopup() {
    m_control.SetDroppedState(true);
    QComboBox::showPopup();
}

void QtComboBoxView::hidePopup() {
    QComboBox::hidePopup();
    // Qt may call hidePopup when the list is not open. The dropped state set in showPopup limits
    // CBN_CLOSEUP to one per opening.
    if (!m_control.GetDroppedState()) return;
    m_control.SetDroppedState(false);
    // Read before the parent is told, so a selection its handler changes is noticed and reported
    // as well.
    const int before = m_control.GetCurSel();
    m_control.NotifyParent(CBN_CLOSEUP);
    NotifyIfMoved(before);
}

void QtComboBoxView::NotifyIfMoved(int before) {
    if (m_control.GetCurSel() != before) m_control.NotifyParent(CBN_SELENDOK);
}

void QtComboBoxView::keyPressEvent(QKeyEvent* event) {
    const int before = m_control.GetCurSel();
    // An arrow key the control declines falls through to Qt's own handling at the end.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        m_control.PreTranslateMessage(WM_KEYDOWN, event->key() == Qt::Key_Up ? VK_UP : VK_DOWN)) {
        NotifyIfMoved(before);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void QtComboBoxView::wheelEvent(QWheelEvent* event) {
    const int before = m_control.GetCurSel();
    // The signed delta travels in the high word: -120 becomes 0xFF88 there, and a receiver has to
    // read it back as a signed short.
    const short delta = static_cast<short>(event->angleDelta().y());
    if (delta != 0) m_control.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)));
    NotifyIfMoved(before);
    event->accept();
}

void QtOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QtDC dc(*painter);
    DRAWITEMSTRUCT draw;
    draw.itemID = static_cast<UINT>(index.row());
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (option.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
    draw.hDC = &dc;
    // QRect's right and bottom are the last pixels inside, while CRect's lie one past them: left
    // 10 and width 50 give right() 59 and so 60 here.
    draw.rcItem = CRect{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    // The control may change pen and background through the CDC; restoring them keeps those
    // changes out of the default painting below and out of the next item.
    painter->save();
    const LRESULT drawn = m_control.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    painter->restore();
    if (!drawn) QStyledItemDelegate::paint(painter, option, index);
}

// The order matters: setModel creates the selection model that is connected later, and the first
// MirrorSelection runs before that connection, so the initial state is not reported as a user's
// selection.
QtListBoxView::QtListBoxView(CListBox& control, QWidget* parent)
    : QListView(parent), m_control(control), m_model(new QtControlModel(control, this)) {
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With per-item scrolling the scroll bar's value is a row number, which the handler below
    // passes on as the top index.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new QtOwnerDrawDelegate(control, this));
    control.SetPeer(this);
    MirrorSelection();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnUserSelection(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_updating) return;
        m_updating = true;
        m_control.SetScrollTrackPos(value);
        m_control.SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(value));
        m_updating = false;
    });
}

QtListBoxView::~QtListBoxView() {
    if (m_control.GetPeer() == this) m_control.SetPeer(nullptr);
}

void QtListBoxView::OnWindowChanged(CWnd&, WindowChange change, int index) {
    // Changes caused by this view's own messages come back here and are dropped, as the widget
    // already shows them.
    if (m_updating) return;
    m_updating = true;
    switch (change) {
    case WindowChange::kItemInserted:
    case WindowChange::kItems:
        m_model->Update(change, index);
        MirrorSelection();
        break;
    case WindowChange::kSelection:
        MirrorSelection();
        break;
    case WindowChange::kTopIndex:
        // Scrolling moves the scroll bar, whose handler sees m_updating and sends nothing back.
        scrollTo(m_model->index(m_control.GetTopIndex()), QAbstractItemView::PositionAtTop);
        break;
    case WindowChange::kRedraw:
        viewport()->update();
        break;
    case WindowChange::kVisibility:
    case WindowChange::kEnabled:
        MirrorWindowState(m_control, *this);
        break;
    default:
        break;
    }
    m_updating = false;
}

// Selects runs of neighbouring rows as ranges instead of one by one: rows 1, 2, 3 and 7 become 1
// to 3 and 7 to 7. The earlier value of m_updating is put back at the end because OnWindowChanged
// calls this with the flag already set.
void QtListBoxView::MirrorSelection() {
    const bool wasUpdating = m_updating;
    m_updating = true;
    QItemSelection selection;
    int first = -1, last = -1;
    auto flush = [&] {
        if (first >= 0) selection.select(m_model->index(first), m_model->index(last));
    };
    for (int row : m_control.GetSelectedItems()) {
        if (row >= m_model->rowCount()) break;
        if (first >= 0 && row == last + 1) {
            last = row;
            continue;
        }
        flush();
        first = last = row;
    }
    flush();
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The caret is moved with NoUpdate so that the selection just made stays as it is.
    const int caret = static_cast<int>(m_control.SendMessage(LB_GETCARETINDEX));
    if (caret >= 0 && caret < m_model->rowCount())
        selectionModel()->setCurrentIndex(m_model->index(caret), QItemSelectionModel::NoUpdate);
    m_updating = wasUpdating;
}

// Rebuilds the control's selection from the widget's: all rows are cleared, then the selected ones
// set, then the caret placed. The flag is lowered before the parent is notified, so changes its
// handler makes to the control do reach this view.
void QtListBoxView::OnUserSelection() {
    if (m_updating) return;
    m_updating = true;
    m_control.SendMessage(LB_SETSEL, FALSE, -1);
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        m_control.SendMessage(LB_SETSEL, TRUE, index.row());
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid()) m_control.SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(current.row()));
    m_updating = false;
    m_control.NotifyParent(LBN_SELCHANGE);
}

void QtListBoxView::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1 && text[0].isPrint()) {
        // Records the Shift state first, for code that asks for it while handling the character.
        SetKeyDown(VK_SHIFT, (event->modifiers() & Qt::ShiftModifier) != 0);
        // toLatin1 gives 0 for a character outside Latin-1.
        const bool taken = m_control.PreTranslateMessage(WM_CHAR, static_cast<WPARAM>(text[0].toLatin1()));
        // A no-data list has no texts of its own to search: the control's
        // message map did the typing.
        if (taken || (m_control.GetStyle() & LBS_NODATA)) {
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}
