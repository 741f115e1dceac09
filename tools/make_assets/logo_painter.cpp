#include "asset_makers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Drawn in a 1024-unit square, then scaled to the requested side.
constexpr qreal kCanvas = 1024.0;
constexpr QPointF kCentre(512.0, 512.0);

QPointF polar(qreal radius, qreal angle)
{
    return kCentre + QPointF(radius * qCos(angle), radius * qSin(angle));
}

QPainterPath gearPath(int teeth, qreal rootRadius, qreal tipRadius, qreal holeRadius)
{
    const qreal period = 2.0 * M_PI / teeth;
    QPainterPath outline;
    for (int i = 0; i < teeth; ++i) {
        const qreal mid = i * period - M_PI / 2.0;
        const QPointF points[] = {
            polar(rootRadius, mid - 0.30 * period), polar(tipRadius, mid - 0.17 * period),
            polar(tipRadius, mid + 0.17 * period), polar(rootRadius, mid + 0.30 * period),
        };
        if (i == 0)
            outline.moveTo(points[0]);
        else
            outline.lineTo(points[0]);
        for (int p = 1; p < 4; ++p)
            outline.lineTo(points[p]);
        // Arc along the root circle to the next tooth.
        const qreal from = qRadiansToDegrees(mid + 0.30 * period);
        const qreal sweep = qRadiansToDegrees(0.40 * period);
        outline.arcTo(QRectF(kCentre.x() - rootRadius, kCentre.y() - rootRadius,
                             2 * rootRadius, 2 * rootRadius),
                      -from, -sweep);
    }
    outline.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(kCentre, holeRadius, holeRadius);
    return outline.subtracted(hole);
}

// A wrench lying along the x axis, centred on the origin, head to the right.
QPainterPath wrenchPath()
{
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-250, -38, 440, 76), 38, 38);
    QPainterPath head;
    head.addEllipse(QPointF(215, 0), 92, 92);
    QPainterPath jaw;
    jaw.addRect(QRectF(215, -34, 120, 68));
    QPainterPath tail;
    tail.addEllipse(QPointF(-250, 0), 62, 62);
    QPainterPath tailHole;
    tailHole.addEllipse(QPointF(-250, 0), 28, 28);
    return handle.united(head).united(tail).subtracted(jaw).subtracted(tailHole);
}

} // namespace

QImage paintLogo(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0x0B, 0x25, 0x45));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / kCanvas, side / kCanvas);

    QRadialGradient disc(kCentre, 512, QPointF(400, 380));
    disc.setColorAt(0.0, QColor(0x64, 0xB5, 0xF6));
    disc.setColorAt(0.55, QColor(0x1E, 0x88, 0xE5));
    disc.setColorAt(1.0, QColor(0x0D, 0x47, 0xA1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(kCentre, 512, 512);

    // Thin light ring that reads as the logo's rim once it is cropped round.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 14));
    painter.drawEllipse(kCentre, 470, 470);

    // Soft shadow under the gear, then the gear itself.
    const QPainterPath gear = gearPath(10, 300, 372, 190);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPath(gear.translated(10, 14));
    QLinearGradient steel(0, 150, 0, 880);
    steel.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    steel.setColorAt(1.0, QColor(0xD6, 0xE4, 0xF0));
    painter.setBrush(steel);
    painter.drawPath(gear);

    // Wrench across the gear's hole, outlined in the disc's dark blue so it
    // stays apart from the gear where the two overlap.
    painter.save();
    painter.translate(kCentre);
    painter.rotate(-45);
    const QPainterPath wrench = wrenchPath();
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawPath(wrench.translated(8, 12));
    QLinearGradient amber(0, -90, 0, 90);
    amber.setColorAt(0.0, QColor(0xFF, 0xCA, 0x28));
    amber.setColorAt(1.0, QColor(0xFF, 0x8F, 0x00));
    painter.setPen(QPen(QColor(0x0D, 0x47, 0xA1), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(amber);
    painter.drawPath(wrench);
    painter.restore();

    painter.end();
    return image;
}
