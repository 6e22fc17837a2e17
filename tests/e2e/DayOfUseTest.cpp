#include "ProgramWindowsTest.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace veltrane::e2e {
namespace {

using namespace Qt::StringLiterals;

// Places on the options dialog's main page (Russian captions), from the dialog's top left corner.
constexpr QPoint PopupSwitchCaption{76, 95};
constexpr QPoint HistoryLimitBox{285, 267};

// What the user expects in a slot: a text, or the list of files (one path a line).
struct ExpectedSlot {
    QByteArray text;
    QStringList files;
};

// A day with the program, from the first copy to the next morning's start: texts and files
// copied in other programs, slots used from the tray and by hotkey, edited, corrected, found
// again in the history, files renamed and moved, options and the data folder changed, and at
// last a restart that finds everything where it was.
class DayOfUseTest : public ProgramWindowsTest {
protected:
    QString work(const QString& relative) { return sandbox().path(u"work/"_s + relative); }

    // The slot at `index` (from 0) was used: it moves to the newest place.
    void used(qsizetype index) { m_slots.append(m_slots.takeAt(index)); }

    // Searches the history for the quote and puts it back on the clipboard from there.
    void reuseQuoteFromHistory()
    {
        ASSERT_NO_FATAL_FAILURE(openHistory());
        ASSERT_NO_FATAL_FAILURE(searchHistory(u"quote"_s));
        ASSERT_NO_FATAL_FAILURE(clickBrowser(FirstHistoryEntry));
        ASSERT_TRUE(waitUntil([&] { return clipboardIs("styled quote"); }));
        ASSERT_TRUE(tools().key(u"Escape"_s).ok());
        ASSERT_TRUE(waitUntil([&] { return !tools().windowGeometry(BrowserTitle).has_value(); }));
    }

    // The slot files of `folder` hold the expected slots, oldest first, and no more.
    void expectSlots(const QString& folder) const
    {
        EXPECT_EQ(readFile(folder + u"/id"_s).value_or(QByteArray()),
                  QByteArray::number(m_slots.size()) + "\r\n");
        for (qsizetype i = 0; i < m_slots.size(); ++i) {
            const int n = int(i) + 1;
            SCOPED_TRACE(n);
            const QByteArray record = slotRecord(n, folder);
            if (m_slots[i].files.isEmpty()) {
                EXPECT_TRUE(record.startsWith("CF_TEXT\r\n")) << record.toStdString();
                EXPECT_TRUE(record.endsWith("\r\n" + m_slots[i].text + "\r\n"))
                    << record.toStdString();
            } else {
                EXPECT_TRUE(record.startsWith("CF_HDROP\r\n")) << record.toStdString();
                EXPECT_EQ(readFile(folder + u"/cp.sl."_s + QString::number(n)),
                          m_slots[i].files.join(u"\r\n"_s).toUtf8() + "\r\n");
            }
            EXPECT_TRUE(QFile::exists(folder + u"/cp."_s + QString::number(n)));
        }
        EXPECT_TRUE(slotRecord(int(m_slots.size()) + 1, folder).isEmpty());
    }

    QStringList namesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    QList<ExpectedSlot> m_slots;
};

TEST_F(DayOfUseTest, EverythingDoneInADayIsThereAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());

    // Morning: a text from a terminal, two files from a file manager, a quote from a word
    // processor that offers it as plain text and as HTML, a word typed in the wrong layout.
    ASSERT_NO_FATAL_FAILURE(copyText("morning notes"));
    const QStringList files{makeFile(u"work/report.txt"_s, "report"),
                            makeFile(u"work/фото 1.jpg"_s, "photo")};
    ASSERT_NO_FATAL_FAILURE(copyFiles(files));
    ASSERT_TRUE(
        offerClipboard({{u"text/plain"_s, "styled quote"}, {u"text/html"_s, "<b>styled quote</b>"}})
            .isReady());
    ASSERT_TRUE(waitUntil([&] { return newestSlotText() == "styled quote"; }));
    ASSERT_NO_FATAL_FAILURE(copyText("ghbdtn"));
    m_slots = {{"morning notes", {}}, {{}, files}, {"styled quote", {}}, {"ghbdtn", {}}};
    ASSERT_NO_FATAL_FAILURE(expectSlots(defaultDataFolder()));

