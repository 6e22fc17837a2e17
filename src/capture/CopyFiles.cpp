/*
 * Cleans a list of file names by joining, trimming and splitting it again, then hands the result
 * to the clipboard.
 */
#include "capture/CopyFiles.h"

#include "platform/Clipboard.h"

#include <QString>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace veltrane::capture {
namespace {

bool isEdgeCharacter(QChar c)
{
    return c.unicode() <= u' ';
}

} // namespace

QStringList fileListNames(const QStringList& list)
{
    QString joined;
    for (const QString& entry : list) {
        joined.append(entry);
        joined.append(u"\r\n"_s);
    }
    // Line breaks inside an entry become separators too, so " a" and "b\r\nc " give the three
    // names a, b and c.
    joined.replace(u"\r\n"_s, QString(QChar(u'\0')));
    QStringView names(joined);
    // Trimming works on the joined text, so blanks around the inner names survive.
    while (!names.isEmpty() && isEdgeCharacter(names.front()))
        names = names.sliced(1);
    while (!names.isEmpty() && isEdgeCharacter(names.back()))
        names.chop(1);
    QStringList result;
    for (const QStringView name : names.split(QChar(u'\0'))) {
        if (!name.isEmpty())
            result.append(name.toString());
    }
    return result;
}

void copyFilesToClipboard(platform::Clipboard& clipboard, const QStringList& list, bool cut)
{
    clipboard.setFileList(fileListNames(list), cut);
}

} // namespace veltrane::capture
