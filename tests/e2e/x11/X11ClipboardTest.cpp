#include "platform/linux/X11Clipboard.h"

#include "app/FormatTableFile.h"
#include "capture/SnapshotFile.h"
#include "harness/ClipboardOwner.h"
#include "harness/DesktopTools.h"
#include "harness/HostileOwner.h"
#include "harness/ProcessTree.h"
#include "harness/Wait.h"
#include "platform/ClipboardEncoding.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::e2e;
using platform::ClipboardFormat;
using platform::FormatId;
namespace format = platform::format;

namespace {

class X11ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clipboard = std::make_unique<platform::linux_backend::X11Clipboard>();
        app::useFormatTableFile(clipboard->formatRegistry(), folder.filePath(u"formats"_s));
    }

    // A read of the clipboard, waited for while this process goes on handling its events (it may
    // be the owner itself); nothing when the read gave nothing.
    std::unique_ptr<platform::ClipboardView>
    readNow(platform::ReadScope scope = platform::ReadScope::Everything)
    {
        std::unique_ptr<platform::ClipboardView> result;
        bool answered = false;
        QObject context;
        clipboard->read(scope, &context, [&](std::unique_ptr<platform::ClipboardView> view) {
            result = std::move(view);
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return result;
    }

    // Leaves an empty clipboard with no owner, and every event about it handled, so the next
    // test starts from nothing.
    void TearDown() override
    {
        clipboard->clear();
        owners.clear();
        killDescendants({});
        waitUntil([&] { return tools.clipboardTargets().isEmpty(); });
        QCoreApplication::processEvents();
        clipboard.reset();
    }

    // Another program takes the clipboard with these types.
    ClipboardOwner& offer(const ClipboardOwner::Formats& types, int exitAfterMs = -1)
    {
        auto& owner = owners.emplace_back(std::make_unique<ClipboardOwner>(
            types, QProcessEnvironment::systemEnvironment(), folder.path(), exitAfterMs));
        EXPECT_TRUE(owner->isReady()) << owner->describe().toStdString();
        return *owner;
    }

    // Waits until our side sees an owner offering `type`.
    bool waitForType(const QString& type)
    {
        return waitUntil([&] {
            auto view = readNow();
            const auto id = clipboard->formatRegistry().find(type);
            return view && id && view->formats().contains(*id);
        });
    }

    // Asks the clipboard's owner for `type` through xclip. The owner may be this very process,
    // so its events go on being processed while xclip waits for the answer.
    QByteArray readBack(const QString& type) const
    {
        QProcess xclip;
        xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, type});
        waitUntil([&] { return xclip.state() == QProcess::NotRunning; });
        return xclip.readAllStandardOutput();
    }

    QTemporaryDir folder;
    DesktopTools tools{QProcessEnvironment::systemEnvironment(), folder.path()};
    std::unique_ptr<platform::linux_backend::X11Clipboard> clipboard;
    std::vector<std::unique_ptr<ClipboardOwner>> owners;
};

TEST_F(X11ClipboardTest, ReadsTextOfferedByAnotherProgram)
{
    const QString text = u"Привет, clipboard\r\nline two"_s;
    ASSERT_TRUE(tools.setClipboard(text.toUtf8()).ok());
    ASSERT_TRUE(waitUntil([&] {
        auto view = readNow();
        return view && view->hasText() && view->text() == text;
    }));
    auto view = readNow();
    EXPECT_FALSE(view->hasFileList());
    EXPECT_FALSE(view->isSecret());
    EXPECT_EQ(view->read(format::UnicodeText), platform::encodeUnicodeText(text));
    // Only content types count: never X11 target names such as TARGETS or TIMESTAMP.
    for (const FormatId id : view->formats()) {
        const QString name = clipboard->formatRegistry().nameOf(id).value_or(u"text/plain"_s);
        EXPECT_TRUE(name.contains(u'/')) << name.toStdString();
    }
}

