// The program benchmark's clipboard driver on an X11 display (the commands: DriverCommands.h).

#include "DriverCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltrane::bench {
namespace {

// Clipboard content that reports the first time another program asks for its bytes.
class WatchedText : public QMimeData {
public:
    WatchedText(const QByteArray& utf8, std::function<void()> onFirstRead)
        : m_onFirstRead(std::move(onFirstRead))
    {
        setData(u"text/plain;charset=utf-8"_s, utf8);
        setData(u"text/plain"_s, utf8);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (m_onFirstRead) {
            // Cleared first: the callback may already replace this entry.
            const std::function<void()> onFirstRead = std::exchange(m_onFirstRead, {});
            onFirstRead();
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    mutable std::function<void()> m_onFirstRead;
};

class X11Owner final : public ClipboardOwner {
public:
    void offer(const QByteArray& utf8, std::function<void()> onOwned,
               std::function<void()> onFirstRead) override
    {
        // Returns once the X server has made us the clipboard's owner.
        QGuiApplication::clipboard()->setMimeData(new WatchedText(utf8, std::move(onFirstRead)),
                                                  QClipboard::Clipboard);
        if (onOwned)
            onOwned();
    }
};

} // namespace
} // namespace veltrane::bench

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    veltrane::bench::X11Owner owner;
    return veltrane::bench::runDriver("veltrane_clipboard_driver",
                                      QCoreApplication::arguments().mid(1), owner);
}
