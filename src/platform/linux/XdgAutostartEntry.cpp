/*
 * Writes, reads and deletes the desktop entry that starts the program at log-on. On the way out a
 * path is first quoted as an Exec argument and then escaped as an entry value; reading undoes
 * these steps in reverse order. The path read back has three outcomes: no value when there is no
 * readable file, an empty string when the file names no usable program, and otherwise the program.
 */
#include "platform/linux/XdgAutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace veltrane::platform::linux_backend {
namespace {

constexpr qint64 MaxEntrySize = 64 * 1024;

// Desktop-entry values escape backslashes and control characters.
QString escapeValue(const QString& raw)
{
    QString out;
    for (QChar c : raw) {
        switch (c.unicode()) {
        case '\\':
            out += u"\\\\"_s;
            break;
        case '\n':
            out += u"\\n"_s;
            break;
        case '\t':
            out += u"\\t"_s;
            break;
        case '\r':
            out += u"\\r"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        // Any other escaped character loses its backslash, which also turns a doubled backslash
        // into one.
        default:
            out += value[i];
        }
    }
    return out;
}

bool isQuotedSpecial(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

QString execLineFor(const QString& program)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; a literal % is doubled.
    QString quoted = u"\""_s;
    for (QChar c : program) {
        if (isQuotedSpecial(c))
            quoted += u'\\';
        quoted += c == u'%' ? u"%%"_s : QString(c);
    }
    quoted += u'"';
    // The value layer doubles the backslashes just added: /a$b is quoted as "/a\$b" and stored as
    // "/a\\$b".
    return escapeValue(quoted);
}

std::optional<QString> programOfExecLine(const QString& exec)
{
    const QString line = unescapeValue(exec).trimmed();
    QString program;
    qsizetype i = 0;
    if (line.startsWith(u'"')) {
        for (i = 1; i < line.size() && line[i] != u'"'; ++i) {
            // A backslash before anything but the four special characters stays part of the path.
            if (line[i] == u'\\' && i + 1 < line.size() && isQuotedSpecial(line[i + 1]))
                ++i;
            program += line[i];
        }
        // No closing quote was found, so the value is malformed. When there is one, whatever
        // follows it, such as arguments, is ignored.
        if (i == line.size())
            return std::nullopt;
    } else {
        program = line.section(u' ', 0, 0);
    }
    // Undoes the doubling from execLineFor, so 50%% becomes 50% again.
    program.replace(u"%%"_s, u"%"_s);
    if (program.isEmpty())
        return std::nullopt;
    return program;
}

XdgAutostartEntry::XdgAutostartEntry(const QString& configFolder)
    : m_filePath(configFolder + u"/autostart/Veltrane.desktop"_s)
{}

std::optional<QString> XdgAutostartEntry::programPath() const
{
    QFile file(m_filePath);
    // The size limit keeps an oversized file from being read into memory whole.
    if (!QFileInfo(m_filePath).isFile() || file.size() > MaxEntrySize ||
        !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        // The first Exec line decides. A malformed value gives an empty string, not an absent one,
        // because the entry does exist.
        if (line.startsWith(u"Exec="_s))
            return programOfExecLine(line.mid(5)).value_or(QString());
    }
    // An entry without a program to run still exists; it names nothing.
    return QString();
}

bool XdgAutostartEntry::write(const QString& programPath)
{
    if (!QDir().mkpath(QFileInfo(m_filePath).path()))
        return false;
    const QString content = u"[Desktop Entry]\n"
                            u"Type=Application\n"
                            u"Name=Veltrane\n"
                            u"Comment=Clipboard history\n"
                            u"Exec="_s +
                            execLineFor(programPath) +
                            u"\n"
                            u"Terminal=false\n"
                            u"X-GNOME-Autostart-enabled=true\n"_s;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves an
    // earlier entry intact. A failed write makes commit return false, which is why the result of
    // write is not looked at.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content.toUtf8());
    return file.commit();
}

bool XdgAutostartEntry::remove()
{
    // An entry that is already gone counts as removed.
    return !QFileInfo::exists(m_filePath) || QFile::remove(m_filePath);
}

} // namespace veltrane::platform::linux_backend