TEST_F(X11ClipboardTest, EveryFormatOfAnotherProgramComesBackByteForByte)
{
    const QByteArray html = "<b>bold</b> \xc3\xa9";
    QByteArray png("\x89PNG\r\n\x1a\n\0\0binary\0bytes", 22);
    const QByteArray uris = "file:///tmp/a%20b.txt\r\nfile:///tmp/c\r\n";
    offer({{u"text/plain"_s, "plain words"},
           {u"text/html"_s, html},
           {u"image/png"_s, png},
           {u"text/uri-list"_s, uris}});
    ASSERT_TRUE(waitForType(u"image/png"_s));

    QList<ClipboardFormat> saved;
    {
        auto view = readNow();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->text(), u"plain words"_s);
        EXPECT_EQ(view->fileList(), QStringList({u"/tmp/a b.txt"_s, u"/tmp/c"_s}));
        for (const FormatId id : view->formats())
            saved.append({id, view->read(id).value_or(QByteArray())});
    }
    clipboard->clear();
    ASSERT_TRUE(clipboard->write(saved));

    EXPECT_EQ(readBack(u"text/html"_s), html);
    EXPECT_EQ(readBack(u"image/png"_s), png);
    EXPECT_EQ(readBack(u"text/uri-list"_s), uris);
    EXPECT_EQ(readBack(u"UTF8_STRING"_s), "plain words");
}

TEST_F(X11ClipboardTest, ASnapshotRestoresEveryFormatAfterItsOwnerIsGone)
{
    const QByteArray rtf = "{\\rtf1 restored}";
    QByteArray bmp("BM\0\0binary\xff\xfe", 12);
    auto& owner =
        offer({{u"text/plain"_s, "snapshot text"}, {u"text/rtf"_s, rtf}, {u"image/bmp"_s, bmp}});
    ASSERT_TRUE(waitForType(u"image/bmp"_s));
    const QString snapshot = folder.filePath(u"cp.4"_s);
    const auto view = readNow();
    ASSERT_TRUE(view && capture::saveClipboardToFile(*view, snapshot));
    owner.kill();
    ASSERT_TRUE(waitUntil([&] { return tools.clipboardTargets().isEmpty(); }));

    // A restart: the format numbers come from the table file.
    clipboard.reset();
    clipboard = std::make_unique<platform::linux_backend::X11Clipboard>();
    app::useFormatTableFile(clipboard->formatRegistry(), folder.filePath(u"formats"_s));
    clipboard->clear();
    ASSERT_TRUE(capture::loadClipboardFromFile(*clipboard, snapshot));
    EXPECT_EQ(readBack(u"text/rtf"_s), rtf);
    EXPECT_EQ(readBack(u"image/bmp"_s), bmp);
    EXPECT_EQ(readBack(u"UTF8_STRING"_s), "snapshot text");
}

TEST_F(X11ClipboardTest, FileListsCarryTheCopyOrCutMarkerFileManagersRead)
{
    const QStringList paths{u"/tmp/one file"_s, u"/tmp/два"_s};
    const struct {
        bool cut;
        QByteArray marker;
    } cases[] = {{false, "copy"}, {true, "cut"}};
    for (const auto& c : cases) {
        clipboard->setFileList(paths, c.cut);
        EXPECT_EQ(readBack(u"x-special/gnome-copied-files"_s),
                  c.marker + "\nfile:///tmp/one%20file\nfile:///tmp/%D0%B4%D0%B2%D0%B0");
        EXPECT_EQ(readBack(u"application/x-kde-cutselection"_s).startsWith("1"), c.cut);
        EXPECT_EQ(readBack(u"text/uri-list"_s),
                  "file:///tmp/one%20file\r\nfile:///tmp/%D0%B4%D0%B2%D0%B0\r\n");
        auto view = readNow();
        EXPECT_EQ(view->fileList(), paths);
    }
}

// A password manager's content is secret: the read holds none of it.
TEST_F(X11ClipboardTest, ContentMarkedByAPasswordManagerIsSecret)
{
    offer({{u"text/plain"_s, "hunter2"}, {u"x-kde-passwordManagerHint"_s, "secret"}});
    ASSERT_TRUE(waitUntil([&] {
        auto view = readNow();
        return view && view->isSecret();
    }));
    const auto view = readNow(platform::ReadScope::Entry);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isSecret());
    EXPECT_TRUE(view->formats().isEmpty());
}

