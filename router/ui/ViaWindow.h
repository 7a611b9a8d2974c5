#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <QPointer>

#include <functional>
#include <vector>

class QListWidget;

namespace marrowick::ui {

class ViaPadstackPanel;

// The via padstacks of the board library, the via types and the via rules,
// with buttons to show, add, edit and remove them and the list of via
// rules. Edits reach the rule book at once and only while the controller is
// idle.
class ViaWindow final : public SettingsWindowBase {
public:
    // Shows the panel of per-layer radii; tests fill it instead.
    using PadstackPanelHandler = std::function<void(ViaPadstackPanel&)>;

    explicit ViaWindow(BoardWindow& boardWindow);
    ~ViaWindow() override;

    void refresh() override;

    void showPadstackInfo();
    void addViaPadstack();
    void removeViaPadstack();
    void showViaTypeInfo();
    void editViaTypes();
    void showViaRuleInfo();
    void addViaRule();
    // The via rule window of the selected rule; null without a selection.
    QWidget* editViaRule();
    void removeViaRule();

    QListWidget& ruleList() const { return *ruleList_; }
    static void setPadstackPanelHandler(PadstackPanelHandler handler);

private:
    // Places a window this one opened and keeps it, to be closed on refresh.
    void adopt(QWidget* window);
    void closeOpenedWindows();

    QListWidget* ruleList_ = nullptr;
    std::vector<QPointer<QWidget>> openedInfoWindows_;
};

} // namespace marrowick::ui
