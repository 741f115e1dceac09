#pragma once

#include <QByteArray>
#include <QImage>

// Square logo: a white gear and wrench on a blue disc; every part that matters
// stays inside the inscribed circle because the splash screen crops it round.
QImage paintLogo(int side);

// Head-and-shoulders portrait on a transparent background.
QImage paintPortrait(int side);

// A looping animation of soft coloured blobs in the Lottie JSON format,
// limited to what the Qt Lottie player draws: shape layers, groups, ellipses,
// bezier paths, fills, and keyframed position, scale and rotation.
QByteArray blobAnimationJson();