TEST_F(X11ClipboardTest, AnnouncesChangesUnlessTheListenerIsOff)
{
    QSignalSpy changes(clipboard.get(), &platform::Clipboard::changed);
    ASSERT_TRUE(tools.setClipboard("first").ok());
    ASSERT_TRUE(waitUntil([&] { return changes.count() >= 1; }));

    // Our own writes are announced before they return.
    changes.clear();
    clipboard->setText(u"ours"_s);
    EXPECT_EQ(changes.count(), 1);

    clipboard->setListening(false);
    changes.clear();
    clipboard->setText(u"quiet"_s);
    ASSERT_TRUE(tools.setClipboard("also quiet").ok());
    ASSERT_TRUE(waitUntil([&] { return tools.clipboard().out == "also quiet"; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(X11ClipboardTest, AProgramThatExitsHandsItsClipboardOver)
{
    ASSERT_TRUE(clipboard->isClipboardManager());
    QSignalSpy lost(clipboard.get(), &platform::Clipboard::contentLost);
    ClipboardOwner& owner =
        offer({{u"text/plain"_s, "survives its owner"}, {u"text/html"_s, "<i>survives</i>"}}, 300);
    ASSERT_TRUE(waitUntil([&] { return !owner.isRunning(); }));
    ASSERT_TRUE(waitUntil([&] { return readNow() && readNow()->hasText(); }));
    EXPECT_EQ(readBack(u"text/html"_s), "<i>survives</i>");
    EXPECT_EQ(readBack(u"UTF8_STRING"_s), "survives its owner");
    EXPECT_EQ(lost.count(), 0);
}

TEST_F(X11ClipboardTest, AnOwnerThatVanishesIsReportedAsLostContent)
{
    QSignalSpy lost(clipboard.get(), &platform::Clipboard::contentLost);
    ClipboardOwner& owner = offer({{u"text/plain"_s, "gone soon"}});
    ASSERT_TRUE(waitUntil([&] { return readNow() && readNow()->hasText(); }));
    owner.kill();
    ASSERT_TRUE(waitUntil([&] { return lost.count() >= 1; }));

    // Emptying it ourselves is no loss.
    clipboard->setText(u"mine"_s);
    lost.clear();
    clipboard->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.count(), 0);
}

// An owner that hands the clipboard to another window of its own after some of its answers. A read
// whose every format came before the handover is the first owner's content whole; a read that the
// second window answered in part mixes two contents and gives nothing. Either way the next read
// gives the second window's content.
TEST_F(X11ClipboardTest, AReadKeepsTheContentOfOneOwnerWhenTheClipboardChangesHands)
{
    struct Case {
        const char* handOverAfter;
        bool firstOwnersContent;
    };
    for (const Case& c : {Case{"2", true}, Case{"1", false}}) {
        SCOPED_TRACE(std::string("handed over after answer ") + c.handOverAfter);
        HostileOwner owner({u"handover"_s, QString::fromLatin1(c.handOverAfter)},
                           QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(owner.isReady());
        const auto first = readNow();
        EXPECT_TRUE(waitUntil([&] { return owner.answers() == 2; }));
        const auto other = clipboard->formatRegistry().find(u"application/x-slow-0"_s);
        if (c.firstOwnersContent) {
            ASSERT_TRUE(first && first->hasText() && other);
            EXPECT_EQ(first->text(), u"hostile text"_s);
            EXPECT_EQ(first->read(*other), "other format");
        } else {
            EXPECT_EQ(first, nullptr);
        }
        const auto next = readNow();
        ASSERT_TRUE(next && next->hasText());
        EXPECT_EQ(next->text(), u"handed-over text"_s);
        ASSERT_TRUE(other.has_value());
        EXPECT_EQ(next->read(*other), "handed-over format");
    }
}

} // namespace