    // Shift+Ctrl+S, then the keys: Space lands on the newest slot, Left on the one before, Enter
    // puts the quote back with its HTML.
    ASSERT_TRUE(tools().key(u"ctrl+shift+s"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return mainWindowShown(); }));
    for (const QString& key : {u"space"_s, u"Left"_s, u"Return"_s})
        ASSERT_TRUE(tools().key(key).ok());
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("<b>styled quote</b>", u"text/html"_s); }));
    EXPECT_TRUE(clipboardIs("styled quote"));
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }));
    used(2);

    // From the tray: the mistyped word.
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    ASSERT_NO_FATAL_FAILURE(clickSlot(3, 1));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("ghbdtn"); }));
    ASSERT_TRUE(waitUntil([&] { return !mainWindowShown(); }));
    used(2);

    // Ctrl+Alt+C retypes it in the other layout.
    ASSERT_TRUE(tools().key(u"ctrl+alt+c"_s).ok());
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("привет"); }))
        << tools().clipboard().out.toStdString();
    // The corrected text is a capture of its own.
    ASSERT_TRUE(waitUntil([&] { return newestSlotText() == "привет"; }))
        << newestSlotText().toStdString();
    m_slots.append(ExpectedSlot{"привет", {}});

    // The notes are finished in the slot editor.
    ASSERT_NO_FATAL_FAILURE(openSlotInEditor(1));
    ASSERT_TRUE(tools().key(u"ctrl+End"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"20"_s, u", reviewed"_s}).ok());
    ASSERT_NO_FATAL_FAILURE(clickEditor(AcceptButton));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("morning notes, reviewed"); }));
    m_slots[0].text = "morning notes, reviewed";
    ASSERT_TRUE(waitUntil([&] { return slotRecord(1).endsWith("morning notes, reviewed\r\n"); }))
        << slotRecord(1).toStdString();

    // The quote is found again in the history.
    ASSERT_NO_FATAL_FAILURE(reuseQuoteFromHistory());

    // The files get numbered names in the renamer, opened from the editor's files page; the
    // renamed files come back as the newest slot.
    ASSERT_NO_FATAL_FAILURE(openSlotInEditor(2));
    ASSERT_NO_FATAL_FAILURE(clickEditor(RenameFilesButton));
    ASSERT_TRUE(waitUntil([&] { return tools().windowGeometry(RenamerTitle).has_value(); }));
    const QRect renamer = *tools().windowGeometry(RenamerTitle);
    ASSERT_TRUE(tools().clickInWindow(RenamerTitle, renamer.topLeft() + RenameButton));
    const QStringList renamed{work(u"01-report.txt"_s), work(u"02-фото 1.jpg"_s)};
    ASSERT_TRUE(waitUntil([&] {
        return namesIn(work({})) == QStringList{u"01-report.txt"_s, u"02-фото 1.jpg"_s};
    })) << namesIn(work({})).join(u' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return !tools().windowGeometry(RenamerTitle).has_value(); }));
    ASSERT_TRUE(waitUntil([&] {
        return dataFileContent(u"cp.sl."_s + QString::number(m_slots.size() + 1)) ==
               renamed.join(u"\r\n"_s).toUtf8() + "\r\n";
    })) << dataFileContent(u"id"_s).toStdString();
    m_slots.append(ExpectedSlot{{}, renamed});

    // Then they go into a new folder of the archive: the move dialog and the copy helper.
    const QString archive = work(u"archive"_s);
    ASSERT_TRUE(QDir().mkpath(archive));
    ASSERT_NO_FATAL_FAILURE(openSlotInEditor(int(m_slots.size())));
    ASSERT_NO_FATAL_FAILURE(moveFilesInto(archive, u"december"_s));
    ASSERT_TRUE(waitUntil([&] {
        return namesIn(archive + u"/december"_s) ==
               QStringList{u"01-report.txt"_s, u"02-фото 1.jpg"_s};
    })) << namesIn(archive + u"/december"_s).join(u' ').toStdString();
    EXPECT_EQ(readFile(archive + u"/december/02-фото 1.jpg"_s), "photo");
    ASSERT_TRUE(waitUntil([&] { return namesIn(work({})).isEmpty(); }));

    // The options: the popup on every change and a larger history.
    ASSERT_NO_FATAL_FAILURE(openOptions());
    ASSERT_NO_FATAL_FAILURE(clickOptions(PopupSwitchCaption));
    ASSERT_NO_FATAL_FAILURE(clickOptions(HistoryLimitBox));
    ASSERT_TRUE(tools().key(u"ctrl+a"_s).ok());
    ASSERT_TRUE(tools().xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"5000"_s}).ok());
    tools().screenshot(sandbox().path(u"options.png"_s));
    ASSERT_NO_FATAL_FAILURE(clickOptions(OptionsOkButton));
    ASSERT_TRUE(waitUntil([&] {
        return iniValue(dataFile(u"option"_s), u"ololo"_s, u"1"_s) == u"1"_s &&
               iniValue(dataFile(u"option"_s), u"ololo"_s, u"7"_s) == u"5000"_s;
    })) << dataFileContent(u"option"_s).toStdString();
    ASSERT_NO_FATAL_FAILURE(copyText("evening notes"));
    m_slots.append(ExpectedSlot{"evening notes", {}});
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    // The popup may stand over the tray icon until it goes.
    ASSERT_TRUE(waitUntil([&] { return !popupShown(); }));
    ASSERT_NO_FATAL_FAILURE(expectSlots(defaultDataFolder()));
    const QStringList history = historyTexts();

    // A new data folder: the program moves its state there and starts again on it.
    const QString dataFolder = sandbox().path(u"my data"_s);
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    ASSERT_NO_FATAL_FAILURE(chooseDataFolder(dataFolder));
    ASSERT_TRUE(m_instance->waitForExit()) << m_instance->describe().toStdString();
    EXPECT_EQ(m_instance->exitCode(), 0);
    pid_t restarted = 0;
    ASSERT_TRUE(waitUntil([&] {
        const QList<pid_t> holders = lockHolders();
        restarted = holders.value(0);
        return restarted != 0 && restarted != m_instance->pid();
    }));
    ASSERT_NO_FATAL_FAILURE(waitForTrayIcon());

    // Next morning: the program is ended and started again.
    ASSERT_EQ(::kill(restarted, SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return instances().isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(startProgram());

    EXPECT_TRUE(readFile(dirFile()).value_or(QByteArray()).contains(dataFolder.toUtf8()))
        << readFile(dirFile()).value_or(QByteArray()).toStdString();
    // Every state file left the old folder, the history's WAL files included.
    const QStringList left = namesIn(defaultDataFolder());
    for (const QString& name : namesIn(dataFolder))
        EXPECT_FALSE(left.contains(name)) << name.toStdString();
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(u"history"_s)) << name.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectSlots(dataFolder));
    // The new start may record the clipboard it finds once more, after the day's rows.
    EXPECT_EQ(historyTexts(dataFolder).mid(0, history.size()), history);
    EXPECT_EQ(iniValue(dataFolder + u"/option"_s, u"ololo"_s, u"1"_s), u"1"_s);
    EXPECT_EQ(iniValue(dataFolder + u"/option"_s, u"ololo"_s, u"7"_s), u"5000"_s);

    // The history still finds the quote, and the notes come back from the tray.
    ASSERT_NO_FATAL_FAILURE(reuseQuoteFromHistory());
    ASSERT_TRUE(waitUntil([&] { return !popupShown(); }));
    ASSERT_NO_FATAL_FAILURE(showFromTray());
    ASSERT_NO_FATAL_FAILURE(clickSlot(1, 1));
    ASSERT_TRUE(waitUntil([&] { return clipboardIs("morning notes, reviewed"); }));
}

} // namespace
} // namespace veltrane::e2e
