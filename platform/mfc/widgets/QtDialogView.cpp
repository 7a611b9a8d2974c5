/*
 * Shows a headless dialog as a Qt dialog and runs it modally. The constructor sorts the dialog's
 * items into rows by position, and MakeWidget builds a widget for each and ties it to its control,
 * through a QtWindowMirror or a view that is its own peer. User actions go to the controls, whose
 * handlers may end the dialog; FinishIfEnded then closes the Qt side. RunDialogModal keeps the
 * order of opening, showing and closing, and InstallQtDialogRunner makes it the way dialogs are
 * run.
 */
#include "platform/mfc/widgets/QtDialogView.h"

#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/widgets/QtControlViews.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

QString ToQString(const CString& text) { return QString::fromStdString(text.str()); }

// Keeps a widget in step with its control: text, check, visibility,
// enabling and read-only state.
class QtWindowMirror : public QObject, public CWindowPeer {
public:
    // The mirror is a child of its widget and is deleted with it. Once registered as peer it
    // copies the current state, since changes made earlier were never announced to it.
    QtWindowMirror(CWnd& window, QWidget* widget) : QObject(widget), m_window(window), m_widget(widget) {
        window.SetPeer(this);
        Mirror(WindowChange::kText);
        Mirror(WindowChange::kSelection);
        Mirror(WindowChange::kStyle);
        MirrorWindowState(window, *widget);
    }
    ~QtWindowMirror() override {
        if (m_window.GetPeer() == this) m_window.SetPeer(nullptr);
    }
    void OnWindowChanged(CWnd&, WindowChange change, int) override { Mirror(change); }

private:
    void Mirror(WindowChange change) {
        switch (change) {
        case WindowChange::kText:
            if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) {
                // Typing comes back here through the control. Setting an equal text again would
                // move the cursor to the end in the middle of an edit.
                if (edit->text() != ToQString(m_window.GetWindowTextValue()))
                    edit->setText(ToQString(m_window.GetWindowTextValue()));
            } else if (auto* label = qobject_cast<QLabel*>(m_widget)) {
                // Labels show no mnemonics: "&Name" is shown as "Name".
                label->setText(ToQString(m_window.GetWindowTextValue()).remove('&'));
            }
            break;
        case WindowChange::kSelection:
            // A check state other than BST_CHECKED is shown as unchecked.
            if (auto* box = qobject_cast<QCheckBox*>(m_widget))
                box->setChecked(m_window.SendMessage(BM_GETCHECK) == BST_CHECKED);
            else if (auto* radio = qobject_cast<QRadioButton*>(m_widget))
                radio->setChecked(m_window.SendMessage(BM_GETCHECK) == BST_CHECKED);
            break;
        case WindowChange::kStyle:
            if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) edit->setReadOnly(m_window.GetStyle() & ES_READONLY);
            break;
        case WindowChange::kVisibility:
        case WindowChange::kEnabled:
            MirrorWindowState(m_window, *m_widget);
            break;
        default:
            break;
        }
    }
    CWnd& m_window;
    QWidget* m_widget;
};

bool Stretches(DialogItemKind kind) {
    return kind == DialogItemKind::kEdit || kind == DialogItemKind::kComboBox || kind == DialogItemKind::kListBox;
}

} // namespace

QtDialogView::QtDialogView(CDialog& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog), m_endCheck(new QTimer(this)) {
    setObjectName(QStringLiteral("Dialog_%1").arg(dialog.GetTemplateId()));
    setWindowTitle(ToQString(dialog.GetWindowTextValue()));
    setModal(true);
    // Rows of controls whose places overlap in height, left to right.
    std::vector<CDialog::Item> items = dialog.GetItems();
    std::vector<std::vector<CDialog::Item>> rows;
    std::sort(items.begin(), items.end(), [](const CDialog::Item& a, const CDialog::Item& b) {
        return a.item.y != b.item.y ? a.item.y < b.item.y : a.item.x < b.item.x;
    });
    for (const CDialog::Item& item : items) {
        if (!rows.empty()) {
            const DialogItemTemplate& first = rows.back().front().item;
            // An item joins the row if it starts above the lower edge of the row's first item,
            // counting at most 14 units of height. With a first item at y 10 and height 8, an item
            // at 17 joins and one at 18 opens a new row; with height 60 the limit is 24, so a tall
            // list does not swallow everything beside it.
            if (item.item.y < first.y + std::min(first.height, 14)) {
                rows.back().push_back(item);
                continue;
            }
        }
        rows.push_back({item});
    }
    auto* layout = new QVBoxLayout(this);
    for (auto& row : rows) {
        // The first sort went by y, so a label at y 12, x 5 came after an edit at y 10, x 50; this
        // puts the label on the left again.
        std::sort(row.begin(), row.end(), [](const CDialog::Item& a, const CDialog::Item& b) { return a.item.x < b.item.x; });
        auto* line = new QHBoxLayout;
        bool grows = false;
        for (const CDialog::Item& item : row) {
            QWidget* widget = MakeWidget(item);
            // An item without a window, or whose control is not of the expected class, takes no
            // place in the row.
            if (!widget) continue;
            line->addWidget(widget, Stretches(item.item.kind) ? 1 : 0);
            grows = grows || item.item.kind == DialogItemKind::kListBox;
        }
        layout->addLayout(line, grows ? 1 : 0);
    }
    // A template that is not resizable fixes the dialog to the size its layout asks for; otherwise
    // the dialog's own size is the starting point.
    if (const DialogTemplate* dialogTemplate = dialog.GetTemplate(); dialogTemplate && !dialogTemplate->resizable)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        resize(dialog.GetWidth(), dialog.GetHeight());
    // Polling catches a dialog ended by something other than the clicks that call FinishIfEnded
    // directly, such as a handler run by an edit.
    connect(m_endCheck, &QTimer::timeout, this, [this] { FinishIfEnded(); });
    m_endCheck->start(20);
}

