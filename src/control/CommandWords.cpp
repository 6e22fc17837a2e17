#include "control/CommandWords.h"

#include "control/ActionCommand.h"

using namespace Qt::StringLiterals;

namespace veltrane::control {
namespace {

const QString JsonOption = u"--json"_s;
const QString LimitOption = u"--limit"_s;

// A number written with digits alone, above zero.
std::optional<qint64> positiveNumber(const QString& word)
{
    if (word.isEmpty() || word.size() > 18)
        return std::nullopt;
    for (const QChar character : word) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
    }
    const qint64 number = word.toLongLong();
    return number > 0 ? std::optional(number) : std::nullopt;
}

} // namespace

std::optional<ListCall> listCall(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return ListCall{};
    if (arguments == QStringList{JsonOption})
        return ListCall{true};
    return std::nullopt;
}

std::optional<SlotCall> slotCall(const QStringList& arguments)
{
    const std::optional<qint64> number =
        arguments.size() == 1 ? positiveNumber(arguments.first()) : std::nullopt;
    if (!number)
        return std::nullopt;
    return SlotCall{*number};
}

std::optional<SearchCall> searchCall(const QStringList& arguments)
{
    SearchCall call;
    std::optional<QString> text;
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (options && word == u"--") {
            options = false;
        } else if (options && word == JsonOption) {
            call.json = true;
        } else if (options && (word == LimitOption || word.startsWith(LimitOption + u'='))) {
            const QString value = word == LimitOption
                                      ? (++i < arguments.size() ? arguments[i] : QString())
                                      : word.sliced(LimitOption.size() + 1);
            const std::optional<qint64> limit = positiveNumber(value);
            if (!limit)
                return std::nullopt;
            call.limit = *limit;
        } else if (options && word.startsWith(u"--")) {
            return std::nullopt;
        } else if (!text) {
            text = word;
        } else {
            return std::nullopt;
        }
    }
    if (!text)
        return std::nullopt;
    call.text = *text;
    return call;
}

std::optional<HistoryCall> historyCall(const QStringList& arguments)
{
    if (arguments.size() != 2 || (arguments[0] != GetCommand && arguments[0] != PutCommand))
        return std::nullopt;
    const std::optional<qint64> id = positiveNumber(arguments[1]);
    if (!id)
        return std::nullopt;
    return HistoryCall{arguments[0] == PutCommand, *id};
}

bool isAddCall(const QStringList& arguments)
{
    return arguments.isEmpty();
}

QString usageOf(const QString& command)
{
    if (command == ListCommand)
        return u"usage: veltrane list [--json]\n"_s;
    if (command == GetCommand || command == PutCommand)
        return u"usage: veltrane %1 N\n"_s.arg(command);
    if (command == AddCommand)
        return u"usage: veltrane add < FILE\n"_s;
    if (command == SearchCommand)
        return u"usage: veltrane search TEXT [--limit K] [--json]\n"_s;
    if (command == HistoryCommand)
        return u"usage: veltrane history get|put ID\n"_s;
    if (command == ActionCommandWord)
        return actionUsage();
    return {};
}

QString helpText()
{
    return u"usage: veltrane [COMMAND]\n"
           "Without a command Veltrane starts in the tray, once for each user.\n"
           "\n"
           "Commands for the running Veltrane:\n"
           "  list [--json]                     the slots, newest first\n"
           "  get N                             slot N's text, or its paths one a line\n"
           "  put N                             slot N back on the clipboard\n"
           "  add                               standard input becomes the clipboard's text\n"
           "  search TEXT [--limit K] [--json]  history rows holding TEXT, newest first\n"
           "  history get ID                    history row ID's text, or its paths\n"
           "  history put ID                    history row ID back on the clipboard\n"
           "  action NAME                       one of the hotkey actions; `veltrane action`\n"
           "                                    lists them\n"
           "  help                              this text\n"
           "\n"
           "Exit status: 0 done, 1 Veltrane is not running, 2 bad usage, 3 no such slot or row.\n"
           "See veltrane(1).\n"_s;
}

} // namespace veltrane::control
