#include "control/CommandLine.h"

#include "app/Version.h"
#include "control/ActionCommand.h"
#include "control/Answer.h"
#include "control/CommandWords.h"
#include "control/ControlClient.h"
#include "control/ControlConnection.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace veltrane::control {
namespace {

int finish(QIODevice& device, const QString& text, ExitCode code)
{
    device.write(text.toUtf8());
    return static_cast<int>(code);
}

bool wordsFit(const QString& command, const QStringList& words)
{
    if (command == ListCommand)
        return listCall(words).has_value();
    if (command == GetCommand || command == PutCommand)
        return slotCall(words).has_value();
    if (command == AddCommand)
        return isAddCall(words);
    if (command == SearchCommand)
        return searchCall(words).has_value();
    if (command == HistoryCommand)
        return historyCall(words).has_value();
    return false;
}

// All of `in`, or nothing when it holds more than `maxBytes`.
std::optional<QByteArray> readAll(QIODevice& in, qsizetype maxBytes)
{
    QByteArray all;
    for (;;) {
        // A read waits for the writer of a pipe and comes back empty at its end.
        const QByteArray piece = in.read(64 * 1024);
        if (piece.isEmpty())
            return all;
        if (piece.size() > maxBytes - all.size())
            return std::nullopt;
        all += piece;
    }
}

} // namespace

int runCommandLine(const QStringList& arguments, const ControlClient& client, QIODevice& in,
                   QIODevice& out, QIODevice& err)
{
    const QString command = arguments.value(0);
    const QStringList words = arguments.mid(1);
    if (command == u"help" || command == u"--help" || command == u"-h")
        return finish(out, helpText(), ExitCode::Done);
    if (command == u"--version")
        return finish(out, u"Veltrane %1\n"_s.arg(QString::fromUtf16(app::ProgramVersion)),
                      ExitCode::Done);
    if (command == ActionCommandWord)
        return runActionClient(words, client, out, err);
    if (!wordsFit(command, words))
        return finish(err, usageOf(command).isEmpty() ? helpText() : usageOf(command),
                      ExitCode::BadUsage);
    if (command != AddCommand)
        return client.run({command, words}, out, err);
    const qsizetype maxBytes = ConnectionLimits{}.maxInputBytes;
    const std::optional<QByteArray> input = readAll(in, maxBytes);
    if (!input)
        return finish(
            err,
            u"veltrane: standard input is larger than %1 MiB\n"_s.arg(maxBytes / (1024 * 1024)),
            ExitCode::BadUsage);
    return client.run({command, words}, out, err, &*input);
}

} // namespace veltrane::control
