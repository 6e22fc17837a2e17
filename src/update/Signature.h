#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <optional>

namespace veltrane::update {

// An Ed25519 public key.
using PublicKey = std::array<unsigned char, 32>;

// The key that releases of the program are signed with. Its private half is kept away from the
// source tree.
PublicKey builtInPublicKey();

// The key that releases are checked against: the built-in one. A build made with the tests also
// takes VELTRANE_UPDATE_PUBLIC_KEY from the environment (64 hex digits) in its place, so that the
// end-to-end tests can sign releases of their own; any other build has no such way in.
PublicKey releasePublicKey();

// 64 hex digits; nothing for anything else.
std::optional<PublicKey> publicKeyFromHex(QStringView hex);

// Whether `signature` is a detached Ed25519 signature of `content` made with the private half of
// `key`.
bool verifyDetached(QByteArrayView content, QByteArrayView signature, const PublicKey& key);

} // namespace veltrane::update