// The widgets are children and still exist here. Removing the filter now keeps events sent during
// their destruction from reaching this half-destroyed object.
QtDialogView::~QtDialogView() {
    // Views leave their controls' peers as they go.
    for (auto& [id, widget] : m_widgets) widget->removeEventFilter(this);
}

// Builds the widget for an item and connects it to the control, or returns null if there is
// nothing to show. Qt signals that stem from user actions are used, so state written by a mirror
// is not sent back as input.
QWidget* QtDialogView::MakeWidget(const CDialog::Item& item) {
    CWnd* window = item.window;
    if (!window) return nullptr;
    QWidget* widget = nullptr;
    switch (item.item.kind) {
    case DialogItemKind::kLabel:
        widget = new QLabel(this);
        new QtWindowMirror(*window, widget);
        break;
    case DialogItemKind::kGroupBox:
        widget = new QGroupBox(this);
        new QtWindowMirror(*window, widget);
        break;
    case DialogItemKind::kButton:
    case DialogItemKind::kDefaultButton: {
        auto* button = new QPushButton(ToQString(window->GetWindowTextValue()), this);
        // Qt makes buttons in a dialog auto-default, which would let Enter press whichever has the
        // focus. Here the default button is chosen by the id IDOK, not by the item's kind.
        button->setAutoDefault(false);
        button->setDefault(item.item.id == IDOK);
        auto* control = dynamic_cast<CButton*>(window);
        connect(button, &QPushButton::clicked, this, [this, control] {
            if (control) control->Click();
            FinishIfEnded();
        });
        widget = button;
        new QtWindowMirror(*window, widget);
        break;
    }
    case DialogItemKind::kCheckBox: {
        auto* box = new QCheckBox(ToQString(window->GetWindowTextValue()), this);
        auto* control = dynamic_cast<CButton*>(window);
        connect(box, &QCheckBox::clicked, this, [control] {
            if (control) control->Click();
        });
        widget = box;
        new QtWindowMirror(*window, widget);
        break;
    }
    case DialogItemKind::kRadioButton: {
        // The control keeps its group's checks; the widget only mirrors them.
        auto* radio = new QRadioButton(ToQString(window->GetWindowTextValue()), this);
        // All the radio buttons share this dialog as parent, so Qt would treat them as one group
        // and uncheck buttons belonging to other groups.
        radio->setAutoExclusive(false);
        auto* control = dynamic_cast<CButton*>(window);
        connect(radio, &QRadioButton::clicked, this, [radio, control] {
            if (control) control->Click();
            // Qt has already toggled the button, and with exclusivity off a click on a checked one
            // unchecks it. Taking the control's state again undoes that.
            if (control) radio->setChecked(control->GetCheck() == BST_CHECKED);
        });
        widget = radio;
        new QtWindowMirror(*window, widget);
        break;
    }
    case DialogItemKind::kEdit: {
        auto* line = new QLineEdit(this);
        auto* control = dynamic_cast<CEdit*>(window);
        // textEdited is not emitted for setText, so the mirror's updates do not return as user
        // edits.
        connect(line, &QLineEdit::textEdited, this, [control](const QString& text) {
            if (control) control->UserEdit(CString(text.toStdString()));
        });
        // Qt emits this on Enter and when the field loses focus.
        connect(line, &QLineEdit::editingFinished, this, [control] {
            if (control) control->UserCommit();
        });
        widget = line;
        new QtWindowMirror(*window, widget);
        break;
    }
    case DialogItemKind::kComboBox:
        if (auto* combo = dynamic_cast<CComboBox*>(window)) {
            auto* view = new QtComboBoxView(*combo, this);
            // The delegate goes on the popup's list; a list box view installs its own in its
            // constructor.
            if (combo->GetStyle() & CBS_OWNERDRAWFIXED) view->view()->setItemDelegate(new QtOwnerDrawDelegate(*combo, view));
            // The view follows later changes itself, but its constructor does not take over the
            // initial visibility and enabling.
            MirrorWindowState(*window, *view);
            widget = view;
        }
        break;
    case DialogItemKind::kListBox:
        if (auto* list = dynamic_cast<CListBox*>(window)) {
            auto* view = new QtListBoxView(*list, this);
            // Replaces the extended selection set by the view's constructor.
            view->setSelectionMode(QAbstractItemView::SingleSelection);
            connect(view, &QListView::doubleClicked, this, [this, list] {
                list->NotifyParent(LBN_DBLCLK);
                FinishIfEnded();
            });
            MirrorWindowState(*window, *view);
            widget = view;
        }
        break;
    case DialogItemKind::kUpDown: {
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(window);
        auto* arrows = new QWidget(this);
        auto* column = new QVBoxLayout(arrows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The upper arrow steps by 1, the lower by -1.
        for (int step : {1, -1}) {
            auto* arrow = new QToolButton(arrows);
            arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            arrow->setObjectName(step > 0 ? QStringLiteral("up") : QStringLiteral("down"));
            column->addWidget(arrow);
            connect(arrow, &QToolButton::clicked, this, [spin, step] {
                // If the step is refused nothing is committed; otherwise the edit beside the
                // arrows commits as if the user had finished typing.
                if (!spin || !spin->Step(step)) return;
                if (auto* buddy = dynamic_cast<CEdit*>(spin->GetBuddy())) buddy->UserCommit();
            });
        }
        widget = arrows;
        new QtWindowMirror(*window, widget);
        break;
    }
    }
    if (!widget) return nullptr;
    widget->setObjectName(QStringLiteral("control_%1").arg(item.item.id));
    widget->installEventFilter(this);
    // Mouse events over the items go to the viewport, not to the view, so it needs the filter too.
    if (auto* list = qobject_cast<QAbstractItemView*>(widget)) list->viewport()->installEventFilter(this);
    m_widgets.emplace_back(item.item.id, widget);
    return widget;
}

QWidget* QtDialogView::ControlWidget(int id) const {
    for (const auto& [controlId, widget] : m_widgets)
        if (controlId == id) return widget;
    return nullptr;
}

// Lets the dialog see activity around input without consuming it: the result of
// PreTranslateMessage is ignored and the event goes on to the widget. The zero-delay timers call
// it again once the widget has handled the event, for keys and mouse releases. They are bound to
// this object, so they lapse if it is destroyed first.
bool QtDialogView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        m_dialog.PreTranslateMessage(WM_LBUTTONDOWN, 0);
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] { m_dialog.PreTranslateMessage(WM_LBUTTONDOWN, 0); });
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        m_dialog.PreTranslateMessage(WM_KEYDOWN, 0);
        QTimer::singleShot(0, this, [this] { m_dialog.PreTranslateMessage(WM_KEYDOWN, 0); });
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void QtDialogView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_dialog.SetWindowSize(width(), height());
}

