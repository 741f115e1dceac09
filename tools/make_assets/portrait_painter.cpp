/*
 * Paints the portrait with filled paths and a few pen strokes on a transparent square, back to
 * front: jacket, shirt, neck, ears, face, hair, then features. Later shapes hide the edges of
 * earlier ones, so the drawing order is part of the picture.
 */
#include "asset_makers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
constexpr qreal kCanvas = 512.0;
}

QImage paintPortrait(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates below are in a 512-unit square; a side of 256 halves them, pen widths included.
    painter.scale(side / kCanvas, side / kCanvas);
    painter.setPen(Qt::NoPen);

    // Shoulders and jacket.
    QPainterPath body;
    // The outline mirrors about x = 256: each left x and its right partner add up to 512, as 36
    // and 476 do.
    body.moveTo(36, 512);
    body.lineTo(40, 458);
    body.cubicTo(48, 392, 110, 356, 196, 342);
    body.lineTo(316, 342);
    body.cubicTo(402, 356, 464, 392, 472, 458);
    body.lineTo(476, 512);
    body.closeSubpath();
    QLinearGradient jacket(0, 340, 0, 512);
    jacket.setColorAt(0.0, QColor(0x26, 0x46, 0x6D));
    jacket.setColorAt(1.0, QColor(0x16, 0x2A, 0x45));
    painter.setBrush(jacket);
    painter.drawPath(body);

    // Shirt collar in a V.
    QPainterPath shirt;
    shirt.moveTo(204, 342);
    shirt.lineTo(256, 446);
    shirt.lineTo(308, 342);
    shirt.closeSubpath();
    painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
    painter.drawPath(shirt);

    // Neck, with a shade under the chin.
    const QColor skin(0xF1, 0xC2, 0x7D);
    const QColor skinShade(0xD9, 0xA0, 0x66);
    QPainterPath neck;
    // The top edge at y = 270 lies above the chin at 312, so the face painted later covers it.
    neck.moveTo(218, 270);
    neck.lineTo(294, 270);
    neck.lineTo(300, 352);
    neck.quadTo(256, 392, 212, 352);
    neck.closeSubpath();
    painter.setBrush(skinShade);
    painter.drawPath(neck);

    // Ears, then the face.
    painter.setBrush(skinShade);
    // Drawn before the face, which hides their inner parts.
    painter.drawEllipse(QPointF(160, 214), 20, 30);
    painter.drawEllipse(QPointF(352, 214), 20, 30);
    // The centre sits up and left of the face's middle to suggest light from there; the chin,
    // about 128 units away, gets almost the full skin tone.
    QRadialGradient face(QPointF(236, 186), 130);
    face.setColorAt(0.0, QColor(0xFA, 0xD6, 0xA0));
    face.setColorAt(1.0, skin);
    painter.setBrush(face);
    QPainterPath head;
    head.moveTo(164, 180);
    head.cubicTo(164, 104, 210, 86, 256, 86);
    head.cubicTo(302, 86, 348, 104, 348, 180);
    head.cubicTo(348, 262, 306, 312, 256, 312);
    head.cubicTo(206, 312, 164, 262, 164, 180);
    painter.drawPath(head);

    // Hair: a cap over the top of the head with a side parting.
    QPainterPath hair;
    hair.moveTo(158, 200);
    hair.cubicTo(140, 110, 196, 60, 262, 62);
    hair.cubicTo(330, 64, 376, 110, 354, 200);
    // From here the path runs back along the fringe, leaving the forehead bare.
    hair.cubicTo(346, 160, 330, 138, 300, 130);
    hair.cubicTo(262, 150, 206, 146, 182, 132);
    hair.cubicTo(168, 150, 162, 172, 158, 200);
    painter.setBrush(QColor(0x4E, 0x34, 0x2E));
    painter.drawPath(hair);

    // Eyebrows, eyes and a light smile.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x4E, 0x34, 0x2E), 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(204, 178), QPointF(236, 174));
    painter.drawLine(QPointF(276, 174), QPointF(308, 178));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2B, 0x1B, 0x17));
    painter.drawEllipse(QPointF(222, 204), 8, 9);
    painter.drawEllipse(QPointF(290, 204), 8, 9);
    // Without this the open smile path would be filled as well as stroked.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xA0, 0x52, 0x3C), 6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath smile;
    smile.moveTo(226, 262);
    // The curve reaches only halfway to its control point, so the smile is lowest at y = 272.
    smile.quadTo(256, 282, 286, 262);
    painter.drawPath(smile);
    painter.setPen(QPen(skinShade, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(256, 214), QPointF(250, 240));

    painter.end();
    return image;
}
