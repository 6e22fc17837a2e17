/*
 * Turns a release manifest into checked values and compares program bytes with them. The signature
 * is verified over the raw text before any of it is parsed; then the lines become named fields,
 * the required ones are validated, and product and size are held to this program's limits. The
 * first broken rule gives an empty result, never a partly filled manifest.
 */
#include "update/ReleaseManifest.h"

#include <QHash>

#include <sodium.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltrane::update {
namespace {

constexpr qsizetype Sha256Size = crypto_hash_sha256_BYTES;

bool isPrintableAscii(char c)
{
    return c >= 0x20 && c < 0x7f;
}

bool isName(QByteArrayView name)
{
    // `all_of` is true for an empty range, so emptiness needs its own test.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexDigits(QByteArrayView text)
{
    // An empty text passes here; the length check in `parseManifest` rules it out.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// The fields by name; nothing when a line is not `name=value` or a name comes twice.
std::optional<QHash<QByteArray, QByteArray>> fieldsOf(QByteArrayView text)
{
    // With the last LF cut off, "a=1\nb=2\n" splits into two lines. An empty line has no '=' and
    // is refused below.
    if (!text.endsWith('\n'))
        return std::nullopt;
    QHash<QByteArray, QByteArray> fields;
    const QList<QByteArray> lines = text.chopped(1).toByteArray().split('\n');
    for (const QByteArray& line : lines) {
        if (!std::all_of(line.begin(), line.end(), isPrintableAscii))
            return std::nullopt;
        // Only the first '=' separates, so "a=b=c" gives the name "a" and the value "b=c".
        const qsizetype equals = line.indexOf('=');
        const QByteArray name = line.left(equals);
        if (equals < 0 || !isName(name) || fields.contains(name))
            return std::nullopt;
        fields.insert(name, line.sliced(equals + 1));
    }
    return fields;
}

} // namespace

bool ReleaseManifest::describes(QByteArrayView program) const
{
    // A wrong length is refused without hashing.
    return program.size() == size && sha256 == update::sha256(program);
}

std::optional<ReleaseManifest> parseManifest(QByteArrayView text)
{
    const std::optional<QHash<QByteArray, QByteArray>> fields = fieldsOf(text);
    if (!fields)
        return std::nullopt;
    // An absent field reads as an empty array, which the checks below refuse for product, size and
    // hash.
    const QByteArray product = fields->value("product");
    const std::optional<VersionNumber> version =
        VersionNumber::parse(QString::fromLatin1(fields->value("version")));
    const QByteArray size = fields->value("size");
    const QByteArray hash = fields->value("sha256");
    // Eighteen digits always fit into 64 bits.
    if (product.isEmpty() || !version || !isDigits(size) || size.size() > 18 ||
        hash.size() != 2 * Sha256Size || !isHexDigits(hash))
        return std::nullopt;
    // `fromHex` skips characters that are no hex digits; without the digit check, 64 characters
    // could give fewer than 32 bytes.
    return ReleaseManifest{QString::fromLatin1(product), *version, size.toLongLong(),
                           QByteArray::fromHex(hash)};
}

std::optional<ReleaseManifest> readSignedManifest(QByteArrayView text, QByteArrayView signature,
                                                  const PublicKey& key)
{
    if (!verifyDetached(text, signature, key))
        return std::nullopt;
    std::optional<ReleaseManifest> manifest = parseManifest(text);
    if (!manifest || manifest->product != QStringView(ProductName) || manifest->size < 1 ||
        manifest->size > ProgramSizeLimit)
        return std::nullopt;
    return manifest;
}

QByteArray sha256(QByteArrayView bytes)
{
    QByteArray hash(Sha256Size, '\0');
    // `sodium_init` returns 1 when it has already run, so only a negative result is a failure. The
    // empty array returned then matches no parsed hash.
    if (sodium_init() < 0)
        return {};
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(hash.data()),
                       reinterpret_cast<const unsigned char*>(bytes.data()),
                       static_cast<unsigned long long>(bytes.size()));
    return hash;
}

} // namespace veltrane::update
