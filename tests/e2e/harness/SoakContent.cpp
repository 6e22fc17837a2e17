#include "SoakContent.h"

using namespace Qt::StringLiterals;

namespace veltrane::e2e {
namespace {

constexpr int FileCount = 40;
constexpr qsizetype MinLargeSize = 2 * 1024 * 1024;
constexpr qsizetype LargeSizeSpread = 3 * 1024 * 1024;

QString header(int index)
{
    return u"soak %1\n"_s.arg(index);
}

// A few megabytes of numbered lines, their total size depending on the index.
QString largeBody(int index)
{
    const qsizetype size = MinLargeSize + (qsizetype{index} * 7919) % LargeSizeSpread;
    QString body;
    body.reserve(size + 64);
    for (int line = 0; body.size() < size; ++line)
        body +=
            u"line %1 of content %2, with some filler to make it longer\n"_s.arg(line).arg(index);
    return body;
}

} // namespace

SoakKind soakKind(int index)
{
    if (index % 500 == 250)
        return SoakKind::LargeText;
    if (index % 10 == 3)
        return SoakKind::FileList;
    if (index % 10 == 7)
        return SoakKind::Image;
    return SoakKind::Text;
}

QString soakText(int index)
{
    if (soakKind(index) == SoakKind::LargeText)
        return header(index) + largeBody(index);
    // Short texts of one to five lines, Cyrillic and tabs among them.
    QString text = header(index);
    for (int line = 0; line <= index % 5; ++line)
        text += u"строка %1\tline %2\n"_s.arg(line).arg(
            (static_cast<unsigned>(index) * 2654435761U) % 1000003U);
    return text;
}

std::optional<int> soakTextIndex(const QString& text)
{
    static const QString prefix = u"soak "_s;
    if (!text.startsWith(prefix))
        return std::nullopt;
    const qsizetype end = text.indexOf(u'\n');
    bool isNumber = false;
    const int index = text.mid(prefix.size(), end - prefix.size()).toInt(&isNumber);
    if (!isNumber || index < 0)
        return std::nullopt;
    const SoakKind kind = soakKind(index);
    if ((kind != SoakKind::Text && kind != SoakKind::LargeText) || soakText(index) != text)
        return std::nullopt;
    return index;
}

QStringList soakFileNames()
{
    QStringList names;
    for (int n = 0; n < FileCount; ++n)
        names.append(u"soak file %1.txt"_s.arg(n));
    return names;
}

// Successive lists start at successive files, so neighbours in the run always differ.
QStringList soakFiles(int index, const QString& folder)
{
    const QStringList names = soakFileNames();
    QStringList paths;
    const int first = index / 10;
    for (int n = 0; n <= index % 3; ++n)
        paths.append(folder + u'/' + names.at((first + n) % FileCount));
    return paths;
}

bool isSoakFileList(const QStringList& paths, const QString& folder)
{
    // Lists repeat after FileCount * 10 * 3 contents; one round of them holds every list.
    for (int index = 3; index < FileCount * 30; index += 10) {
        if (soakFiles(index, folder) == paths)
            return true;
    }
    return false;
}

} // namespace veltrane::e2e
