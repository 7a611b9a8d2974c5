/*
 * Lays out the controls for the next routing run and ties them to the controller's routing-job
 * settings. A user's click goes through the job lambda to the settings object and is written there
 * straight away; refresh carries the values the other way, from the settings to the controls. The
 * layer rows are built once, from the board present at construction, and layers_ links each row to
 * its board layer. Hiding, showing and refreshing are passed on to the detail window.
 */
#include "router/ui/RoutingJobSettingsWindow.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/AutorouteDetailWindow.h"
#include "router/ui/BoardWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace marrowick::ui {

RoutingJobSettingsWindow::RoutingJobSettingsWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::ROUTING_JOB_SETTINGS) {
    setWindowTitle(text("routing_job_title"));
    // Made before anything can call refresh, which uses the detail window without a null check.
    detailWindow_ = new AutorouteDetailWindow(boardWindow);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 1, 10, 1);
    // None while a replay sets the settings: the controls show the stored
    // values again.
    auto job = [this] {
        // Asked anew on each click, because a replay can start or end while the window is open.
        // The control has already changed when the click arrives, so refresh is needed to undo it.
        board::RoutingJobSettings* s = routingJobSettings();
        if (s == nullptr) refresh();
        return s;
    };

    int row = 0;
    grid->addWidget(new QLabel(text("layer"), this), row, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel(text("active"), this), row, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(text("preferred_direction"), this), row++, 2, Qt::AlignLeft);
    if (const board::RouterBoard* b = controller().getBoard()) {
        const board::LayerStructure& layers = b->layers();
        for (int i = 0; i < layers.signalLayerCount(); ++i, ++row) {
            // i counts signal layers only, while the settings are addressed by board layer. With
            // signal layers 0 and 2, row 1 stands for board layer 2.
            const int layer = layers.layerOfSignalLayer(i);
            layers_.push_back(layer);
            auto* label = new QLabel(QString::fromStdString(layers.layer(layer).name), this);
            auto* active = new QCheckBox(this);
            auto* direction = new QComboBox(this);
            direction->addItem(text("horizontal"));
            direction->addItem(text("vertical"));
            layerNameLabels_.push_back(label);
            layerActiveBoxes_.push_back(active);
            directionBoxes_.push_back(direction);
            grid->addWidget(label, row, 0, Qt::AlignLeft);
            grid->addWidget(active, row, 1, Qt::AlignLeft);
            grid->addWidget(direction, row, 2, Qt::AlignLeft);
            // clicked and activated come from the user only, not from setChecked or
            // setCurrentIndex, so refresh does not write back what it shows.
            connect(active, &QCheckBox::clicked, this, [job, layer](bool on) {
                if (board::RoutingJobSettings* s = job()) s->setLayerActive(layer, on);
            });
            connect(direction, qOverload<int>(&QComboBox::activated), this, [job, layer](int entry) {
                if (board::RoutingJobSettings* s = job()) s->setPreferredHorizontal(layer, entry == 0);
            });
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("--------------------------------"), this), row++, 0, 1, 3);
    viasAllowedBox_ = new QCheckBox(this);
    grid->addWidget(new QLabel(text("vias_allowed"), this), row, 0, Qt::AlignLeft);
    grid->addWidget(viasAllowedBox_, row++, 1, Qt::AlignLeft);
    connect(viasAllowedBox_, &QCheckBox::clicked, this, [job](bool on) {
        if (board::RoutingJobSettings* s = job()) s->setViasAllowed(on);
    });
    grid->addWidget(new QLabel(QStringLiteral("--------------------------------"), this), row++, 0, 1, 3);
    // The label spans three rows and leaves row as it is; the three passButton calls below each
    // move it on by one.
    grid->addWidget(new QLabel(text("passes"), this), row, 0, 3, 1, Qt::AlignLeft);
    // Radio buttons that each switch their own flag: not grouped.
    auto passButton = [&](std::string_view label, void (board::RoutingJobSettings::*set)(bool)) {
        auto* button = new QRadioButton(text(label), this);
        // Qt otherwise treats radio buttons of one parent as a set, where a click clears the
        // others and cannot switch the clicked one off.
        button->setAutoExclusive(false);
        grid->addWidget(button, row++, 1, 1, 2, Qt::AlignLeft);
        connect(button, &QRadioButton::clicked, this, [job, set](bool on) {
            board::RoutingJobSettings* s = job();
            if (s == nullptr) return;
            (s->*set)(on);
            // The next run starts with the first pass again.
            s->setStartPassNumber(1);
        });
        return button;
    };
    fanoutButton_ = passButton("fanout", &board::RoutingJobSettings::setFanoutOn);
    routingPassesButton_ = passButton("routing_passes", &board::RoutingJobSettings::setRoutingPassesOn);
    optimiseButton_ = passButton("optimiser", &board::RoutingJobSettings::setOptimizerOn);
    grid->addWidget(new QLabel(QStringLiteral("--------------------------------"), this), row++, 0, 1, 3);
    detailButton_ = new QPushButton(text("detail_button"), this);
    grid->addWidget(detailButton_, row, 0, 1, 3, Qt::AlignLeft);
    connect(detailButton_, &QPushButton::clicked, this, [this] {
        // Only the first opening places the window, 200 right of and 100 below this one: from
        // (300, 50) it goes to (500, 150). Later openings do not move it.
        if (!detailPlaced_) {
            detailWindow_->move(pos() + QPoint(200, 100));
            detailPlaced_ = true;
        }
        detailWindow_->show();
        detailWindow_->raise();
    });
    refresh();
    adjustSize();
    setFixedSize(sizeHint());
}

// Reads through settings() and not routingJobSettings(), which is null during a replay, so the job
// lambda can still restore the controls then. Without settings the controls stay as they are, but
// the detail window is refreshed all the same.
void RoutingJobSettingsWindow::refresh() {
    if (const interaction::InteractiveSettings* s = settings()) {
        const board::RoutingJobSettings& job = s->routingJob();
        viasAllowedBox_->setChecked(job.isViasAllowed());
        fanoutButton_->setChecked(job.isFanoutOn());
        routingPassesButton_->setChecked(job.isRoutingPassesOn());
        optimiseButton_->setChecked(job.isOptimizerOn());
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            layerActiveBoxes_[i]->setChecked(job.isLayerActive(layers_[i]));
            directionBoxes_[i]->setCurrentIndex(job.isPreferredHorizontal(layers_[i]) ? 0 : 1);
        }
    }
    detailWindow_->refresh();
}

void RoutingJobSettingsWindow::hideRememberingVisibility() {
    detailWindow_->hideRememberingVisibility();
    SettingsWindowBase::hideRememberingVisibility();
}

void RoutingJobSettingsWindow::showIfWasVisible() {
    detailWindow_->showIfWasVisible();
    SettingsWindowBase::showIfWasVisible();
}

} // namespace marrowick::ui
