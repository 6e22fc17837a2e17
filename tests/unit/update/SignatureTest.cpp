/*
 * Checks detached signatures and the ways a public key is obtained: from hex text, from the
 * environment or built in. KeyPair supplies fresh keys, so a signature can be tried against its
 * own key and a foreign one.
 */
#include "update/Signature.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane::update;
using veltrane::update::testing::KeyPair;

namespace {

// 16 bytes, repeated to 1600, so index 700 below falls well inside.
const QByteArray Program = QByteArray("\x7f"
                                      "ELF new program",
                                      16)
                               .repeated(100);

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

TEST(Signature, OnlyTheSignedFileWithItsSignatureAndKeyPasses)
{
    const KeyPair keys;
    const KeyPair otherKeys;
    const QByteArray signature = keys.sign(Program);

    EXPECT_TRUE(verifyDetached(Program, signature, keys.publicKey));
    EXPECT_FALSE(verifyDetached(flipped(Program, 700), signature, keys.publicKey));
    EXPECT_FALSE(verifyDetached(Program + '\0', signature, keys.publicKey));
    EXPECT_FALSE(verifyDetached(Program, flipped(signature, 10), keys.publicKey));
    EXPECT_FALSE(verifyDetached(Program, otherKeys.sign(Program), keys.publicKey));
    EXPECT_FALSE(verifyDetached(Program, signature, otherKeys.publicKey));
    // The signature's length has to fit exactly: neither a cut one nor one with an extra zero byte
    // may pass.
    EXPECT_FALSE(verifyDetached(Program, signature.left(63), keys.publicKey));
    EXPECT_FALSE(verifyDetached(Program, signature + '\0', keys.publicKey));
    EXPECT_FALSE(verifyDetached(Program, QByteArray(), keys.publicKey));
}

TEST(Signature, PublicKeyFromHex)
{
    const KeyPair keys;
    const QByteArray raw(reinterpret_cast<const char*>(keys.publicKey.data()), 32);
    EXPECT_EQ(publicKeyFromHex(QString::fromLatin1(raw.toHex())), keys.publicKey);
    EXPECT_EQ(publicKeyFromHex(QString::fromLatin1(raw.toHex().toUpper())), keys.publicKey);

    const QString good = QString::fromLatin1(raw.toHex());
    // The first two wrong texts after the empty one have 63 and 65 digits. The last three have the
    // right 64 characters, so their final pair has to be refused: common number parsers would read
    // "+1" and " 1" as 1 and stop "0g" at 0.
    for (const QString& bad : {QString(), good.left(63), good + u'0', good.left(62) + u"+1"_s,
                               good.left(62) + u"0g"_s, good.left(62) + u" 1"_s})
        EXPECT_FALSE(publicKeyFromHex(bad)) << bad.toStdString();
}

TEST(Signature, ATestBuildTakesTheReleaseKeyFromTheEnvironment)
{
    const KeyPair keys;
    const QByteArray raw(reinterpret_cast<const char*>(keys.publicKey.data()), 32);
    // The variable is read anew on each call, as the changing results show. A value one digit
    // short falls back to the built-in key, as does no value. Unsetting it also keeps the override
    // from later tests in this process.
    qputenv("VELTRANE_UPDATE_PUBLIC_KEY", raw.toHex());
    EXPECT_EQ(releasePublicKey(), keys.publicKey);
    qputenv("VELTRANE_UPDATE_PUBLIC_KEY", raw.toHex().left(63));
    EXPECT_EQ(releasePublicKey(), builtInPublicKey());
    qunsetenv("VELTRANE_UPDATE_PUBLIC_KEY");
    EXPECT_EQ(releasePublicKey(), builtInPublicKey());
}

TEST(Signature, BuiltInKeyIsAValidKey)
{
    const PublicKey key = builtInPublicKey();
    EXPECT_NE(key, PublicKey{});
    // A signature made with another key never passes the built-in one.
    const KeyPair keys;
    EXPECT_FALSE(verifyDetached(Program, keys.sign(Program), key));
}

} // namespace
