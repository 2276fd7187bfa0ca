#include "DrawnIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rilo::ui {
namespace {

void drawCut(QPainter& p) {
    // Two blades crossing above two finger rings.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 1.5), QPointF(10.5, 10));
    p.drawLine(QPointF(11.5, 1.5), QPointF(5.5, 10));
    p.setPen(QPen(QColor(0xB0, 0x20, 0x20), 1.6));
    p.drawEllipse(QPointF(4.5, 12.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 12.5), 2.2, 2.2);
}

void drawPaste(QPainter& p) {
    // A clipboard with a sheet on it.
    p.setPen(QPen(QColor(0x6B, 0x4A, 0x20), 1));
    p.setBrush(QColor(0xC8, 0x96, 0x50));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.5, 1.5);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 4.5, 7, 9));
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(QColor(0xA0, 0xA0, 0xA0));
    p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (const qreal y : {7.0, 9.0, 11.0})
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

} // namespace

QIcon drawnIcon(DrawnIcon icon) {
    QIcon result;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        if (icon == DrawnIcon::Cut)
            drawCut(painter);
        else
            drawPaste(painter);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

QIcon themeOrDrawn(const char* themeName, DrawnIcon fallback) {
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return drawnIcon(fallback);
}

} // namespace rilo::ui
