#include "platform/ClipboardEncoding.h"
#include "platform/linux/MimeFormats.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace veltrane::platform;
namespace mime = veltrane::platform::linux_backend::mime;

namespace {

// A URL list as file managers (and Qt) write it for local files.
QByteArray uriListOf(const QStringList& files)
{
    QByteArray block;
    for (const QString& file : files)
        block += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    return block;
}

// Another program's "text/uri-list": the files it names are absolute paths, one for each URL or
// none at all, and writing them back as a URL list gives the same files.
void checkUriList(const QByteArray& block)
{
    const QList<QUrl> urls = mime::parseUriList(block);
    const QStringList files = mime::localFiles(urls);
    if (!files.isEmpty() && files.size() != urls.size())
        std::abort();
    for (const QString& file : files) {
        if (!file.startsWith(u'/') || file.contains(QChar(0)))
            std::abort();
    }
    if (mime::localFiles(mime::parseUriList(uriListOf(files))) != files)
        std::abort();
}

// A stored file list or text, as read back from a snapshot file: no name is empty or holds a
// zero unit, and writing what was read and reading it again changes nothing.
void checkStoredForms(QByteArrayView bytes)
{
    const QStringList paths = decodeFileList(bytes);
    for (const QString& path : paths) {
        if (path.isEmpty() || path.contains(QChar(0)))
            std::abort();
    }
    if (decodeFileList(encodeFileList(paths)) != paths)
        std::abort();

    const QString text = decodeUnicodeText(bytes);
    if (text.contains(QChar(0)) || text.size() > bytes.size() / 2 ||
        decodeUnicodeText(encodeUnicodeText(text)) != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    checkUriList(input.toByteArray());
    checkStoredForms(input);
    return 0;
}
