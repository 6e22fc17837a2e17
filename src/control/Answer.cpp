#include "control/Answer.h"

#include <algorithm>

namespace veltrane::control {

QByteArray BytesBody::read(qsizetype maxBytes)
{
    const qsizetype length = std::min(maxBytes, m_bytes.size() - m_sent);
    const QByteArray piece = m_bytes.sliced(m_sent, length);
    m_sent += length;
    // What has gone out is not kept.
    if (m_sent == m_bytes.size()) {
        m_bytes.clear();
        m_sent = 0;
    }
    return piece;
}

Answer output(QByteArray bytes)
{
    if (bytes.isEmpty())
        return {};
    return {ExitCode::Done, {}, std::make_unique<BytesBody>(std::move(bytes))};
}

Answer failure(ExitCode code, const QString& message)
{
    return {code, message, {}};
}

} // namespace veltrane::control
