/*
 * Makes Qt actions whose trigger performs one command on the owner. The owner is held by reference
 * and must outlive the connection, which ends with the container.
 */
#include "router/ui/CommandAction.h"

#include "router/ui/MenuTexts.h"

#include <QAction>
#include <QWidget>

namespace marrowick::ui {

QAction* addCommandAction(QWidget* container, const board::Locale& locale, std::string_view key,
                          BoardCommands& owner, const CommandCall& call, const PointSource& point) {
    QAction* action = addLabelledAction(container, menuQText(locale, key), owner, call, point);
    action->setObjectName(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    const QString tip = menuTip(locale, key);
    // Without a tip of its own, a QAction shows its label as the tool tip.
    if (!tip.isEmpty()) action->setToolTip(tip);
    return action;
}

QAction* addLabelledAction(QWidget* container, const QString& label, BoardCommands& owner, const CommandCall& call,
                           const PointSource& point) {
    auto* action = new QAction(label, container);
    QObject::connect(action, &QAction::triggered, container, [&owner, call, point] {
        // A copy for each trigger, so the stored call keeps the point it was made with.
        CommandCall made = call;
        if (point) made.point = point();
        owner.perform(made);
    });
    container->addAction(action);
    return action;
}

} // namespace marrowick::ui
