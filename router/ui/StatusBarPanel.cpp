/*
 * Keeps four status texts twice: as strings under a mutex and as what the labels show. A set call
 * stores the string first and then copies all strings to the labels, at once on the event thread,
 * otherwise through a queued call. The strings can therefore be ahead of the labels for a while.
 */
#include "router/ui/StatusBarPanel.h"

#include "router/ui/UiTexts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>

namespace marrowick::ui {

StatusBarPanel::StatusBarPanel(const board::Locale& locale, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    for (QLabel*& label : labels_) label = new QLabel(this);
    labels_[ADD_ON]->setMinimumWidth(140);
    labels_[ADD_ON]->setMaximumWidth(300);
    labels_[LAYER]->setMinimumWidth(200);
    labels_[POSITION]->setMinimumWidth(170);
    auto* caption = new QLabel(QString::fromStdString(uiText(locale, "position")), this);
    layout->addWidget(labels_[MESSAGE], 1);
    layout->addWidget(labels_[ADD_ON]);
    layout->addWidget(labels_[LAYER]);
    layout->addWidget(caption);
    layout->addWidget(labels_[POSITION]);
    setMinimumSize(300, 20);
}

void StatusBarPanel::set(Field field, std::string_view text) {
    {
        const std::lock_guard lock(mutex_);
        texts_[field].assign(text);
    }
    if (QThread::currentThread() == thread()) {
        refreshLabels();
        return;
    }
    // exchange returns the old flag, so when a worker sets three texts before the refresh runs,
    // only the first posts a call; that one call copies all of them.
    if (refreshPosted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this] { refreshLabels(); }, Qt::QueuedConnection);
}

std::string StatusBarPanel::textOf(Field field) const {
    const std::lock_guard lock(mutex_);
    return texts_[field];
}

QString StatusBarPanel::shownMessage() const { return labels_[MESSAGE]->text(); }

void StatusBarPanel::refreshLabels() {
    // Cleared before the texts are copied: a set that arrives after the copy finds false and posts
    // again. Cleared afterwards, its text could stay unshown.
    refreshPosted_.store(false);
    std::array<std::string, FIELD_COUNT> texts;
    {
        const std::lock_guard lock(mutex_);
        texts = texts_;
    }
    for (int i = 0; i < FIELD_COUNT; ++i) {
        const QString text = QString::fromStdString(texts[static_cast<std::size_t>(i)]);
        if (labels_[static_cast<std::size_t>(i)]->text() != text) labels_[static_cast<std::size_t>(i)]->setText(text);
    }
}

} // namespace marrowick::ui
