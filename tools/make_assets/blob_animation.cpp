/*
 * Builds a Lottie document in memory as nested Qt JSON values and returns it as indented text.
 * Small helpers wrap plain numbers as constant or keyframed properties, others turn those into
 * shapes, fills and transforms, and shapeLayer() joins one shape, one colour and three motions
 * into a layer. blobAnimationJson() stacks four such layers and adds the canvas size and timing.
 * The helpers keep no state, so the order of calls matters only where layers are appended.
 */
#include "asset_makers.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace {

constexpr int kSize = 300;
constexpr int kFrameRate = 30;
// Frames, not seconds: 150 frames at 30 per second give the five seconds.
constexpr int kLastFrame = 150; // five seconds, then the loop starts again

// Wraps a constant in the form Lottie expects of a property; "a" set to 0 marks it as not
// animated, while animated() sets 1 and puts a keyframe list in "k".
QJsonObject fixed(const QJsonValue &value)
{
    return QJsonObject{{"a", 0}, {"k", value}};
}

QJsonArray vec(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// Keyframed property. The last value must equal the first for a seamless
// loop. Every keyframe but the last carries its own end value ("e") as well as
// the next keyframe's start, so older and newer readers agree.
QJsonObject animated(const QList<QJsonArray> &values)
{
    // Two values are the minimum because the frame times below divide by the number of steps,
    // which is one less than the number of values.
    Q_ASSERT(values.size() >= 2);
    Q_ASSERT(values.first() == values.last());
    // The two handles shape the curve between keyframes: leaving along (0.55, 0) and arriving
    // along (0.45, 1) makes each move start and stop gently.
    const QJsonObject easeIn{{"x", vec({0.45})}, {"y", vec({1.0})}};
    const QJsonObject easeOut{{"x", vec({0.55})}, {"y", vec({0.0})}};
    QJsonArray frames;
    const int steps = int(values.size()) - 1;
    for (int i = 0; i <= steps; ++i) {
        // Keyframes are spread evenly with integer division: four values make three steps, so they
        // fall on frames 0, 50, 100 and 150.
        QJsonObject frame{{"t", i * kLastFrame / steps}, {"s", values[i]}};
        if (i < steps) {
            frame.insert("e", values[i + 1]);
            frame.insert("i", easeIn);
            frame.insert("o", easeOut);
        }
        frames.append(frame);
    }
    return QJsonObject{{"a", 1}, {"k", frames}};
}

QJsonArray colour(QRgb rgb)
{
    // Lottie channels run from 0 to 1, so 0xFFFFCC80 becomes 1.0, 0.8 and about 0.502. The alpha
    // byte of rgb is ignored; opacity is passed to fill() instead.
    return vec({qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0, 1.0});
}

QJsonObject fill(QRgb rgb, double opacityPercent)
{
    return QJsonObject{{"ty", "fl"}, {"nm", "fill"}, {"c", fixed(colour(rgb))},
                       {"o", fixed(opacityPercent)}, {"r", 1}};
}

QJsonObject groupTransform()
{
    // An identity transform: no shift, no turn, 100 percent scale and opacity. Movement belongs to
    // the layer's transform, so the group must add nothing of its own.
    return QJsonObject{{"ty", "tr"}, {"nm", "transform"}, {"p", fixed(vec({0, 0}))},
                       {"a", fixed(vec({0, 0}))}, {"s", fixed(vec({100, 100}))},
                       {"r", fixed(0)}, {"o", fixed(100)}, {"sk", fixed(0)},
                       {"sa", fixed(0)}};
}

QJsonObject ellipse(double width, double height)
{
    return QJsonObject{{"ty", "el"}, {"nm", "ellipse"}, {"d", 1},
                       {"p", fixed(vec({0, 0}))}, {"s", fixed(vec({width, height}))}};
}

// A lumpy closed outline: four vertices with tangents of unequal length.
QJsonObject blobPath()
{
    // The three arrays match by index, and tangents are offsets from their vertex. The first curve
    // leaves (0, -82) towards (56, -82) and reaches (92, -6) by way of (92, -64). In and out
    // tangents of a vertex point in opposite directions, which keeps the outline free of corners.
    const QJsonArray vertices{vec({0, -82}), vec({92, -6}), vec({8, 74}), vec({-86, 10})};
    const QJsonArray inTangents{vec({-52, 0}), vec({0, -58}), vec({50, 0}), vec({0, 46})};
    const QJsonArray outTangents{vec({56, 0}), vec({0, 44}), vec({-48, 0}), vec({0, -52})};
    const QJsonObject shape{{"i", inTangents}, {"o", outTangents}, {"v", vertices}, {"c", true}};
    return QJsonObject{{"ty", "sh"}, {"nm", "outline"}, {"ks", fixed(shape)}};
}

QJsonObject shapeLayer(int index, const QString &name, const QJsonObject &shape, QRgb rgb,
                       double opacity, const QJsonObject &position, const QJsonObject &scale,
                       const QJsonObject &rotation)
{
    // Order matters in the group: the fill paints the shape listed before it, and the transform
    // closes the list.
    const QJsonObject group{{"ty", "gr"}, {"nm", name},
                            {"it", QJsonArray{shape, fill(rgb, opacity), groupTransform()}}};
    // The anchor stays at the origin, around which the shapes are drawn, so a blob turns and
    // scales about its own middle and position places that point on the canvas.
    const QJsonObject transform{{"o", fixed(100)}, {"r", rotation}, {"p", position},
                                {"a", fixed(vec({0, 0, 0}))}, {"s", scale}};
    return QJsonObject{{"ddd", 0}, {"ind", index}, {"ty", 4}, {"nm", name}, {"sr", 1},
                       {"ks", transform}, {"ao", 0}, {"shapes", QJsonArray{group}},
                       {"ip", 0}, {"op", kLastFrame}, {"st", 0}, {"bm", 0}};
}

} // namespace

