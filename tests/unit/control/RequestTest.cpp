/*
 * Checks the byte form of a control request: the command and its arguments as UTF-8, with one zero
 * byte after each word. Encoding and decoding are run as a round trip, and each is also given
 * input it must refuse, answered with an empty optional.
 */
#include "control/Request.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::control;

TEST(Request, EncodedRequestsDecodeToTheSameWords)
{
    const Request requests[] = {
        {u"action"_s, {u"show-window"_s}},           {u"list"_s, {}},
        {u"search"_s, {u"two words\nand a line"_s}}, {u"search"_s, {u"привет ✓ 😀"_s}},
        {u"put"_s, {u""_s, u"3"_s, u""_s}},
    };
    for (const Request& request : requests) {
        const std::optional<QByteArray> payload = encodeRequest(request);
        ASSERT_TRUE(payload.has_value()) << request.command.toStdString();
        EXPECT_EQ(decodeRequest(*payload), request) << payload->toStdString();
    }
    // 6 letters, a zero, 11 letters and a zero make 19 bytes; the length is given because the text
    // would otherwise end at its first zero.
    EXPECT_EQ(encodeRequest({u"action"_s, {u"show-window"_s}}),
              QByteArray("action\0show-window\0", 19));
}

TEST(Request, AWordWithAZeroCharacterIsNotEncoded)
{
    // A zero inside a word would read back as its end, turning one argument into two.
    EXPECT_FALSE(encodeRequest({u"search"_s, {u"a"_s + QChar::Null + u"b"_s}}).has_value());
    EXPECT_FALSE(encodeRequest({u"act"_s + QChar::Null, {}}).has_value());
}

TEST(Request, MalformedPayloadsAreNotRequests)
{
    const QByteArray payloads[] = {
        QByteArray(),
        QByteArray("action"),                     // no zero after the word
        QByteArray("action\0show-window", 18),    // nor after the last one
        QByteArray("\0", 1),                      // no command
        QByteArray("\0show-window\0", 13),        // an empty command
        QByteArray("action\0\xff\xfe\0", 10),     // not UTF-8
        QByteArray("action\0\xed\xa0\x80\0", 11), // a surrogate half
        QByteArray("act\xc3\0", 5),               // a character cut short
    };
    for (const QByteArray& payload : payloads)
        EXPECT_FALSE(decodeRequest(payload).has_value()) << payload.toHex().toStdString();
}
