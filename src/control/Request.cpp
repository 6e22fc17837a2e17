/*
 * Packs a request into zero-terminated UTF-8 words, command first, and unpacks it again, giving
 * nothing for malformed input.
 */
#include "control/Request.h"

#include <QStringDecoder>

namespace veltrane::control {

std::optional<QByteArray> encodeRequest(const Request& request)
{
    QByteArray payload;
    for (const QString& word : QStringList{request.command} + request.arguments) {
        if (word.contains(QChar::Null))
            return std::nullopt;
        payload += word.toUtf8();
        payload += '\0';
    }
    return payload;
}

std::optional<Request> decodeRequest(QByteArrayView payload)
{
    // Also refuses an empty payload, so each indexOf below finds a zero byte and words.first() has
    // a word to return.
    if (!payload.endsWith('\0'))
        return std::nullopt;
    QStringList words;
    for (qsizetype start = 0; start < payload.size();) {
        const qsizetype end = payload.indexOf('\0', start);
        // Stateless makes a sequence cut off at the word's end an error instead of kept state.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        words.append(utf8(payload.sliced(start, end - start)));
        if (utf8.hasError())
            return std::nullopt;
        start = end + 1;
    }
    if (words.first().isEmpty())
        return std::nullopt;
    return Request{words.first(), words.mid(1)};
}

} // namespace veltrane::control
