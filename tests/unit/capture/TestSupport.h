#pragma once

#include "platform/Clipboard.h"
#include "platform/ClipboardEncoding.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

namespace veltrane::capture::test {

// A format of our own, as the X11 backend registers them for MIME types such as text/html.
inline constexpr platform::FormatId RichFormat = platform::format::FirstRegisteredFormat + 1;

inline platform::ClipboardFormat textFormat(const QString& text)
{
    return {platform::format::UnicodeText, platform::encodeUnicodeText(text)};
}

inline platform::ClipboardFormat fileListFormat(const QStringList& paths)
{
    return {platform::format::FileList, platform::encodeFileList(paths)};
}

inline platform::ClipboardFormat richFormat(const QByteArray& bytes)
{
    return {RichFormat, bytes};
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every name in the folder, hidden ones included, sorted.
inline QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// Counts the emissions of one signal while it lives.
class SignalCounter {
public:
    template <typename Sender, typename Signal>
    SignalCounter(const Sender* sender, Signal signal)
        : m_connection(QObject::connect(sender, signal, [this] { ++m_count; }))
    {}
    ~SignalCounter() { QObject::disconnect(m_connection); }
    SignalCounter(const SignalCounter&) = delete;
    SignalCounter& operator=(const SignalCounter&) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
    QMetaObject::Connection m_connection;
};

} // namespace veltrane::capture::test
