/*
 * Runs an AboutWindow and its UpdateService against a test HTTP server and checks what the window
 * shows while an update is looked up, downloaded or refused. A test first sets the server's
 * answers and then opens the window; opening starts a check, and its outcome shows in the status
 * text, the icon and the update button. Service and window share one state, so a test can still
 * change the language or the program path after both are built. The service works asynchronously:
 * results are read after a wait, and hold() and release() freeze a request where the state in
 * between matters.
 */
#include "ui/about/AboutWindow.h"

#include "../../unit/update/TestHttpServer.h"
#include "../common/Languages.h"
#include "../common/MouseEvents.h"
#include "app/AppState.h"
#include "platform/fake/FakePlatform.h"
#include "ui/about/StatusIcon.h"
#include "ui/common/DragState.h"
#include "ui/common/PictureButton.h"
#include "update/UpdateService.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sodium.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::update;
using namespace veltrane::ui::about;
using Look = StatusIcon::Look;

namespace {

// Fresh signing keys for one fixture. The public half goes to the UpdateService and the secret
// half signs the manifest, so the tests need no fixed key.
struct KeyPair {
    KeyPair()
    {
        // sodium_init() returns 0 the first time, 1 when the library is already set up and -1 on
        // failure. Later fixtures in the same process get 1, which is as good as 0.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    QByteArray sign(const QByteArray& content) const
    {
        // A detached signature has the fixed length crypto_sign_BYTES, so the buffer is sized up
        // front and the length output can be nullptr.
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(content.constData()),
                             static_cast<unsigned long long>(content.size()), secretKey.data());
        return signature;
    }
    // Puts version 1.9 of `program` on `server` as its publisher would.
    void publish(update::testing::TestHttpServer& server, const QByteArray& program) const
    {
        // The manifest ties the signature to the program through size and SHA-256: the ten bytes
        // of "#!/bin/sh\n" give size=10. The program itself is not served here. A test puts it at
        // /veltrane_new.exe, and so can serve other bytes than the signed ones.
        const QByteArray manifest =
            "product=Veltrane\nversion=1.9\nsize=" + QByteArray::number(program.size()) +
            "\nsha256=" + QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() +
            "\n";
        server.serve(u"/veltrane_new.manifest"_s, manifest);
        server.serve(u"/veltrane_new.manifest.sig"_s, sign(manifest));
    }
    PublicKey publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
};

class AboutWindowTest : public ::testing::Test {
protected:
    AboutWindowTest()
    {
        // This body runs after service and window are built, so the paths and the language reach
        // them through the shared state, not through their constructors.
        QDir().mkpath(root.filePath(u"bin"_s));
        QDir().mkpath(root.filePath(u"data"_s));
        state.program = app::ProgramPaths::of(root.filePath(u"bin/veltrane"_s));
        state.data.folder = root.filePath(u"data"_s);
        test::showInLanguage(state, app::Language::English);
    }

    // Shows the window and waits until the check it starts has ended.
    void showAndCheck()
    {
        // Counted before open(), because earlier checks have left their requests in the list: with
        // one there, the wait ends at the second. Waiting for !busy() alone could end at once,
        // before the check has begun.
        const qsizetype asked = server.requests().count(u"/new_version"_s);
        window.open();
        // A failed ASSERT leaves this helper but not the calling test, whose own expectations
        // still run.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.requests().count(u"/new_version"_s) > asked; }, 30'000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.busy(); }, 30'000));
    }

    // The order matters: members are built from top to bottom and destroyed in reverse. keys must
    // have made its pair before service takes the public key, and window must go before the
    // service, drag and state it was given.
    QTemporaryDir root;
    app::AppState state;
    platform::fake::FakePlatform fake{root.path()};
    ui::DragState drag;
    update::testing::TestHttpServer server;
    KeyPair keys;
    UpdateService service{{state, fake.launcher, keys.publicKey}, server.address()};
    AboutWindow window{{state, service, drag, fake.desktop}};
};

// The expected wording in one language. latest belongs to the answer 1.8, newVersion to 1.7, and
// unavailable to an answer that is no version.
struct TextsCase {
    app::Language language;
    QString caption;
    QString button;
    QString checking;
    QString latest;
    QString newVersion;
    QString unavailable;
};

class AboutWindowTexts : public AboutWindowTest, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(AboutWindowTexts, EveryStateOfTheCheck)
{
    const TextsCase& c = GetParam();
    // The window was built while the state was in English, so the Russian case also proves that
    // its texts follow a later change of language.
    test::showInLanguage(state, c.language);
    EXPECT_EQ(window.windowTitle(), c.caption);
    EXPECT_EQ(window.versionText(), u" v1.8"_s);
    EXPECT_EQ(window.updateButton().text(), c.button);
    EXPECT_EQ(window.size(), QSize(433, 160));

