#pragma once

// The commands the program benchmark gives a clipboard driver, a program that plays the user's
// other programs on one desktop: it takes the clipboard with one text after another, faster and
// more evenly than starting a copying tool for each.
//
//   DRIVER serve
//     Reads a command a line from standard input: "text T" offers the text T, "file PATH" the
//     bytes of PATH as text. Prints "owned NS" once it holds the clipboard with the new entry and
//     "read NS" the first time another program reads that entry; NS are CLOCK_MONOTONIC
//     nanoseconds, the clock Python's time.monotonic_ns() reads. Ends at the end of its input.
//
//   DRIVER series PREFIX COUNT INTERVAL_MS
//     Offers "PREFIX 0" to "PREFIX COUNT-1", each INTERVAL_MS after the one before. With
//     INTERVAL_MS 0 it moves on as soon as another program has read the entry, or after
//     ReadTimeoutMs when nobody does. Prints "offered N read R" and ends.

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace veltrane::bench {

// How long an entry of a series waits for a reader before the next, when it waits for one.
constexpr int ReadTimeoutMs = 2000;

// CLOCK_MONOTONIC in nanoseconds.
long long monotonicNs();

// How a driver takes the clipboard of its desktop.
class ClipboardOwner {
public:
    virtual ~ClipboardOwner() = default;

    // Makes `utf8` the clipboard's text. `onOwned` runs once the desktop holds it as the
    // clipboard, `onFirstRead` the first time another program fetches its bytes: asking only for
    // the list of types does not count, a manager has read an entry once it fetched it. Either
    // may be empty.
    virtual void offer(const QByteArray& utf8, std::function<void()> onOwned,
                       std::function<void()> onFirstRead) = 0;
};

// Runs the command `arguments` (without the program's name) with `owner` in the application's
// event loop; returns the exit code. `program` names the driver in the usage message.
int runDriver(const char* program, const QStringList& arguments, ClipboardOwner& owner);

} // namespace veltrane::bench
