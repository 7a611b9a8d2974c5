#pragma once

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <QStyledItemDelegate>

// The Qt views of the headless controls: each mirrors its control through
// the control's peer and turns the user's actions into the control's
// messages and notifications. The control outlives its view; views are
// used on the user-interface thread only.

// Shows a widget as its window is shown and enabled.
void MirrorWindowState(const CWnd& window, QWidget& widget);

// Rows of a control: the texts the control gives (a no-data list box makes
// them when asked, for the rows painted).
class QtControlModel : public QAbstractListModel {
public:
    explicit QtControlModel(CWnd& control, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The control changed: rows inserted one at a time, else all anew.
    void Update(WindowChange change, int index);

private:
    int ControlCount() const;
    CWnd& m_control;
    int m_rows = 0;
};

class QtComboBoxView : public QComboBox, private CWindowPeer {
public:
    explicit QtComboBoxView(CComboBox& control, QWidget* parent = nullptr);
    ~QtComboBoxView() override;
    QtControlModel& Model() { return *m_model; }

    // The list's opening and closing (CBN_CLOSEUP), arrow keys offered to
    // the control first and the wheel given to it; a selection they change
    // is told to the parent (CBN_SELENDOK).
    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnWindowChanged(CWnd& window, WindowChange change, int index) override;
    void NotifyIfMoved(int before);
    CComboBox& m_control;
    QtControlModel* m_model;
    bool m_updating = false;
};

// Paints an item through the control's owner drawing (WM_DRAWITEM with a
// CDC over the painter) when the control draws its items, else as Qt does.
class QtOwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit QtOwnerDrawDelegate(CWnd& control, QObject* parent = nullptr) : QStyledItemDelegate(parent), m_control(control) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CWnd& m_control;
};

class QtListBoxView : public QListView, private CWindowPeer {
public:
    explicit QtListBoxView(CListBox& control, QWidget* parent = nullptr);
    ~QtListBoxView() override;
    QtControlModel& Model() { return *m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnWindowChanged(CWnd& window, WindowChange change, int index) override;
    void MirrorSelection();
    void OnUserSelection();
    CListBox& m_control;
    QtControlModel* m_model;
    bool m_updating = false;
};
