#pragma once
#include <QWidget>

#include "chart/growth_series.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace ruvezuv::ui {

class DesktopSession;

// "Growth chart": the daily curves of the last run (live weight of males, females and flock, daily
// feed intake, breast and leg meat, and the limiting nutrient by day), the run before it drawn faintly
// for comparison. Saved as PNG, SVG or PDF.
class GrowthChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit GrowthChartWindow(DesktopSession& session, QWidget* parent = nullptr);

    // The runs (weights in kg) drawn in the weight unit the main window shows.
    void showRuns(const GrowthRunSeries& current, const GrowthRunSeries& previous);
    // Draws the session's runs again when the main window's weight unit changed since they were drawn.
    void followWeightUnit();
    // The three charts as one picture.
    QPixmap renderPicture();
    bool savePng(const QString& path);
    // Vector drawings for print: SVG, and PDF on an A4 landscape page at 300 dots per inch.
    bool saveSvg(const QString& path);
    bool savePdf(const QString& path);
    // By the path's suffix: .svg, .pdf, else PNG.
    bool saveAs(const QString& path);
    // The charts laid out at `size` and drawn `scale` times finer (for the report).
    QImage renderImage(QSize size, qreal scale);

    QChart* weightChart() const { return weight_; }
    QChart* intakeChart() const { return intake_; }
    QChart* meatChart() const { return meat_; }
    QChart* limitingChart() const { return limiting_; }
    QLabel* limitingCaption() const { return limitingCaption_; }
    QPushButton* saveChartButton = nullptr;  // CommandSavePng

private:
    void saveClicked();
    void showRequirementLine(const GrowthRunSeries& run);

    DesktopSession& session_;
    int shownWeightUnit_ = -1;
    QChart* weight_ = nullptr;
    QChart* intake_ = nullptr;
    QChart* meat_ = nullptr;
    QChart* limiting_ = nullptr;
    QLabel* limitingCaption_ = nullptr;
    QWidget* charts_ = nullptr;
    QLabel* caption_ = nullptr;
};

}  // namespace ruvezuv::ui
