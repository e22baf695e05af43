#pragma once
#include <QString>

class QChart;

namespace ruvezuv::ui {

// A chart as the program's windows draw them: titled, without animation, the legend below, narrow
// margins. The caller owns it (usually through its QChartView).
QChart* makeChart(const QString& title);

}  // namespace ruvezuv::ui