// Escape and the window's close button arrive here. The base class is not called, so a dialog
// whose OnCancel does not end it stays open.
void QtDialogView::reject() {
    m_dialog.OnCancel();
    FinishIfEnded();
}

void QtDialogView::FinishIfEnded() {
    // The visibility test keeps done from running before the dialog is shown, or again after it
    // was hidden, as the timer and the click handlers may both get here.
    if (m_dialog.IsEnded() && isVisible()) done(m_dialog.GetResult() == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

// Returns -1 if the dialog cannot be opened, otherwise its result. A dialog that ended while
// opening is not shown at all. The inner scope destroys the view before Close, so the views leave
// their controls while the dialog is still open. If the Qt loop ended without the dialog ending,
// it counts as cancelled.
INT_PTR RunDialogModal(CDialog& dialog, QWidget* parent) {
    if (!dialog.Open()) return -1;
    {
        QtDialogView view(dialog, parent);
        if (!dialog.IsEnded()) view.exec();
    }
    if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
    dialog.Close();
    return dialog.GetResult();
}

void InstallQtDialogRunner(QWidget* parent) {
    // The runner is kept beyond this call and may outlive the parent widget; the QPointer then
    // turns null and dialogs open without a parent.
    QPointer<QWidget> owner(parent);
    CDialog::SetRunner([owner](CDialog& dialog) { return RunDialogModal(dialog, owner.data()); });
}
