#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace veltrane::control {

// The words of the commands that talk to the running instance, and how each is called. The
// command line checks a command's words before it asks the instance, and the instance checks
// them again, for a client that did not.

inline const QString ListCommand = QStringLiteral("list");
inline const QString GetCommand = QStringLiteral("get");
inline const QString PutCommand = QStringLiteral("put");
inline const QString AddCommand = QStringLiteral("add");
inline const QString SearchCommand = QStringLiteral("search");
inline const QString HistoryCommand = QStringLiteral("history");

// `list [--json]`
struct ListCall {
    bool json = false;
};
// `get N`, `put N`: N is a slot number as the buttons show it.
struct SlotCall {
    qint64 slot = 0;
};
// `search TEXT [--limit K] [--json]`
struct SearchCall {
    QString text;
    qsizetype limit = 0;
    bool json = false;
};
// `history get ID`, `history put ID`
struct HistoryCall {
    bool put = false;
    qint64 id = 0;
};

std::optional<ListCall> listCall(const QStringList& arguments);
std::optional<SlotCall> slotCall(const QStringList& arguments);
std::optional<SearchCall> searchCall(const QStringList& arguments);
std::optional<HistoryCall> historyCall(const QStringList& arguments);
// `add` takes no words.
bool isAddCall(const QStringList& arguments);

// "usage: veltrane get N\n" for `command`; empty for a command the instance does not take.
QString usageOf(const QString& command);
// Every command with what it does, and the exit codes.
QString helpText();

} // namespace veltrane::control