QByteArray blobAnimationJson()
{
    // Layers are listed top first.
    QJsonArray layers;
    // Soft pastel colours, opaque: they sit behind the portrait and the
    // maker's name, which must stay readable over them. Every blob stays
    // inside the 300 x 300 canvas at its largest.
    layers.append(shapeLayer(
        1, "blob-orange", ellipse(130, 104), 0xFFFFCC80, 100,
        animated({vec({206, 214, 0}), vec({222, 196, 0}), vec({194, 224, 0}), vec({206, 214, 0})}),
        animated({vec({100, 100, 100}), vec({112, 94, 100}), vec({94, 108, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({40}), vec({-20}), vec({0})})));
    layers.append(shapeLayer(
        2, "blob-pink", blobPath(), 0xFFF8BBD0, 100,
        animated({vec({112, 110, 0}), vec({124, 100, 0}), vec({104, 120, 0}), vec({112, 110, 0})}),
        animated({vec({88, 88, 100}), vec({92, 90, 100}), vec({86, 92, 100}), vec({88, 88, 100})}),
        animated({vec({0}), vec({120}), vec({240}), vec({360})})));
    // Scale is in percent per axis: at frame 50 this ellipse is 193.2 wide and 183.6 high, from
    // 210 by 170.
    layers.append(shapeLayer(
        3, "blob-blue", ellipse(210, 170), 0xFFBBDEFB, 100,
        animated({vec({150, 150, 0}), vec({160, 140, 0}), vec({140, 158, 0}), vec({150, 150, 0})}),
        animated({vec({100, 100, 100}), vec({92, 108, 100}), vec({108, 94, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({-30}), vec({25}), vec({0})})));
    // Last in the list, so it is drawn beneath the other three.
    layers.append(shapeLayer(
        4, "blob-violet", ellipse(104, 128), 0xFFD1C4E9, 100,
        animated({vec({214, 92, 0}), vec({200, 108, 0}), vec({226, 102, 0}), vec({214, 92, 0})}),
        animated({vec({100, 100, 100}), vec({90, 108, 100}), vec({108, 94, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({-60}), vec({-120}), vec({0})})));

    const QJsonObject root{{"v", "5.7.4"}, {"fr", kFrameRate}, {"ip", 0}, {"op", kLastFrame},
                           {"w", kSize}, {"h", kSize}, {"nm", "blob"}, {"ddd", 0},
                           {"assets", QJsonArray{}}, {"layers", layers}, {"markers", QJsonArray{}}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
