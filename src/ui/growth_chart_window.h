#pragma once
#include <QWidget>

#include "ui/growth_chart_data.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace ruvezuv::ui {

class DesktopSession;

// "Growth chart": the daily curves of the last run (live weight of males, females and flock, daily
// feed intake, breast and leg meat), the run before it drawn faintly for comparison. Saved as PNG.
class GrowthChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit GrowthChartWindow(DesktopSession& session, QWidget* parent = nullptr);

    void showRuns(const GrowthRunSeries& current, const GrowthRunSeries& previous);
    // The three charts as one picture.
    QPixmap renderPicture();
    bool savePng(const QString& path);

    QChart* weightChart() const { return weight_; }
    QChart* intakeChart() const { return intake_; }
    QChart* meatChart() const { return meat_; }
    QPushButton* CommandSavePng = nullptr;

private:
    void saveClicked();

    DesktopSession& session_;
    QChart* weight_ = nullptr;
    QChart* intake_ = nullptr;
    QChart* meat_ = nullptr;
    QWidget* charts_ = nullptr;
    QLabel* caption_ = nullptr;
};

}  // namespace ruvezuv::ui
