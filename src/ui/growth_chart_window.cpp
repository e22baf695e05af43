#include "ui/growth_chart_window.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/desktop_session.h"

namespace ruvezuv::ui {

namespace {

struct Curve {
    const std::vector<double>* values;
    QString name;
    QColor colour;
};

QChart* makeChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QLineSeries* makeSeries(const std::vector<double>& days, const std::vector<double>& values,
                        const QString& name, QColor colour, bool faint) {
    auto* series = new QLineSeries;
    series->setName(name);
    for (std::size_t i = 0; i < values.size() && i < days.size(); ++i)
        series->append(days[i], values[i]);
    QPen pen(colour);
    pen.setWidthF(faint ? 1.5 : 2.5);
    if (faint) {
        colour.setAlpha(90);
        pen.setColor(colour);
        pen.setStyle(Qt::DashLine);
    }
    series->setPen(pen);
    return series;
}

// Fills a chart with the curves of the current run and, faintly, of the previous one.
void fillChart(QChart* chart, const GrowthRunSeries& current, const GrowthRunSeries& previous,
               const std::vector<Curve>& currentCurves, const std::vector<Curve>& previousCurves,
               const QString& yTitle) {
    chart->removeAllSeries();
    // A removed axis is the caller's again.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QValueAxis;
    x->setTitleText(QObject::tr("Age, days"));
    x->setLabelFormat("%d");
    auto* y = new QValueAxis;
    y->setTitleText(yTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double maxX = 7;
    double maxY = 0;
    const auto add = [&](const GrowthRunSeries& run, const std::vector<Curve>& curves, bool faint) {
        for (const Curve& c : curves) {
            if (c.values->empty())
                continue;
            QLineSeries* s = makeSeries(run.days, *c.values, c.name, c.colour, faint);
            chart->addSeries(s);
            // The caption names the faint run; the legend lists the current one.
            if (faint && !chart->legend()->markers(s).isEmpty())
                chart->legend()->markers(s).front()->setVisible(false);
            s->attachAxis(x);
            s->attachAxis(y);
            maxX = std::max(maxX, run.days[c.values->size() - 1]);
            maxY = std::max(maxY, *std::max_element(c.values->begin(), c.values->end()));
        }
    };
    add(previous, previousCurves, true);
    add(current, currentCurves, false);
    x->setRange(0, std::ceil(maxX / 7.0) * 7.0);
    x->setTickCount(static_cast<int>(std::ceil(maxX / 7.0)) + 1);
    y->setRange(0, maxY > 0 ? maxY * 1.05 : 1.0);
    y->applyNiceNumbers();
}

const QColor kMale(0x15, 0x65, 0xc0);
const QColor kFemale(0xc2, 0x18, 0x5b);
const QColor kFlock(0x2e, 0x7d, 0x32);
const QColor kBreast(0xef, 0x6c, 0x00);
const QColor kLeg(0x6a, 0x1b, 0x9a);

}  // namespace

GrowthChartWindow::GrowthChartWindow(DesktopSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("GrowthChart");
    setWindowTitle(tr("Growth chart"));
    weight_ = makeChart(tr("Live weight"));
    intake_ = makeChart(tr("Daily feed intake"));
    meat_ = makeChart(tr("Breast and leg meat"));

    charts_ = new QWidget(this);
    auto* grid = new QGridLayout(charts_);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* weightView = new QChartView(weight_, charts_);
    auto* intakeView = new QChartView(intake_, charts_);
    auto* meatView = new QChartView(meat_, charts_);
    for (QChartView* v : {weightView, intakeView, meatView}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setMinimumSize(420, 300);
    }
    grid->addWidget(weightView, 0, 0, 2, 1);
    grid->addWidget(intakeView, 0, 1);
    grid->addWidget(meatView, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    caption_ = new QLabel(this);
    caption_->setWordWrap(true);
    CommandSavePng = new QPushButton(tr("Save as PNG..."), this);
    CommandSavePng->setObjectName("CommandSavePng");
    connect(CommandSavePng, &QPushButton::clicked, this, &GrowthChartWindow::saveClicked);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption_, 1);
    bottom->addWidget(CommandSavePng);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(charts_, 1);
    layout->addLayout(bottom);
    resize(1100, 700);
}

void GrowthChartWindow::showRuns(const GrowthRunSeries& current, const GrowthRunSeries& previous) {
    const QString now = QString::fromStdString(current.title);
    const QString before = tr("previous");
    fillChart(weight_, current, previous,
              {{&current.maleWeight, tr("Males"), kMale},
               {&current.femaleWeight, tr("Females"), kFemale},
               {&current.flockWeight, tr("Flock"), kFlock}},
              {{&previous.maleWeight, tr("Males, %1").arg(before), kMale},
               {&previous.femaleWeight, tr("Females, %1").arg(before), kFemale},
               {&previous.flockWeight, tr("Flock, %1").arg(before), kFlock}},
              tr("kg per bird"));
    fillChart(intake_, current, previous,
              {{&current.maleIntake, tr("Males"), kMale},
               {&current.femaleIntake, tr("Females"), kFemale},
               {&current.flockIntake, tr("Flock"), kFlock}},
              {{&previous.maleIntake, tr("Males, %1").arg(before), kMale},
               {&previous.femaleIntake, tr("Females, %1").arg(before), kFemale},
               {&previous.flockIntake, tr("Flock, %1").arg(before), kFlock}},
              tr("g per bird and day"));
    fillChart(meat_, current, previous,
              {{&current.breastMeat, tr("Breast meat"), kBreast}, {&current.legMeat, tr("Leg meat"), kLeg}},
              {{&previous.breastMeat, tr("Breast, %1").arg(before), kBreast},
               {&previous.legMeat, tr("Leg, %1").arg(before), kLeg}},
              tr("kg per bird"));
    if (current.empty()) {
        caption_->setText(tr("No run yet: press \"Calculate with Diets in Grid\" on the main window."));
    } else if (previous.empty()) {
        caption_->setText(tr("Run: %1.").arg(now));
    } else {
        caption_->setText(tr("Run: %1 (solid); the run before it, %2, dashed.")
                              .arg(now, QString::fromStdString(previous.title)));
    }
    CommandSavePng->setEnabled(!current.empty());
}

QPixmap GrowthChartWindow::renderPicture() {
    return charts_->grab();
}

bool GrowthChartWindow::savePng(const QString& path) {
    return renderPicture().save(path, "PNG");
}

void GrowthChartWindow::saveClicked() {
    const MainWindowState& st = session_.main().state;
    FileDialogRequest request{"Save Growth Chart", "PNG Picture | *.png",
                              session_.main().form.Location.text + " Growth.png", st.DataFolder};
    const std::optional<FileChoice> choice = session_.dialogs().saveFile(request);
    if (!choice)
        return;
    if (!savePng(QString::fromStdString(choice->path)))
        session_.dialogs().showMessage("The picture could not be written to " + choice->path);
}

}  // namespace ruvezuv::ui
