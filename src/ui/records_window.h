#pragma once
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "records/record_fit.h"
#include "records/records_command.h"

class QChart;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ruvezuv::ui {

class DesktopSession;

// Run > "Calibrate to Records...": the farm's flock records against the Location's curve. The user
// adds record files, fits the Location to them, reads every weighing's residual and the error summary
// beside those of the Location as it stands, sees the records as points over the fitted curves, and
// saves the fit into the Location on screen.
class RecordsWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecordsWindow(DesktopSession& session, QWidget* parent = nullptr);

    // A record file added as "Add Records..." would; false, with the reason shown, when it is refused.
    bool addRecordFile(const std::string& path);
    void fit();
    void saveFit();

    QPushButton* addRecordsButton = nullptr;
    QPushButton* removeRecordButton = nullptr;
    QPushButton* fitButton = nullptr;
    QPushButton* saveFitButton = nullptr;
    QListWidget* recordList = nullptr;
    QTableWidget* residualTable = nullptr;
    QLabel* summaryLine = nullptr;
    QChart* recordChart() const { return chart_; }

private:
    void chooseRecords();
    void removeRecord();
    void showFit(const RecordFit& fit, const RecordErrors& asItStands);
    void drawChart(const RecordFit& fit);
    void clearFit();

    DesktopSession& session_;
    std::vector<RecordFile> files_;
    std::optional<PreparedRecords> prepared_;
    std::optional<RecordFit> fit_;
    QChart* chart_ = nullptr;
};

void registerRecordsWindow(DesktopSession& session);

}  // namespace ruvezuv::ui
