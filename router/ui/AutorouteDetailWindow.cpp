/*
 * Builds the window for the router's costs and start pass, and writes accepted input to the
 * routing job settings. Each field has a commit handler that stores what was typed and a value
 * source that reads back what is stored. Below the general fields comes one row per signal layer
 * with its costs along and against the preferred direction. The layer list and the field lists are
 * filled together and share one index, which refresh relies on. The choice of compensation goes to
 * the board's rules instead and also affects its search trees.
 */
#include "router/ui/AutorouteDetailWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/NumberField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <climits>
#include <cmath>
#include <optional>

namespace marrowick::ui {

namespace {

// The cost rule of the detail window: a number above 0 is taken, 0 or less
// gives 1, text that is no number keeps the old value.
int autorouteDetailCost(std::optional<double> typed, int old) {
    if (!typed) return old;
    if (*typed <= 0.0) return 1;
    // The limit is tested before the cast, because converting a double beyond the range of int is
    // undefined. Fractions are cut off, so 7.9 gives 7.
    return *typed >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(*typed);
}

// Keeps the start pass between 1 and MAX_START_PASS_NUMBER. A number such as 0.5 passes the test
// for 0 but is cut to 0 by the cast, so the result is raised to 1. Text that is no number keeps
// the old pass.
int autorouteDetailStartPass(std::optional<double> typed, int old) {
    if (!typed) return old;
    if (*typed <= 0.0) return 1;
    if (*typed > board::RoutingJobSettings::MAX_START_PASS_NUMBER) return board::RoutingJobSettings::MAX_START_PASS_NUMBER;
    return std::max(1, static_cast<int>(*typed));
}

} // namespace

AutorouteDetailWindow::AutorouteDetailWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::ROUTING_JOB_SETTINGS) {
    setWindowTitle(text("detail_title"));
    const board::Locale& locale = boardWindow.getLocale();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 5, 10, 5);
    // Edits wait for a replay to end; what is shown is always what is stored.
    auto job = [this] { return routingJobSettings(); };
    // Read access for showing values. It goes through settings() and not through job(), so a field
    // can show the stored value even while edits get no job settings.
    auto stored = [this]() -> const board::RoutingJobSettings* { return settings() ? &settings()->routingJob() : nullptr; };

    // Makes one labelled field for a whole number. get reads the value from the job settings;
    // store receives the typed number together with the current value, so that it can fall back on
    // the latter.
    auto integerField = [&](std::string_view label, int row, auto get, auto store) {
        auto* field = new NumberField(locale, 0, this);
        field->setMaximumWidth(60);
        grid->addWidget(new QLabel(text(label), this), row, 0, Qt::AlignLeft);
        grid->addWidget(field, row, 1, Qt::AlignLeft);
        // The handlers outlive the constructor, so they hold copies of the small lambdas instead
        // of references to them.
        field->setCommitHandler([job, get, store](std::optional<double> typed) {
            if (board::RoutingJobSettings* s = job()) store(*s, typed, get(*s));
        });
        field->setValueSource([stored, get] { return stored() ? static_cast<double>(get(*stored())) : 0.0; });
        return field;
    };
    viaCostField_ = integerField(
        "via_cost", 0, [](const board::RoutingJobSettings& s) { return s.getViaCost(); },
        [](board::RoutingJobSettings& s, std::optional<double> v, int old) { s.setViaCost(autorouteDetailCost(v, old)); });
    secondViaCostField_ = integerField(
        "second_via_cost", 1, [](const board::RoutingJobSettings& s) { return s.getSecondViaCost(); },
        [](board::RoutingJobSettings& s, std::optional<double> v, int old) {
            s.setSecondViaCost(autorouteDetailCost(v, old));
        });
    startPassField_ = integerField(
        "start_pass", 2, [](const board::RoutingJobSettings& s) { return s.getStartPassNumber(); },
        [](board::RoutingJobSettings& s, std::optional<double> v, int old) {
            s.setStartPassNumber(autorouteDetailStartPass(v, old));
        });
    ripupCostField_ = integerField(
        "ripup_cost", 3, [](const board::RoutingJobSettings& s) { return s.getStartRipupCost(); },
        [](board::RoutingJobSettings& s, std::optional<double> v, int old) {
            s.setStartRipupCost(autorouteDetailCost(v, old));
        });

    // Rows 0 to 3 hold the fields above. From here the row is counted, because the compensation
    // row is present only on some boards.
    int row = 4;
    const board::RouterBoard* b = controller().getBoard();
    if (b != nullptr && b->getTestLevel() != board::DiagnosticsLevel::QUIET) {
        compensationBox_ = new QComboBox(this);
        // The order of the entries matters: compensationChosen takes entry 1 as off.
        compensationBox_->addItem(text("compensation_normal"));
        compensationBox_->addItem(text("compensation_off"));
        grid->addWidget(new QLabel(text("compensation"), this), row, 0, Qt::AlignLeft);
        grid->addWidget(compensationBox_, row++, 1, Qt::AlignLeft);
        // activated is emitted for a choice by the user, not when the program changes the current
        // entry.
        connect(compensationBox_, qOverload<int>(&QComboBox::activated), this,
                [this](int entry) { compensationChosen(entry); });
    }
    grid->addWidget(new QLabel(QStringLiteral("----------------------------------------"), this), row++, 0, 1, 3);
    grid->addWidget(new QLabel(text("layer"), this), row, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel(text("preferred_cost"), this), row, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(text("against_cost"), this), row++, 2, Qt::AlignLeft);
    if (b != nullptr) {
        const board::LayerStructure& layers = b->layers();
        for (int i = 0; i < layers.signalLayerCount(); ++i, ++row) {
            // i counts signal layers only, while layer is the number among all layers of the
            // board, which the cost settings expect.
            const int layer = layers.layerOfSignalLayer(i);
            layers_.push_back(layer);
            auto* label = new QLabel(QString::fromStdString(layers.layer(layer).name), this);
            layerNameLabels_.push_back(label);
            grid->addWidget(label, row, 0, Qt::AlignLeft);
            auto costField = [&](bool preferred) {
                auto* field = new NumberField(locale, 2, this);
                field->setMaximumWidth(60);
                auto get = [stored, layer, preferred] {
                    const board::RoutingJobSettings* s = stored();
                    if (s == nullptr) return 0.0;
                    return preferred ? s->getPreferredCost(layer) : s->getAgainstCost(layer);
                };
                field->setCommitHandler([job, layer, preferred](std::optional<double> typed) {
                    // The test below is written as not above 0, so that it also refuses a value
                    // that is not a number. Unlike the whole-number fields, 0 or less keeps the
                    // old cost here and does not become 1.
                    board::RoutingJobSettings* s = job();
                    // Only a number above 0 is taken; the settings raise tiny ones.
                    if (s == nullptr || !typed || !(*typed > 0.0)) return;
                    if (preferred)
                        s->setPreferredCost(layer, *typed);
                    else
                        s->setAgainstCost(layer, *typed);
                });
                field->setValueSource(get);
                return field;
            };
            preferredCostFields_.push_back(costField(true));
            againstCostFields_.push_back(costField(false));
            grid->addWidget(preferredCostFields_.back(), row, 1, Qt::AlignLeft);
            grid->addWidget(againstCostFields_.back(), row, 2, Qt::AlignLeft);
        }
    }
    refresh();
    adjustSize();
    // Comes last, since the size hint has to count all the rows added above.
    setFixedSize(sizeHint());
}

