/*
 * Turns ini text into an ordered document and back, and reads or sets its values by section and
 * key. Entries live in lists that keep the file's order, and beside each list a hash maps the
 * folded name to a position, so lookups ignore ASCII case while serialize() writes the first
 * spelling. parse() and setValue() add through the same two helpers, sectionIndex() and insert(),
 * which keep list and hash in step. Positions stay valid because nothing is ever removed or
 * reordered.
 */
#include "app/IniFile.h"

#include "app/StateFile.h"

#include <limits>

namespace veltrane::app {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

bool holdsLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// The lookup form of a name: ASCII letters lowered, everything else kept, so that only ASCII
// case differences make two names equal.
QString fold(QStringView name)
{
    QString folded = name.toString();
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
        }
    }
    return folded;
}

} // namespace

std::optional<int> parseDecimalInt(QStringView text)
{
    bool negative = false;
    // One sign at most is taken off; in "+-5" the second sign then fails the digit test.
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Accumulated as a magnitude in 64 bits; the limit lets INT_MIN through.
    const qint64 limit = negative ? -qint64{std::numeric_limits<int>::min()}
                                  : qint64{std::numeric_limits<int>::max()};
    qint64 magnitude = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // Testing after each digit keeps the magnitude at or below 2147483648 before the next
        // multiplication, so 64 bits cannot overflow however long the text is. The value
        // 2147483648 itself passes only after a minus.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

IniDocument IniDocument::parse(QByteArrayView utf8)
{
    // A byte order mark, as some editors write, is not part of the first line.
    if (utf8.startsWith("\xEF\xBB\xBF")) {
        utf8 = utf8.sliced(3);
    }
    const QString text = QString::fromUtf8(utf8);

    IniDocument doc;
    // Index of the section the key lines belong to; none before the first section line.
    qsizetype current = -1;
    // The lines are views into `text`, which has to outlive the loop; insert() and sectionIndex()
    // copy what they keep.
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        line = trimBlanks(line);
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') {
            continue;
        }
        if (line.front() == u'[') {
            // The name ends at the last `]`; whatever follows it is ignored.
            const qsizetype close = line.lastIndexOf(u']');
            // "[a]b] x" names the section "a]b". A line without a closing bracket leaves the
            // current section in force.
            if (close > 0) {
                // A section name seen before gives its old index, so the keys of a repeated
                // section join the first one.
                current = doc.sectionIndex(trimBlanks(line.sliced(1, close - 1)));
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Key lines ahead of the first section have nowhere to go and are dropped, as are lines
        // without an equals sign.
        if (current < 0 || equals < 0) {
            continue;
        }
        // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
        const QStringView key = trimBlanks(line.first(equals));
        if (!key.isEmpty()) {
            insert(doc.m_sections[current], key, trimBlanks(line.sliced(equals + 1)));
        }
    }
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QByteArray out;
    for (const Section& section : m_sections) {
        if (!out.isEmpty()) {
            out += "\r\n";
        }
        out += '[' + section.name.toUtf8() + "]\r\n";
        for (const Entry& entry : section.entries) {
            out += entry.key.toUtf8() + '=' + entry.value.toUtf8() + "\r\n";
        }
    }
    return out;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const
{
    const Section* found = findSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    // The key is folded but not trimmed, so it has to come without surrounding blanks.
    const auto it = found->index.constFind(fold(key));
    if (it == found->index.cend()) {
        return std::nullopt;
    }
    return found->entries.at(*it).value;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    // Tested before sectionIndex() can add a section, so a refusal leaves no empty section behind.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) {
        return false;
    }
    // The reference holds because no section is added after this; an append to the list could move
    // its elements.
    Section& target = m_sections[sectionIndex(trimBlanks(section))];
    const QStringView trimmedKey = trimBlanks(key);
    const QStringView trimmedValue = trimBlanks(value);
    const auto it = target.index.constFind(fold(trimmedKey));
    if (it == target.index.cend()) {
        insert(target, trimmedKey, trimmedValue);
    } else {
        // An existing key keeps its place and first spelling; only the value changes. insert()
        // would ignore the new value.
        target.entries[*it].value = trimmedValue.toString();
    }
    return true;
}

int IniDocument::intValue(QStringView section, QStringView key, int fallback) const
{
    const std::optional<QString> text = value(section, key);
    if (!text) {
        return fallback;
    }
    // Text such as "12px" or "3000000000" gives the fallback, just as a missing key does.
    return parseDecimalInt(*text).value_or(fallback);
}

bool IniDocument::setIntValue(const QString& section, const QString& key, int value)
{
    return setValue(section, key, QString::number(value));
}

QStringList IniDocument::sections() const
{
    QStringList names;
    names.reserve(m_sections.size());
    for (const Section& section : m_sections) {
        names.append(section.name);
    }
    return names;
}

QStringList IniDocument::keys(QStringView section) const
{
    QStringList names;
    if (const Section* found = findSection(section)) {
        names.reserve(found->entries.size());
        for (const Entry& entry : found->entries) {
            names.append(entry.key);
        }
    }
    return names;
}

const IniDocument::Section* IniDocument::findSection(QStringView name) const
{
    const auto it = m_index.constFind(fold(name));
    // The pointer goes into m_sections, so it must not be kept across a call that adds a section.
    return it == m_index.cend() ? nullptr : &m_sections.at(*it);
}

qsizetype IniDocument::sectionIndex(QStringView name)
{
    const QString folded = fold(name);
    const auto it = m_index.constFind(folded);
    if (it != m_index.cend()) {
        return *it;
    }
    // The size before the append is the new section's index, so the hash entry goes in first.
    m_index.insert(folded, m_sections.size());
    m_sections.append(Section{name.toString(), {}, {}});
    return m_sections.size() - 1;
}

// Adds `key` unless the section already has it: the first occurrence wins.
void IniDocument::insert(Section& section, QStringView key, QStringView value)
{
    const QString folded = fold(key);
    if (section.index.contains(folded)) {
        return;
    }
    // The same order matters here: the size is taken as the index before the entry is appended.
    section.index.insert(folded, section.entries.size());
    section.entries.append(Entry{key.toString(), value.toString()});
}

std::optional<IniDocument> readIniFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readStateFile(path, IniFileMaxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return IniDocument::parse(*bytes);
}

bool writeIniFile(const QString& path, const IniDocument& doc)
{
    return writeStateFile(path, doc.serialize());
}

} // namespace veltrane::app
