// Takes the clipboard with several formats at once, as a word processor or a browser does, and
// keeps it until it is ended.
//
//   veltrane_clipboard_owner [--exit-after MS] TYPE=FILE...
//
// Each TYPE is offered with the bytes of FILE. With --exit-after the program quits on its own
// after MS milliseconds, handing its clipboard to a clipboard manager if one runs. It prints
// "ready" once it owns the clipboard.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    int exitAfterMs = -1;
    if (arguments.size() >= 2 && arguments.first() == u"--exit-after"_s) {
        exitAfterMs = arguments.at(1).toInt();
        arguments = arguments.mid(2);
    }
    auto* data = new QMimeData;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        QFile file(argument.mid(equals + 1));
        if (equals <= 0 || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(argument));
            return 2;
        }
        data->setData(argument.left(equals), file.readAll());
    }
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    if (exitAfterMs >= 0)
        QTimer::singleShot(exitAfterMs, &app, &QCoreApplication::quit);
    std::puts("ready");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
