// Renders the application icon from its one SVG into the PNG sizes of the freedesktop icon theme,
// so the installed pictures are always the picture the tray shows.
//
//   veltrane_render_icon SVG FOLDER SIZE...
//
// Writes FOLDER/<SIZE>x<SIZE>/apps/veltrane.png for each SIZE, on a transparent background. It
// ends with code 1 when the SVG cannot be read or a PNG cannot be written.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: veltrane_render_icon SVG FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read the picture %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();

        const QString sizeName = QString::number(side) + u'x' + QString::number(side);
        const QString appsFolder = folder.filePath(sizeName + QStringLiteral("/apps"));
        const QString path = appsFolder + QStringLiteral("/veltrane.png");
        if (!QDir().mkpath(appsFolder) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
