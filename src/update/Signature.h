#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace veltrane::update {

// An Ed25519 public key.
using PublicKey = std::array<unsigned char, 32>;

// The key that releases of the program are signed with. Its private half is kept away from the
// source tree.
PublicKey builtInPublicKey();

// 64 hex digits; nothing for anything else.
std::optional<PublicKey> publicKeyFromHex(QStringView hex);

// Whether `signature` is a detached Ed25519 signature of `content` made with the private half of
// `key`.
bool verifyDetached(const QByteArray& content, const QByteArray& signature, const PublicKey& key);

// The same for the whole file at `path`; a file that cannot be read is not authentic.
bool verifyFile(const QString& path, const QByteArray& signature, const PublicKey& key);

} // namespace veltrane::update
