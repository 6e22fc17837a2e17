#include "control/ClipboardCommands.h"

#include "capture/CapturePipeline.h"
#include "capture/PutOnClipboard.h"
#include "capture/SlotTable.h"
#include "control/CommandTable.h"
#include "control/CommandWords.h"
#include "control/EntryOutput.h"
#include "control/HistorySearchBody.h"
#include "history/HistoryWorker.h"
#include "history/StoredForm.h"
#include "platform/Clipboard.h"

#include <QStringDecoder>

#include <functional>

using namespace Qt::StringLiterals;

namespace veltrane::control {
namespace {

Answer badUsage(const QString& command)
{
    return failure(ExitCode::BadUsage, usageOf(command));
}

// Answers a command about one slot (`get N`, `put N`): bad usage for words that name none, no
// such entry for a slot that holds nothing, else what `use` answers for the slot's number.
Answer onSlot(const ClipboardServices& services, const QString& command,
              const QStringList& arguments, const std::function<Answer(int)>& use)
{
    const std::optional<SlotCall> call = slotCall(arguments);
    if (!call)
        return badUsage(command);
    if (call->slot > services.slots.usedCount())
        return failure(ExitCode::NoSuchEntry, u"veltrane: there is no slot %1\n"_s.arg(call->slot));
    return use(static_cast<int>(call->slot));
}

Answer list(const ClipboardServices& services, const QStringList& arguments)
{
    const std::optional<ListCall> call = listCall(arguments);
    if (!call)
        return badUsage(ListCommand);
    QByteArray out;
    for (int n = services.slots.usedCount(); n >= 1; --n) {
        const capture::ClipSlot& slot = services.slots.slot(n);
        out += call->json ? jsonArrayItem(slotJson(n, slot), out.isEmpty()) : slotLine(n, slot);
    }
    if (call->json)
        out += jsonArrayEnd(out.isEmpty());
    return output(out);
}

Answer get(const ClipboardServices& services, const QStringList& arguments)
{
    return onSlot(services, GetCommand, arguments,
                  [&](int n) { return output(slotContent(services.slots.slot(n))); });
}

Answer put(const ClipboardServices& services, const QStringList& arguments)
{
    return onSlot(services, PutCommand, arguments, [&](int n) {
        services.capture.useSlot(n);
        return Answer{};
    });
}

Answer add(const ClipboardServices& services, const QStringList& arguments, const QByteArray& input)
{
    if (!isAddCall(arguments))
        return badUsage(AddCommand);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(input);
    if (utf8.hasError())
        return failure(ExitCode::BadUsage, u"veltrane: standard input is not UTF-8 text\n"_s);
    if (text.isEmpty())
        return failure(ExitCode::BadUsage, u"veltrane: standard input is empty\n"_s);
    // Written as another program writes it, so the capture takes it as any copy.
    services.clipboard.setText(text);
    return {};
}

Answer search(const ClipboardServices& services, const QStringList& arguments)
{
    const std::optional<SearchCall> call = searchCall(arguments);
    if (!call)
        return badUsage(SearchCommand);
    return {ExitCode::Done,
            {},
            std::make_unique<HistorySearchBody>(
                services.history, HistorySearch{call->text, call->limit, call->json})};
}

Answer history(const ClipboardServices& services, const QStringList& arguments)
{
    const std::optional<HistoryCall> call = historyCall(arguments);
    if (!call)
        return badUsage(HistoryCommand);
    const std::optional<history::HistoryEntry> row = services.history.row(call->id);
    if (!row)
        return failure(ExitCode::NoSuchEntry,
                       u"veltrane: there is no history row %1\n"_s.arg(call->id));
    if (!call->put)
        return output(rowContent(*row));
    if (capture::putHistoryEntry(services.clipboard, row->kind,
                                 history::fromStoredForm(row->storedText), false,
                                 &capture::pathExists) == capture::PutOutcome::Nothing)
        return failure(
            ExitCode::NoSuchEntry,
            u"veltrane: none of the files of history row %1 is there any more\n"_s.arg(call->id));
    return {};
}

} // namespace

void addClipboardCommands(CommandTable& commands, const ClipboardServices& services)
{
    commands.add(ListCommand, [services](const QStringList& a) { return list(services, a); });
    commands.add(GetCommand, [services](const QStringList& a) { return get(services, a); });
    commands.add(PutCommand, [services](const QStringList& a) { return put(services, a); });
    commands.addReadingInput(AddCommand, [services](const QStringList& a, const QByteArray& in) {
        return add(services, a, in);
    });
    commands.add(SearchCommand, [services](const QStringList& a) { return search(services, a); });
    commands.add(HistoryCommand, [services](const QStringList& a) { return history(services, a); });
}

} // namespace veltrane::control
