#pragma once

#include "update/Signature.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace veltrane::update::testing {

// Processes events until `done` holds. The limit only keeps a broken download from hanging the
// run; nothing is measured.
bool waitFor(const std::function<bool()>& done);

void put(const QString& path, const QByteArray& bytes);
// Empty when the file cannot be read.
QByteArray read(const QString& path);

// A key pair made for one test.
struct KeyPair {
    KeyPair();
    QByteArray sign(const QByteArray& content) const;

    PublicKey publicKey{};
    std::array<unsigned char, 64> secretKey{};
};

} // namespace veltrane::update::testing
