/*
 * Converts the options file between its text and a list of ints in which a value's position is its
 * only identity. Reading may yield fewer values than a full file, and the caller sees that from
 * the list's length; writing takes a fixed-size array, so it produces every line.
 */
#include "app/OptionsFile.h"

#include "app/IniFile.h"
#include "app/StateFile.h"

namespace veltrane::app {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

} // namespace

QList<int> parseOptionsLines(QByteArrayView bytes)
{
    QList<int> values;
    qsizetype start = 0;
    while (values.size() < OptionsLineCount && start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // Bytes outside ASCII become non-digits, which parseDecimalInt rejects.
        const std::optional<int> value = parseDecimalInt(QString::fromLatin1(trimBlanks(line)));
        if (!value) {
            break;
        }
        values.append(*value);
        // After a last line without a line feed this lies past the end, which ends the loop.
        start = end + 1;
    }
    return values;
}

QByteArray formatOptionsLines(const OptionsLines& values)
{
    QByteArray out;
    for (const int value : values) {
        out += QByteArray::number(value) + "\r\n";
    }
    return out;
}

Language languageFromOptionsLines(const QList<int>& lines, Language current)
{
    // A first line of 1 gives Russian, and 7 gives English.
    return lines.isEmpty() ? current : languageFromStored(lines.first());
}

std::optional<QList<int>> readOptionsFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readStateFile(path, OptionsFileMaxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return parseOptionsLines(*bytes);
}

bool writeOptionsFile(const QString& path, const OptionsLines& values)
{
    return writeStateFile(path, formatOptionsLines(values));
}

} // namespace veltrane::app