// Copies the stored settings into the fields and changes none of them. Without settings the fields
// stay as they are.
void AutorouteDetailWindow::refresh() {
    const interaction::InteractiveSettings* s = settings();
    if (s == nullptr) return;
    const board::RoutingJobSettings& job = s->routingJob();
    viaCostField_->setValue(job.getViaCost());
    secondViaCostField_->setValue(job.getSecondViaCost());
    ripupCostField_->setValue(job.getStartRipupCost());
    startPassField_->setValue(job.getStartPassNumber());
    // layers_[i] is the board layer of the fields at index i. If there was no board at
    // construction the lists are empty and nothing is done here.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        preferredCostFields_[i]->setValue(job.getPreferredCost(layers_[i]));
        againstCostFields_[i]->setValue(job.getAgainstCost(layers_[i]));
    }
}

// Switches the clearance compensation of the search trees. A choice made while the controller is
// busy is dropped, not kept for later.
void AutorouteDetailWindow::compensationChosen(int entry) {
    board::RouterBoard* b = controller().getBoard();
    // The search trees belong to the worker while it runs.
    if (b == nullptr || controller().isBusy()) return;
    const bool off = entry == 1;
    // Choosing the current state again returns here, so no trees are removed without need.
    if (off == b->rules().uncompensatedTrees()) return;
    // Held to the end of the function, so that the changed rule and the removal of the trees are
    // one step for others that take the board's lock.
    const auto lock = b->writeLock();
    b->rules().setUncompensatedTrees(off);
    b->searchTrees().removeCompensatedTreesOnly();
}

} // namespace marrowick::ui
