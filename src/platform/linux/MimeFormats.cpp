#include "platform/linux/MimeFormats.h"

#include "platform/ClipboardEncoding.h"
#include "platform/FormatRegistry.h"

#include <QDir>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend::mime {

bool isContentType(const QString& name)
{
    return name.contains(u'/') && !name.startsWith(u"application/x-qt-"_s);
}

bool isPlainText(const QString& name)
{
    return name == u"text/plain"_s || name.startsWith(u"text/plain;"_s);
}

QList<QUrl> parseUriList(const QByteArray& block)
{
    QList<QUrl> urls;
    for (const QByteArray& rawLine : block.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            urls.append(QUrl::fromEncoded(line));
    }
    return urls;
}

QStringList localFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        // "file:" alone names no file, and "file:name" one relative to wherever the reader runs:
        // only an absolute path says which file the other program meant.
        const QString file = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!QDir::isAbsolutePath(file))
            return {};
        // "file:////" names "//" and "file:///a//b/" "/a//b/": the clean form names the same file
        // and survives being written back as a URL, where a leading "//" would become a host.
        files.append(QDir::cleanPath(file));
    }
    return files;
}

QMimeData* mimeDataFor(const QList<ClipboardFormat>& formats, const FormatRegistry& registry)
{
    auto* data = new QMimeData;
    bool hasUnicodeText = false;
    for (const ClipboardFormat& f : formats)
        hasUnicodeText = hasUnicodeText || f.id == format::UnicodeText;
    for (const ClipboardFormat& f : formats) {
        switch (f.id) {
        case format::UnicodeText:
            data->setText(decodeUnicodeText(f.bytes));
            break;
        case format::Text8:
            if (!hasUnicodeText)
                data->setText(QString::fromUtf8(f.bytes.left(f.bytes.indexOf('\0'))));
            break;
        case format::FileList: {
            QList<QUrl> urls;
            for (const QString& path : decodeFileList(f.bytes))
                urls.append(QUrl::fromLocalFile(path));
            data->setUrls(urls);
            break;
        }
        default:
            // A registered type given after the file list keeps its own bytes.
            if (const auto name = registry.nameOf(f.id))
                data->setData(*name, f.bytes);
        }
    }
    return data;
}

QMimeData* mimeDataForFiles(const QStringList& paths, bool cut)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QByteArray marker = cut ? "cut" : "copy";
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
        marker += '\n' + urls.last().toEncoded();
    }
    data->setUrls(urls);
    data->setData(GnomeCopiedFiles, marker);
    if (cut)
        data->setData(KdeCutSelection, "1");
    return data;
}

} // namespace veltrane::platform::linux_backend::mime
