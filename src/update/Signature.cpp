/*
 * Supplies the public key for checking releases and verifies detached Ed25519 signatures with
 * libsodium. Lengths are compared before any bytes are handed over, because the library takes bare
 * pointers for the key and the signature.
 */
#include "update/Signature.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <sodium.h>

#include <algorithm>

namespace veltrane::update {
namespace {

bool isAsciiHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

PublicKey builtInPublicKey()
{
    return {0xf1, 0x58, 0x98, 0x76, 0x3b, 0xc1, 0x21, 0xa8, 0xf3, 0x3b, 0x10,
            0xe2, 0x41, 0x7d, 0x1c, 0x21, 0xaf, 0x58, 0x35, 0x62, 0x55, 0xae,
            0x3e, 0xd4, 0xa8, 0x9b, 0x5c, 0x50, 0x95, 0x55, 0x01, 0xee};
}

PublicKey releasePublicKey()
{
#ifdef VELTRANE_UPDATE_KEY_FROM_ENVIRONMENT
    const QString hex = qEnvironmentVariable("VELTRANE_UPDATE_PUBLIC_KEY");
    // An unset or malformed variable falls back to the built-in key.
    return publicKeyFromHex(hex).value_or(builtInPublicKey());
#else
    return builtInPublicKey();
#endif
}

std::optional<PublicKey> publicKeyFromHex(QStringView hex)
{
    PublicKey key{};
    if (hex.size() != 2 * static_cast<qsizetype>(key.size()))
        return std::nullopt;
    // Each character is tested before the conversion, because `fromHex` skips what it cannot read:
    // the result would come out short and leave zero bytes at the end of the key.
    for (const QChar c : hex) {
        if (!isAsciiHexDigit(c.unicode()))
            return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    std::copy(bytes.cbegin(), bytes.cend(), key.begin());
    return key;
}

bool verifyDetached(QByteArrayView content, QByteArrayView signature, const PublicKey& key)
{
    static_assert(PublicKey().size() == crypto_sign_PUBLICKEYBYTES);
    // The verification reads a fixed 64 signature bytes, so a shorter array would be read past its
    // end.
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(content.data()),
                                       static_cast<unsigned long long>(content.size()),
                                       key.data()) == 0;
}

} // namespace veltrane::update
