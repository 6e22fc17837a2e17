/*
 * Provides what the update tests build on: plain file access, manifests, and releases signed with
 * a throwaway libsodium key pair. A release is made from the inside out, since the manifest
 * carries the program's size and SHA-256 and the signature covers only the manifest bytes. The
 * application environment is registered at namespace scope, so it is in place before the tests
 * start.
 */
#include "TestSupport.h"

#include "../common/QtApplicationEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sodium.h>
#include <sys/stat.h>

namespace veltrane::update::testing {
namespace {

// Downloads run on the event loop.
[[maybe_unused]] auto* const qtApplication =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment);

} // namespace

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray manifestFor(const QByteArray& program, const QByteArray& version,
                       const QByteArray& product)
{
    return "product=" + product + "\nversion=" + version +
           "\nsize=" + QByteArray::number(program.size()) +
           "\nsha256=" + QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() +
           "\n";
}

unsigned fileMode(const QString& path)
{
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        return 0;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so a regular file with mode 0100600 gives 0600.
    return facts.st_mode & 07777;
}

KeyPair::KeyPair()
{
    static_assert(sizeof(secretKey) == crypto_sign_SECRETKEYBYTES);
    // sodium_init returns 1 when an earlier pair has already initialised the library, so only a
    // negative result is a failure.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey.data(), secretKey.data());
}

QByteArray KeyPair::sign(const QByteArray& content) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(content.constData()),
                         static_cast<unsigned long long>(content.size()), secretKey.data());
    return signature;
}

SignedRelease KeyPair::release(const QByteArray& program, const QByteArray& version) const
{
    const QByteArray manifest = manifestFor(program, version);
    return {program, manifest, sign(manifest)};
}

} // namespace veltrane::update::testing
