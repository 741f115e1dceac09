// Makes the desktop icon of the package from the splash logo: a square PNG
// of the requested size, as the icon theme expects.
//   make_icon <logo image> <out.png> <size>
#include <QCoreApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: make_icon <logo image> <out.png> <size>\n", stderr);
        return 2;
    }
    const int size = args[3].toInt();
    QImage logo(args[1]);
    if (logo.isNull() || size <= 0) {
        std::fprintf(stderr, "make_icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const int side = qMin(logo.width(), logo.height());
    const QImage square = logo.copy((logo.width() - side) / 2, (logo.height() - side) / 2, side, side);
    if (!square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(args[2], "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
