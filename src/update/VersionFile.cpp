#include "update/VersionFile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace veltrane::update {
namespace {

// Only the first line matters; a longer file is not read on.
constexpr qint64 FirstLineLimit = 4096;

} // namespace

VersionCheck judgeVersionFile(const std::optional<QByteArray>& content)
{
    if (!content)
        return {};
    const qsizetype end = content->indexOf('\n');
    QByteArray line = end < 0 ? *content : content->left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    const QString version = QString::fromUtf8(line);
    // A server that answers with an error page in place of the file.
    if (version.isEmpty() || version == u"<html>"_s)
        return {};
    if (version == QStringView(ProgramVersion))
        return {VersionAnswer::Latest, {}};
    return {VersionAnswer::NewVersion, version};
}

VersionCheck takeVersionFile(const QString& path)
{
    QFile file(path);
    std::optional<QByteArray> content;
    if (file.open(QIODevice::ReadOnly))
        content = file.read(FirstLineLimit);
    file.close();
    QFile::remove(path);
    return judgeVersionFile(content);
}

} // namespace veltrane::update
