#include "asset_makers.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace {

constexpr int kSize = 300;
constexpr int kFrameRate = 30;
constexpr int kLastFrame = 150; // five seconds, then the loop starts again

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
    Q_ASSERT(values.size() >= 2);
    Q_ASSERT(values.first() == values.last());
    const QJsonObject easeIn{{"x", vec({0.45})}, {"y", vec({1.0})}};
    const QJsonObject easeOut{{"x", vec({0.55})}, {"y", vec({0.0})}};
    QJsonArray frames;
    const int steps = int(values.size()) - 1;
    for (int i = 0; i <= steps; ++i) {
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
    return vec({qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0, 1.0});
}

QJsonObject fill(QRgb rgb, double opacityPercent)
{
    return QJsonObject{{"ty", "fl"}, {"nm", "fill"}, {"c", fixed(colour(rgb))},
                       {"o", fixed(opacityPercent)}, {"r", 1}};
}

QJsonObject groupTransform()
{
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
    const QJsonObject group{{"ty", "gr"}, {"nm", name},
                            {"it", QJsonArray{shape, fill(rgb, opacity), groupTransform()}}};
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
    layers.append(shapeLayer(
        1, "blob-orange", ellipse(150, 120), 0xFFFF8A00, 70,
        animated({vec({214, 228, 0}), vec({236, 196, 0}), vec({198, 238, 0}), vec({214, 228, 0})}),
        animated({vec({100, 100, 100}), vec({118, 92, 100}), vec({92, 112, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({40}), vec({-20}), vec({0})})));
    layers.append(shapeLayer(
        2, "blob-pink", blobPath(), 0xFFDA1B60, 62,
        animated({vec({96, 100, 0}), vec({118, 82, 0}), vec({84, 126, 0}), vec({96, 100, 0})}),
        animated({vec({100, 100, 100}), vec({112, 104, 100}), vec({96, 116, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({120}), vec({240}), vec({360})})));
    layers.append(shapeLayer(
        3, "blob-blue", ellipse(220, 180), 0xFF42A5F5, 55,
        animated({vec({150, 150, 0}), vec({166, 136, 0}), vec({136, 162, 0}), vec({150, 150, 0})}),
        animated({vec({100, 100, 100}), vec({90, 112, 100}), vec({114, 94, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({-30}), vec({25}), vec({0})})));
    layers.append(shapeLayer(
        4, "blob-violet", ellipse(120, 150), 0xFF7E57C2, 45,
        animated({vec({230, 80, 0}), vec({206, 104, 0}), vec({246, 96, 0}), vec({230, 80, 0})}),
        animated({vec({100, 100, 100}), vec({86, 110, 100}), vec({110, 92, 100}),
                  vec({100, 100, 100})}),
        animated({vec({0}), vec({-60}), vec({-120}), vec({0})})));

    const QJsonObject root{{"v", "5.7.4"}, {"fr", kFrameRate}, {"ip", 0}, {"op", kLastFrame},
                           {"w", kSize}, {"h", kSize}, {"nm", "blob"}, {"ddd", 0},
                           {"assets", QJsonArray{}}, {"layers", layers}, {"markers", QJsonArray{}}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
