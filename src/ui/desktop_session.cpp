#include "ui/desktop_session.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QWidget>

#include "calc/calculate_run.h"
#include "calibration/calibrate_location.h"
#include "gridclip/gridclip.h"
#include "mainwin/startup.h"
#include "trial/trial_window.h"
#include "ui/about_dialog.h"
#include "ui/main_window.h"
#include "ui/growth_chart_window.h"
#include "ui/history_window.h"
#include "ui/trial_evaluation_window.h"

namespace ruvezuv::ui {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
    }
}

void showWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

DesktopSession::DesktopSession(SessionOptions options)
    : model_(std::make_unique<ModelState>()),
      main_(std::make_unique<MainWindow>()),
      dialogs_(options.applicationTitle),
      databases_(options.databases ? std::move(options.databases)
                                   : std::make_unique<NoDatabaseProvider>()),  // no reader built in
      settings_(std::move(options.settings)),
      ctx_{*model_, *main_, dialogs_, clipboard_, files_, *databases_, *this, settings_},
      trialCtx_{ctx_, trialState_, trialForm_, {}} {
    main_->state.DataFolder = options.dataFolder;
    main_->state.ProgramFolder = options.programFolder;
    main_->form.repaintHook = [this] { repaintNow(); };
    trialForm_.repaintHook = [this] { repaintNow(); };
    qApp->installEventFilter(this);
    registerPluggedWindows(*this);
}

DesktopSession::~DesktopSession() {
    qApp->removeEventFilter(this);
    main_->form.repaintHook = nullptr;
    trialForm_.repaintHook = nullptr;
    for (auto& [name, window] : registered_)
        delete window.data();
    delete trial_.data();
    delete chart_.data();
    delete history_.data();
    delete about_.data();
}

HistoryWindow* DesktopSession::historyWindow() const {
    return history_.data();
}
AboutDialog* DesktopSession::aboutDialog() const {
    return about_.data();
}
GrowthChartWindow* DesktopSession::growthChart() const {
    return chart_.data();
}
TrialEvaluationWindow* DesktopSession::trialWindow() const {
    return trial_.data();
}

void DesktopSession::start() {
    astart_ = std::make_unique<MainWindowView>(*this, main_->form);
    run([this] { StartUp(ctx_); });
    astart_->show();
}

bool DesktopSession::run(const std::function<void()>& handler) {
    if (busy_ > 0) {
        ++ignoredInputs_;
        return false;
    }
    ++busy_;
    handler();
    drainInput();
    --busy_;
    refreshAll();
    return true;
}

void DesktopSession::drainInput() {
    // Clicks made while the command ran are still queued: they are dropped here, not run afterwards.
    if (lastRepaintMs_ > 0)
        QApplication::processEvents();
    lastRepaintMs_ = 0;
}

bool DesktopSession::eventFilter(QObject* watched, QEvent* event) {
    if (busy_ > 0 && lastRepaintMs_ > 0 && isUserInput(event->type()) && !QApplication::activeModalWidget() &&
        watched->isWidgetType()) {
        ++ignoredInputs_;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopSession::refreshAll() {
    if (ending_)
        return;
    if (astart_)
        astart_->pullForm();
    if (history_)
        history_->pullForm();
    if (trial_)
        trial_->pullForm();
}

void DesktopSession::repaintNow() {
    if (ending_)
        return;
    refreshAll();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The buttons were repainted at once; the rest of the screen needs the event loop, which a long
    // command would otherwise flood with thousands of passes.
    if (now - lastRepaintMs_ >= 40) {
        lastRepaintMs_ = now;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

long DesktopSession::evaluationsNow() const {
    if (trial_ && trial_->isVisible() && trial_->isActiveWindow())
        return trialForm_.evaluations;
    if (main_->form.evaluations > 0)
        return main_->form.evaluations;
    return calibration_.TotalEvaluations;
}

void DesktopSession::calculate() {
    run([this] {
        CalculateRun(ctx_);
        recordRunForChart();
    });
}

void DesktopSession::calibrate() {
    run([this] {
        CalibrateLocation(ctx_, calibration_);
        recordRunForChart();
    });
}

void DesktopSession::recordRunForChart() {
    const std::string title = main_->form.Location.text + ", " + main_->form.ComboSex.text;
    GrowthRunSeries run = CollectGrowthSeries(*model_, title);
    if (run.empty())
        return;
    previousRun_ = std::move(currentRun_);
    currentRun_ = std::move(run);
    if (chart_)
        chart_->showRuns(currentRun_, previousRun_);
}

void DesktopSession::popupCommand(int index) {
    run([this, index] {
        MainWindowState& st = main_->state;
        TableModel& grid = st.ActiveGrid ? *st.ActiveGrid : main_->form.GridCurrFeed;
        switch (index) {
            case 0:
                CopyAll(grid, clipboard_);
                break;
            case 1:
                CopyRange(grid, clipboard_);
                break;
            case 2:
                PasteText(grid, clipboard_);
                break;
            case 3:
                ClearRange(grid);
                break;
            case 4: {
                std::string error;
                const std::string path = GridTextPath(st.DataFolder, main_->form.Location.text);
                if (!SaveGridText(grid, files_, path, &error))
                    dialogs_.showMessage(error.empty() ? "Could not write " + path : error);
                break;
            }
            default:
                break;
        }
    });
}

void DesktopSession::openGrowthChart() {
    if (!chart_)
        chart_ = new GrowthChartWindow(*this);
    chart_->showRuns(currentRun_, previousRun_);
    showWindow(chart_);
}

void DesktopSession::registerWindow(const std::string& name, WindowFactory factory) {
    factories_[name] = std::move(factory);
}

void DesktopSession::openRegistered(const std::string& name) {
    QPointer<QWidget>& window = registered_[name];
    if (!window) {
        const auto factory = factories_.find(name);
        if (factory == factories_.end()) {
            dialogs_.showMessage("This window is not part of this build of the program.");
            return;
        }
        window = factory->second(*this);
    }
    if (window)
        showWindow(window);
}

void DesktopSession::openTrialWindow() {
    if (!trial_)
        trial_ = new TrialEvaluationWindow(*this, trialCtx_);
    // Closing the window unloads it: the next opening takes the main window's diets again and starts
    // on the first tab, whichever tab it was closed on.
    if (!trial_->isVisible()) {
        SelectTrialTab(trialForm_, 0);
        LoadTrialWindow(trialCtx_, DefaultTrialMatrixPath(main_->state));
    }
    trial_->pullForm();
    showWindow(trial_);
}

void DesktopSession::openEnzymeWindow() {
    openRegistered("FrmEnzyme1");
}

void DesktopSession::openImportWindow() {
    openRegistered("frmCloud");
}

void DesktopSession::openAboutWindow() {
    if (!about_) {
        about_ = new AboutDialog(main_->form, astart_.get());
        connect(about_, &QDialog::finished, this, [this] { refreshAll(); });
    }
    showWindow(about_);
}

void DesktopSession::openHistoryWindow() {
    if (!history_)
        history_ = new HistoryWindow(main_->form.GridSave);
    // A window that is still open keeps the copy it took when it was loaded.
    if (!history_->isVisible())
        history_->load();
    showWindow(history_);
}

void DesktopSession::endProgram() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    ending_ = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != astart_.get())
            w->close();
    QApplication::quit();
}

}  // namespace ruvezuv::ui
