/*
 * Opens the about window in the states of an update check and download and looks for text that
 * does not fit, once per language. Real UpdateService objects produce the states: the server's
 * answers and held requests decide which one the window shows. The steps inside the loop build on
 * each other, since a download can be started only after a check has found a new version.
 */
#include "../../unit/update/TestHttpServer.h"
#include "../common/Languages.h"
#include "../common/TextFit.h"
#include "app/AppState.h"
#include "platform/fake/FakePlatform.h"
#include "ui/about/AboutWindow.h"
#include "ui/common/DragState.h"
#include "update/UpdateService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sodium.h>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::update;
using namespace veltrane::ui::about;

namespace {

class AboutTextFitTest : public ::testing::Test {
protected:
    AboutTextFitTest()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        QDir().mkpath(root.filePath(u"bin"_s));
        QDir().mkpath(root.filePath(u"data"_s));
        state.program = app::ProgramPaths::of(root.filePath(u"bin/veltrane"_s));
        state.data.folder = root.filePath(u"data"_s);
        test::showInLanguage(state, app::Language::English);
    }

    // Puts version `version` of a program on the server, signed as its publisher would.
    void publish(const QByteArray& version)
    {
        const QByteArray program = "#!/bin/sh\n";
        // The signature below covers exactly these bytes, so a change to the manifest has to come
        // before it is signed.
        const QByteArray manifest =
            "product=Veltrane\nversion=" + version +
            "\nsize=" + QByteArray::number(program.size()) +
            "\nsha256=" + QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() +
            "\n";
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(manifest.constData()),
                             static_cast<unsigned long long>(manifest.size()), secretKey.data());
        server.serve(u"/new_version"_s, version);
        server.serve(u"/veltrane_new.exe"_s, program);
        server.serve(u"/veltrane_new.manifest"_s, manifest);
        server.serve(u"/veltrane_new.manifest.sig"_s, signature);
    }

    // Shows the window and waits until the check it starts has ended.
    void showAndCheck(AboutWindow& about, UpdateService& updates)
    {
        // Hiding first makes open() a fresh showing even when the window is still up from the step
        // before.
        about.hide();
        about.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !updates.busy(); }, 30'000));
    }

    void expectWhole(const AboutWindow& about, const char* what) const
    {
        // Comparing the joined list with an empty string makes a failure print the faults
        // themselves, not just that there are some.
        EXPECT_EQ(test::textFaults(about).join(u'\n').toStdString(), "")
            << "language " << app::storedNumber(state.settings.language) << ", " << what;
    }

    // The window is built from the service, and the service from the state, launcher and server
    // address, so they have to be declared in that order.
    QTemporaryDir root;
    app::AppState state;
    platform::fake::FakePlatform fake{root.path()};
    ui::DragState drag;
    update::testing::TestHttpServer server;
    PublicKey publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
    UpdateService service{{state, fake.launcher, publicKey}, server.address()};
    AboutWindow window{{state, service, drag, fake.desktop}};
};

// Every state of the check and of the download, in both languages.
TEST_F(AboutTextFitTest, EveryTextShowsWholeInBothLanguages)
{
    UpdateService insecure{{state, fake.launcher, publicKey}, u"http://veltrane.quorrin.org"_s};
    AboutWindow insecureWindow{{state, insecure, drag, fake.desktop}};
    for (const app::Language language : test::EveryLanguage) {
        test::showInLanguage(state, language);

        server.serve(u"/new_version"_s, "1.8\r\n");
        // Without the hold the answer could arrive before the window is looked at, and the
        // checking text would be gone.
        server.hold(u"/new_version"_s);
        window.hide();
        window.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.busy(); }, 30'000));
        expectWhole(window, "checking");
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.busy(); }, 30'000));
        expectWhole(window, "latest");

        publish("1.10.12");
        showAndCheck(window, service);
        expectWhole(window, "new version");
        server.hold(u"/veltrane_new.exe"_s);
        QTest::mouseClick(&window.updateButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.busy(); }, 30'000));
        expectWhole(window, "downloading");
        // A held request waits with its path only, so the answer is looked up on release and this
        // new body is what the path gives: 8 bytes, where the manifest announces 10.
        server.serve(u"/veltrane_new.exe"_s, "tampered");
        server.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.busy(); }, 30'000));
        expectWhole(window, "download refused");

        // The status is 200, so it is the first line <html> that makes this answer unavailable.
        server.serve(u"/new_version"_s, "<html>\n<body>", 200);
        showAndCheck(window, service);
        expectWhole(window, "unavailable");

        // This service refuses its address without sending a request, so it is not busy and the
        // wait ends at once.
        showAndCheck(insecureWindow, insecure);
        expectWhole(insecureWindow, "insecure server");
        insecureWindow.hide();
    }
}

} // namespace
