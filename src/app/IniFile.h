#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace veltrane::app {

// The largest ini file readIniFile loads; anything bigger counts as unreadable.
inline constexpr qint64 IniFileMaxBytes = 1024 * 1024;

// An ini file held in memory: `[section]` lines followed by `key=value` lines, in UTF-8.
//
// Values are kept verbatim (no escapes, quotes or lists), only blanks and tabs around section
// names, keys and values are dropped. Sections and keys keep the order in which they were first
// read or set, and are looked up ASCII case-insensitively while keeping their first spelling.
// Comments (`;` or `#`) and lines that fit no rule are skipped when reading and not written back.
class IniDocument {
public:
    // Never fails: bytes that are not UTF-8 become U+FFFD, lines that make no sense are skipped
    // and the first of two equal keys in a section wins. Accepts LF and CR LF line ends.
    static IniDocument parse(QByteArrayView utf8);
    // The document in UTF-8 with CR LF line ends and an empty line between sections.
    QByteArray serialize() const;

    std::optional<QString> value(QStringView section, QStringView key) const;
    // Adds the section and the key when they are new. Names and the value are trimmed as parsed
    // ones are. A line break (CR or LF) in the section, the key or the value is refused: false,
    // and the document stays as it was, so no value can add lines of its own to the file. What
    // else a file cannot hold is lost on the next read: a key that is empty, holds `=` or starts
    // with `;`, `#` or `[`.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // The value when it is a whole decimal number that fits in an int, else `fallback`.
    int intValue(QStringView section, QStringView key, int fallback) const;
    bool setIntValue(const QString& section, const QString& key, int value);

    QStringList sections() const;
    // Empty when the section does not exist.
    QStringList keys(QStringView section) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        // Folded key -> index in `entries`.
        QHash<QString, qsizetype> index;
    };

    const Section* findSection(QStringView name) const;
    // The index of the section, added at the end when it is new.
    qsizetype sectionIndex(QStringView name);
    static void insert(Section& section, QStringView key, QStringView value);

    QList<Section> m_sections;
    // Folded section name -> index in `m_sections`.
    QHash<QString, qsizetype> m_index;
};

// Reads and parses the file; nothing when it is missing, unreadable or larger than
// IniFileMaxBytes.
std::optional<IniDocument> readIniFile(const QString& path);
// Writes the document atomically with owner-only permissions, see writeStateFile.
bool writeIniFile(const QString& path, const IniDocument& doc);

// `text` as a decimal int: an optional `+` or `-` and one or more ASCII digits, nothing else, and
// within the range of a 32-bit int.
std::optional<int> parseDecimalInt(QStringView text);

} // namespace veltrane::app
