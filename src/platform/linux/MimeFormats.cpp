#include "platform/linux/MimeFormats.h"

#include "platform/ClipboardEncoding.h"
#include "platform/FormatRegistry.h"

#include <QMimeData>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend::mime {
namespace {

// Programs that copy files on Linux also offer the same list as text, one URL or path a line.
// That text is no content of its own: the entry is the file list alone.
bool textRendersFileList(const QString& text, const QStringList& files)
{
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (lines.size() != files.size())
        return false;
    QStringList urls;
    QStringList decodedUrls;
    for (const QString& file : files) {
        const QUrl url = QUrl::fromLocalFile(file);
        urls.append(url.toString(QUrl::FullyEncoded));
        decodedUrls.append(url.toString());
    }
    return lines == files || lines == urls || lines == decodedUrls;
}

QString collapseSlashes(const QString& path)
{
    QString collapsed;
    collapsed.reserve(path.size());
    for (const QChar c : path) {
        if (c != u'/' || !collapsed.endsWith(u'/'))
            collapsed.append(c);
    }
    return collapsed;
}

} // namespace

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
        // only a path from the root says which file the other program meant. (Qt would also call
        // ":name" absolute, as one of its resources.) No file name holds a zero byte.
        const QString file = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!file.startsWith(u'/') || file.contains(QChar(0)))
            return {};
        // "file:////" names "//" and "file:///a//b/" "/a//b/": with each run of slashes made one
        // the path names the same file and survives being written back as a URL, where a leading
        // "//" would become a host. "." and ".." are the file system's to resolve, not ours.
        files.append(collapseSlashes(file));
    }
    return files;
}

QList<ClipboardFormat> numberedFormats(QList<MimeFormat> formats, FormatRegistry& registry,
                                       int newNames)
{
    QList<ClipboardFormat> numbered;
    const MimeFormat* text = nullptr;
    QStringList files;
    for (MimeFormat& format : formats) {
        if (isPlainText(format.name)) {
            if (!text) {
                text = &format;
                numbered.append({format::UnicodeText, encodeUnicodeTextFromUtf8(format.bytes)});
            }
            continue;
        }
        if (format.name == UriList && files.isEmpty()) {
            files = localFiles(parseUriList(format.bytes));
            if (!files.isEmpty())
                numbered.append({format::FileList, encodeFileList(files)});
        }
        std::optional<FormatId> id = registry.find(format.name);
        if (!id && newNames > 0) {
            --newNames;
            id = registry.idFor(format.name);
        }
        if (id)
            numbered.append({*id, std::move(format.bytes)});
    }
    registry.saveNewNames();
    if (text && !files.isEmpty() && textRendersFileList(QString::fromUtf8(text->bytes), files)) {
        numbered.removeIf([](const ClipboardFormat& f) { return f.id == format::UnicodeText; });
    }
    return numbered;
}

QList<MimeFormat> formatsOf(const QMimeData& data)
{
    QList<MimeFormat> formats;
    for (const QString& type : data.formats()) {
        if (isContentType(type))
            formats.append({type, data.data(type)});
    }
    return formats;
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
