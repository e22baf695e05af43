#include "ui/chart_look.h"

#include <QChart>
#include <QLegend>

namespace ruvezuv::ui {

QChart* makeChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

}  // namespace ruvezuv::ui
