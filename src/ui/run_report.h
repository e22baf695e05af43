#pragma once
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace ruvezuv::ui {

class DesktopSession;

// The report of a Location's last run: the Location, units and breeds, flock figures, the diet table
// in the Location's units, the results with what limited growth, the run history and the growth chart.
QString ReportHtml(DesktopSession& session);

// A4, or Letter where the system's locale uses it.
QPageSize DefaultReportPageSize();

// Written to a temporary name and renamed into place; false with the reason.
bool WriteReportPdf(DesktopSession& session, const QString& path, const QPageSize& pageSize, QString* error);
void PrintReport(DesktopSession& session, QPrinter& printer);

}  // namespace ruvezuv::ui
