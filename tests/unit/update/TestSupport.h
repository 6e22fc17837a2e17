#pragma once

#include "../common/QtApplicationEnvironment.h"
#include "update/Signature.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace veltrane::update::testing {

using veltrane::test::waitFor;

void put(const QString& path, const QByteArray& bytes);
// Empty when the file cannot be read.
QByteArray read(const QString& path);
// The permission bits of the file at `path` itself (not of a link's target); 0 when missing.
unsigned fileMode(const QString& path);

// The manifest text of `program` as a publisher writes it.
QByteArray manifestFor(const QByteArray& program, const QByteArray& version,
                       const QByteArray& product = "Veltrane");

// What the update server publishes for one release.
struct SignedRelease {
    QByteArray program;
    QByteArray manifest;
    QByteArray signature;
};

// A key pair made for one test.
struct KeyPair {
    KeyPair();
    QByteArray sign(const QByteArray& content) const;
    SignedRelease release(const QByteArray& program, const QByteArray& version) const;

    PublicKey publicKey{};
    std::array<unsigned char, 64> secretKey{};
};

} // namespace veltrane::update::testing
