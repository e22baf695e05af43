#include "ui/program_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace ruvezuv::ui {

QPixmap programPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The tile.
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x4c, 0xaf, 0x50));
    tile.setColorAt(1, QColor(0x1b, 0x5e, 0x20));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The growth curve: slow start, steep middle, levelling off.
    QPainterPath curve;
    curve.moveTo(10, 52);
    curve.cubicTo(26, 52, 30, 14, 54, 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0xf5, 0x9d), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);

    // The chick.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    p.drawEllipse(QRectF(30, 36, 20, 16));  // body
    p.drawEllipse(QRectF(44, 29, 11, 11));  // head
    p.setBrush(QColor(0xff, 0x8f, 0x00));
    QPolygonF beak;
    beak << QPointF(54.5, 33) << QPointF(60, 35) << QPointF(54.5, 37);
    p.drawPolygon(beak);
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawEllipse(QRectF(47, 26, 5, 5));  // comb
    p.setBrush(QColor(0x21, 0x21, 0x21));
    p.drawEllipse(QRectF(50, 32, 2.2, 2.2));  // eye
    p.setPen(QPen(QColor(0xff, 0x8f, 0x00), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(37, 52), QPointF(36, 57));
    p.drawLine(QPointF(43, 52), QPointF(44, 57));
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(programPixmap(size));
    return icon;
}

}  // namespace ruvezuv::ui
