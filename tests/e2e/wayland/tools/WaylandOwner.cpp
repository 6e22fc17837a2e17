// Another program on the test compositor that copies one entry of several types at once, as a
// browser or an office program does: the arguments are pairs TYPE FILE, each offering the bytes
// of FILE as TYPE; FILE "-" offers a type that is never written, as a program that hangs. With
// "--once" first, it exits as soon as it has answered one request, as a program that copies
// and quits does.
// Prints "ready" once it owns the clipboard, answers every request
// while it does, and exits when another program takes the clipboard.

#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <unistd.h>

#include <cstdio>

using namespace veltrane::platform::wayland;

namespace {

class Owner final : public DataControl::Listener {
public:
    Owner(QHash<QString, QByteArray> content, bool once)
        : m_content(std::move(content)), m_once(once)
    {}

    // The compositor first tells of the clipboard as it was; ours is the one with our types.
    void selectionChanged(bool present, const QStringList& types) override
    {
        QStringList ours = m_content.keys() + m_hanging;
        QStringList offered = types;
        ours.sort();
        offered.sort();
        if (present && offered == ours && !m_announced) {
            m_announced = true;
            std::puts("ready");
            std::fflush(stdout);
        }
    }

    void sendRequested(std::uint64_t, const QString& type, int fd) override
    {
        if (!m_content.contains(type)) {
            m_unanswered.append(fd);
            return;
        }
        const QByteArray bytes = m_content.value(type);
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t put = ::write(fd, bytes.constData() + written,
                                        static_cast<std::size_t>(bytes.size() - written));
            if (put <= 0)
                break;
            written += put;
        }
        ::close(fd);
        if (m_once)
            QCoreApplication::exit(0);
    }

    void sourceCancelled(std::uint64_t) override { QCoreApplication::quit(); }

    void offer(DataControl& control) { control.setSelection(m_content.keys() + m_hanging); }
    void hangOn(const QString& type) { m_hanging.append(type); }

private:
    QHash<QString, QByteArray> m_content;
    QStringList m_hanging;
    QList<int> m_unanswered;
    bool m_once = false;
    bool m_announced = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QHash<QString, QByteArray> content;
    QStringList hanging;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool once = !arguments.isEmpty() && arguments.first() == u"--once";
    if (once)
        arguments.removeFirst();
    if (arguments.isEmpty() || arguments.size() % 2 != 0)
        return 2;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (arguments[i + 1] == u"-") {
            hanging.append(arguments[i]);
            continue;
        }
        QFile file(arguments[i + 1]);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        content.insert(arguments[i], file.readAll());
    }
    WaylandConnection connection;
    Owner owner(content, once);
    for (const QString& type : hanging)
        owner.hangOn(type);
    std::unique_ptr<DataControl> control = bindDataControl(connection, owner);
    if (!control)
        return 1;
    owner.offer(*control);
    return QCoreApplication::exec();
}