    server.serve(u"/new_version"_s, "1.8\r\n");
    // Without the hold the check could end before the checking text and the turning icon are read.
    server.hold(u"/new_version"_s);
    window.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.busy(); }, 30'000));
    EXPECT_EQ(window.statusText(), c.checking);
    EXPECT_TRUE(window.statusIcon().isTurning());
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.busy(); }, 30'000));
    EXPECT_EQ(window.statusText(), c.latest);
    EXPECT_EQ(window.statusIcon().look(), Look::Done);
    EXPECT_FALSE(window.statusIcon().isTurning());
    EXPECT_FALSE(window.updateButton().isVisible());

    // 1.7 is lower than the running 1.8 and is still expected to be offered: what counts is that
    // the versions differ. The line break must not reach the status text, which ends in v1.7.
    server.serve(u"/new_version"_s, "1.7\r\n");
    window.hide();
    showAndCheck();
    EXPECT_EQ(window.statusText(), c.newVersion);
    EXPECT_TRUE(window.updateButton().isVisible());
    EXPECT_TRUE(window.updateButton().isEnabled());

    // The request itself succeeds with status 200, so the failure has to come from the body.
    server.serve(u"/new_version"_s, "<html>\n<body>", 200);
    window.hide();
    showAndCheck();
    EXPECT_EQ(window.statusText(), c.unavailable);
    EXPECT_EQ(window.statusIcon().look(), Look::Failed);
    EXPECT_FALSE(window.updateButton().isVisible());
    EXPECT_FALSE(state.newVersionAvailable);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AboutWindowTexts,
    ::testing::Values(TextsCase{app::Language::English, u"About - Veltrane v1.8"_s, u"Update"_s,
                                u"Checking for updates ..."_s,
                                u"You are already using the latest version."_s,
                                u"A new version is available: v1.7"_s,
                                u"Update unavailable. Please check your network settings."_s},
                      TextsCase{app::Language::Russian, u"О программе - Veltrane v1.8"_s,
                                u"Обновить"_s, u"Проверка обновлений ..."_s,
                                u"Вы уже используете самую свежую версию."_s,
                                u"Доступна новая версия v1.7"_s,
                                u"Обновление недоступно. Проверьте настройки сети."_s}),
    [](const ::testing::TestParamInfo<TextsCase>& param) {
        // GoogleTest needs a distinct name for each case. Whatever is not English is named Russian
        // here, so a third language needs its own branch.
        return param.param.language == app::Language::English ? std::string("English")
                                                              : std::string("Russian");
    });

TEST_F(AboutWindowTest, EveryShowChecksAgainAndDeletesTheVersionFile)
{
    server.serve(u"/new_version"_s, "1.7");
    showAndCheck();
    window.hide();
    showAndCheck();
    // Two shows make two lookups, so an earlier result is not reused. A check also asks for
    // /1.8.htm, whose name carries the running version.
    EXPECT_EQ(server.requests().count(u"/new_version"_s), 2);
    EXPECT_EQ(server.requests().count(u"/1.8.htm"_s), 2);
    EXPECT_FALSE(QFile::exists(state.dataFile(u"new_version"_s)));
}

