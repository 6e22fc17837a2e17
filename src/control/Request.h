#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace veltrane::control {

// One command for the running instance, as a command line gives it: `action show-window` is the
// command "action" with the argument "show-window".
struct Request {
    QString command;
    QStringList arguments;

    friend bool operator==(const Request&, const Request&) = default;
};

// The payload of a Request frame: every word in UTF-8, each followed by a zero byte. Nothing for
// a word that holds a zero character, which would read back as two words.
std::optional<QByteArray> encodeRequest(const Request& request);
// Nothing for a payload that is not such a list, is not UTF-8, or has no command.
std::optional<Request> decodeRequest(QByteArrayView payload);

} // namespace veltrane::control
