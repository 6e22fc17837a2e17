#include "history/SearchIndex.h"

#include <QList>
#include <QSet>

namespace veltrane::history {

namespace {

// The length of the index's terms, and so the shortest run it can look up.
constexpr qsizetype TrigramLength = 3;

bool isWildcard(char byte)
{
    return byte == '%' || byte == '_';
}

// UTF-8 continuation bytes belong to the character before them. The wildcards are ASCII, so
// they never occur inside a character.
bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

std::optional<QByteArray> trigramQuery(QStringView term)
{
    // LIKE sees the UTF-8 form of the term, so the runs are cut from that same form.
    const QByteArray utf8 = term.toUtf8();
    if (utf8.contains('\0')) {
        return std::nullopt;
    }
    QByteArray query;
    QSet<QByteArray> asked;
    const auto add = [&](const QByteArray& trigram) {
        if (asked.contains(trigram)) {
            return;
        }
        asked.insert(trigram);
        if (!query.isEmpty()) {
            query += " AND ";
        }
        query += '"' + QByteArray(trigram).replace('"', "\"\"") + '"';
    };
    // The byte offsets at which the characters of the current run start.
    QList<qsizetype> starts;
    const auto endRun = [&](qsizetype end) {
        starts.append(end);
        for (qsizetype first = 0; first + TrigramLength < starts.size(); ++first) {
            add(utf8.sliced(starts[first], starts[first + TrigramLength] - starts[first]));
        }
        starts.clear();
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (isWildcard(utf8[i])) {
            endRun(i);
        } else if (startsCharacter(utf8[i])) {
            starts.append(i);
        }
    }
    endRun(utf8.size());
    if (query.isEmpty()) {
        return std::nullopt;
    }
    return query;
}

} // namespace veltrane::history
