// Offers the soak contents on the clipboard one after another, as fast as the clipboard manager
// takes them.
//
//   veltrane_clipboard_cycler FOLDER FIRST COUNT
//
// Contents FIRST to FIRST + COUNT - 1 (see harness/SoakContent.h; FOLDER holds the files the
// lists name) are offered in turn. The next one follows as soon as another program has read
// every format of the current one, or for an image, which a manager keeps nothing of, has asked
// which formats there are; when nobody does within a while, it follows anyway. Each content ends
// with a line on standard output: "read N" or "missed N". The last content stays on offer until
// the program is ended.

#include "harness/SoakContent.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using veltrane::e2e::SoakKind;

namespace {

// How long a content waits for a reader before the next one follows.
constexpr int ReaderWaitMs = 3000;

// Clipboard data that tells who asks for what: the list of formats (an empty type) or the bytes
// of one.
class WatchedData : public QMimeData {
public:
    std::function<void(const QString&)> onRequest;

    QStringList formats() const override
    {
        if (onRequest)
            onRequest(QString());
        return QMimeData::formats();
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override
    {
        if (onRequest)
            onRequest(type);
        return QMimeData::retrieveData(type, preferred);
    }
};

QByteArray pngImage(int index)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(static_cast<QRgb>(index) * 2654435761U));
    image.setPixel(index % 64, index % 48, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The content as a file manager, a terminal or an image viewer would offer it.
WatchedData* contentData(int index, const QString& folder)
{
    auto* data = new WatchedData;
    switch (veltrane::e2e::soakKind(index)) {
    case SoakKind::Text:
    case SoakKind::LargeText:
        data->setText(veltrane::e2e::soakText(index));
        break;
    case SoakKind::FileList: {
        const QStringList paths = veltrane::e2e::soakFiles(index, folder);
        QByteArrayList urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path).toEncoded());
        data->setData(u"text/uri-list"_s, urls.join("\r\n") + "\r\n");
        data->setData(u"x-special/gnome-copied-files"_s, "copy\n" + urls.join('\n'));
        data->setText(paths.join(u'\n'));
        break;
    }
    case SoakKind::Image:
        data->setData(u"image/png"_s, pngImage(index));
        break;
    }
    return data;
}

// A type without its parameters: a reader may ask for text as "text/plain;charset=utf-8".
QString baseType(const QString& type)
{
    return type.section(u';', 0, 0).trimmed();
}

class Cycler : public QObject {
public:
    Cycler(QString folder, int first, int count)
        : m_folder(std::move(folder)), m_next(first), m_end(first + count)
    {
        m_wait.setSingleShot(true);
        m_wait.setInterval(ReaderWaitMs);
        connect(&m_wait, &QTimer::timeout, this, [this] { finish("missed"); });
    }

    void offerNext()
    {
        const int index = m_next++;
        WatchedData* data = contentData(index, m_folder);
        m_current = index;
        m_listed = false;
        m_awaited.clear();
        if (veltrane::e2e::soakKind(index) != SoakKind::Image) {
            for (const QString& type : data->formats())
                m_awaited.insert(baseType(type));
        }
        data->onRequest = [this, index](const QString& type) { noteRequest(index, type); };
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        m_wait.start();
    }

private:
    void noteRequest(int index, const QString& type)
    {
        if (index != m_current || m_finished == index)
            return;
        if (type.isEmpty())
            m_listed = true;
        else
            m_awaited.remove(baseType(type));
        if (m_listed && m_awaited.isEmpty()) {
            m_finished = index;
            m_wait.stop();
            // Not from inside the request: the data must outlive it.
            QTimer::singleShot(0, this, [this] { finish("read"); });
        }
    }

    void finish(const char* how)
    {
        std::printf("%s %d\n", how, m_current);
        std::fflush(stdout);
        m_finished = m_current;
        if (m_next < m_end)
            offerNext();
    }

    QString m_folder;
    int m_next;
    int m_end;
    int m_current = -1;
    int m_finished = -1;
    bool m_listed = false;
    QSet<QString> m_awaited;
    QTimer m_wait;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    bool firstOk = false;
    bool countOk = false;
    const int first = arguments.value(1).toInt(&firstOk);
    const int count = arguments.value(2).toInt(&countOk);
    if (arguments.size() != 3 || !firstOk || !countOk || first < 0 || count < 1) {
        std::fputs("usage: veltrane_clipboard_cycler FOLDER FIRST COUNT\n", stderr);
        return 2;
    }
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    Cycler cycler(arguments.at(0), first, count);
    QTimer::singleShot(0, &cycler, &Cycler::offerNext);
    return QGuiApplication::exec();
}
