#pragma once

#include "update/Signature.h"
#include "update/VersionNumber.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace veltrane::update {

// The product a manifest must name.
inline constexpr char16_t ProductName[] = u"Veltrane";
// The largest program file a manifest may announce.
inline constexpr qint64 ProgramSizeLimit = 256 * 1024 * 1024;

// What a release says about itself, signed by its publisher. The update server publishes it
// beside the program file as "/veltrane_new.manifest", with its detached Ed25519 signature as
// "/veltrane_new.manifest.sig". It is ASCII text, one `name=value` line per field, each line
// ended by LF:
//
//   product=Veltrane
//   version=1.9
//   size=8123456
//   sha256=<the program file's SHA-256, 64 hex digits>
//
// Each of these four names appears exactly once; lines with other names are allowed and left
// out, so that later releases can say more. `size` is the program file's length in bytes.
struct ReleaseManifest {
    QString product;
    VersionNumber version;
    qint64 size = 0;
    // 32 bytes.
    QByteArray sha256;

    // Whether `program` is the program file this manifest describes.
    bool describes(QByteArrayView program) const;
};

// Nothing for a text that breaks any rule above.
std::optional<ReleaseManifest> parseManifest(QByteArrayView text);

// The manifest when `signature` is its publisher's signature under `key`, it names this product
// and announces a program file of 1 byte to `ProgramSizeLimit`; nothing otherwise. Whether its
// version may be installed is the caller's question.
std::optional<ReleaseManifest> readSignedManifest(QByteArrayView text, QByteArrayView signature,
                                                  const PublicKey& key);

QByteArray sha256(QByteArrayView bytes);

} // namespace veltrane::update