TEST_F(AboutWindowTest, ClosingOnlyHides)
{
    server.serve(u"/new_version"_s, "1.8");
    showAndCheck();
    // QWidget::close() returns false when the close event was ignored: the window refuses to close
    // and hides instead.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AboutWindowTest, EscHidesTheWindowAsTheCloseButtonDoes)
{
    server.serve(u"/new_version"_s, "1.8");
    ui::CloseButton* closeButton = window.findChild<ui::CloseButton*>();
    ASSERT_NE(closeButton, nullptr);
    // Both ways go through the same loop body, which opens the window anew because the way before
    // has hidden it.
    const std::function<void()> ways[] = {
        [&] {
            const QPoint centre(8, 8);
            test::press(closeButton, centre, closeButton->mapToGlobal(centre));
            test::release(closeButton, centre, closeButton->mapToGlobal(centre));
        },
        [&] { QTest::keyClick(&window, Qt::Key_Escape); },
    };
    for (const auto& closeWindow : ways) {
        showAndCheck();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // A new spy in each round starts from zero. By default a Qt application quits once its
        // last window has closed, which is what this signal announces.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        closeWindow();
        EXPECT_FALSE(window.isVisible());
        // Hidden, not closed: the program goes on.
        EXPECT_TRUE(lastClosed.isEmpty());
    }
}

TEST_F(AboutWindowTest, UpdateButtonStartsTheVerifiedNewVersion)
{
    const QByteArray program = "#!/bin/sh\n";
    server.serve(u"/new_version"_s, "1.9");
    server.serve(u"/veltrane_new.exe"_s, program);
    keys.publish(server, program);
    showAndCheck();
    QSignalSpy handedOver(&service, &UpdateService::handedOver);
    // Held so that the downloading state can be read, and so that handedOver cannot come before
    // wait(), which notices only signals arriving while it runs.
    server.hold(u"/veltrane_new.exe"_s);
    QTest::mouseClick(&window.updateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.busy(); }, 30'000));
    EXPECT_EQ(window.statusText(), u"Downloading the update ..."_s);
    EXPECT_TRUE(window.statusIcon().isTurning());
    EXPECT_FALSE(window.updateButton().isVisible());
    server.release();
    ASSERT_TRUE(handedOver.wait(30'000));
    ASSERT_EQ(fake.launcher.starts().size(), 1);
    // The new program is started from tmp.exe in the program's own folder, not under the name it
    // has on the server.
    EXPECT_EQ(fake.launcher.starts()[0].program, state.program.folder + u"/tmp.exe"_s);
}

TEST_F(AboutWindowTest, ARefusedDownloadSaysTheUpdateIsUnavailable)
{
    const QByteArray program = "#!/bin/sh\n";
    server.serve(u"/new_version"_s, "1.9");
    // The manifest is signed for the ten bytes of program, but eighteen are served. Its signature
    // is valid, so the refusal must come from comparing the download with the manifest, and
    // nothing may be started.
    server.serve(u"/veltrane_new.exe"_s, program + "tampered");
    keys.publish(server, program);
    showAndCheck();
    QTest::mouseClick(&window.updateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.busy(); }, 30'000));
    EXPECT_EQ(window.statusText(), u"Update unavailable. Please check your network settings."_s);
    EXPECT_EQ(window.statusIcon().look(), Look::Failed);
    EXPECT_TRUE(fake.launcher.starts().isEmpty());
}

TEST_F(AboutWindowTest, WhereTheProgramCannotReplaceItselfTheButtonPointsToThePackageManager)
{
    // The fixture creates bin and data but not this folder, so there is no place to put a new
    // program. The check still runs and names the new version; the button stays visible but
    // disabled, with the reason in its tooltip.
    state.program = app::ProgramPaths::of(root.filePath(u"read-only/veltrane"_s));
    server.serve(u"/new_version"_s, "1.9");
    showAndCheck();
    EXPECT_EQ(window.statusText(), u"A new version is available: v1.9"_s);
    EXPECT_TRUE(window.updateButton().isVisible());
    EXPECT_FALSE(window.updateButton().isEnabled());
    EXPECT_EQ(window.updateButton().toolTip(), u"This copy is updated by your package manager."_s);
}

TEST_F(AboutWindowTest, TheServersVersionTextIsNeverReadAsMarkup)
{
    // One line with tags is taken as a version and shown as it came. QLabel's default AutoText
    // could render it as rich text, hence the check for PlainText below.
    const QString markup = u"<img src=\"file:///etc/passwd\"><b>2.0</b>"_s;
    server.serve(u"/new_version"_s, markup.toUtf8());
    showAndCheck();
    EXPECT_EQ(window.statusText(), u"A new version is available: v"_s + markup);
    qsizetype shown = 0;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == window.statusText() || label->text() == window.versionText()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            ++shown;
        }
    }
    // Without this count the test would also pass if no label matched. The two are the status and
    // the version label.
    EXPECT_EQ(shown, 2);
}

TEST_F(AboutWindowTest, AServerWithoutHttpsIsNamedAsTheReasonAndNeverAsked)
{
    // The fixture's pair talks to the test server, so this case builds its own. The service comes
    // first so that the window using it is destroyed before it.
    UpdateService insecure{{state, fake.launcher, keys.publicKey},
                           u"http://veltrane.quorrin.org"_s};
    AboutWindow about{{state, insecure, drag, fake.desktop}};
    const struct {
        app::Language language;
        QString text;
    } cases[] = {{app::Language::English, u"The update server must be an https address."_s},
                 {app::Language::Russian, u"Сервер обновлений должен быть адресом https."_s}};
    for (const auto& c : cases) {
        test::showInLanguage(state, c.language);
        about.open();
        // showAndCheck() does not fit here: it opens the fixture's window and waits for a request
        // that must not come. The loop waits for the text itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return about.statusText() == c.text; }, 30'000))
            << about.statusText().toStdString();
        EXPECT_EQ(about.statusIcon().look(), Look::Failed);
        EXPECT_FALSE(about.updateButton().isVisible());
        about.hide();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
