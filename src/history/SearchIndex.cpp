#include "history/SearchIndex.h"

namespace veltrane::history {

namespace {

// The shortest run the trigram index can look up.
constexpr qsizetype ShortestRun = 3;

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
    qsizetype runStart = 0;
    qsizetype runCharacters = 0;
    const auto endRun = [&](qsizetype end) {
        if (runCharacters >= ShortestRun) {
            if (!query.isEmpty()) {
                query += " AND ";
            }
            QByteArray run = utf8.mid(runStart, end - runStart);
            query += '"' + run.replace('"', "\"\"") + '"';
        }
        runStart = end + 1;
        runCharacters = 0;
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (isWildcard(utf8[i])) {
            endRun(i);
        } else if (startsCharacter(utf8[i])) {
            ++runCharacters;
        }
    }
    endRun(utf8.size());
    if (query.isEmpty()) {
        return std::nullopt;
    }
    return query;
}

} // namespace veltrane::history
