// Writes the program icon, drawn by the program itself, as PNG files in the desktop's standard
// sizes: make_icons FOLDER writes FOLDER/SIZExSIZE/apps/tavrion.png for each size.
#include "ui/ProgramArt.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Kullanım: make_icons KLASÖR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = dir + QStringLiteral("/tavrion.png");
        if (!QDir().mkpath(dir) || !ProgramIconPixmap(size).save(file, "PNG")) {
            std::fprintf(stderr, "Simge yazılamadı: %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
