/*
 * Command-line entry point that paints the logo and the portrait, builds the animation and writes
 * the three into the folder given as the only argument. It stops at the first failure with a
 * message on stderr, leaving files already written in place. The exit code is 2 for wrong usage, 1
 * for a failed folder or file, and 0 on success.
 */
#include "asset_makers.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // No text is drawn, so no windowing system is needed.
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: make_assets OUTPUT_DIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() also creates missing parent folders.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        err << "make_assets: cannot create " << out.path() << "\n";
        return 1;
    }

    const QString logoPath = out.filePath(QStringLiteral("logo2_1024.jpg"));
    if (!paintLogo(1024).save(logoPath, "JPG", 92)) {
        err << "make_assets: cannot write " << logoPath << "\n";
        return 1;
    }
    const QString portraitPath = out.filePath(QStringLiteral("Lunod-portrait-petit-Alpha.png"));
    if (!paintPortrait(512).save(portraitPath, "PNG")) {
        err << "make_assets: cannot write " << portraitPath << "\n";
        return 1;
    }
    QFile animation(out.filePath(QStringLiteral("blob_lottie.json")));
    if (!animation.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || animation.write(blobAnimationJson()) < 0) {
        err << "make_assets: cannot write " << animation.fileName() << "\n";
        return 1;
    }
    return 0;
}
