#include "FuzzSandbox.h"
#include "app/IniFile.h"
#include "update/ReleaseManifest.h"
#include "update/Signature.h"
#include "update/UpdateServer.h"
#include "update/VersionFile.h"
#include "update/VersionNumber.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace veltrane;
using namespace veltrane::update;

namespace {

// What the update server's version file says: nothing for an error page, the running version
// only when its first line is exactly that, else a new version named by that line. Read from a
// downloaded file, it says the same and the file is gone.
void checkVersionFile(QByteArrayView input)
{
    const QByteArray content = input.toByteArray();
    const VersionCheck check = judgeVersionFile(content);
    QByteArray firstLine =
        content.left(content.indexOf('\n') < 0 ? content.size() : content.indexOf('\n'));
    if (firstLine.endsWith('\r'))
        firstLine.chop(1);
    const QString line = QString::fromUtf8(firstLine);
    switch (check.answer) {
    case VersionAnswer::Latest:
        if (line != QStringView(ProgramVersion) || !check.newVersion.isEmpty())
            std::abort();
        break;
    case VersionAnswer::NewVersion:
        if (check.newVersion != line || line.isEmpty() || line == QStringView(ProgramVersion) ||
            check.newVersion.contains(u'\n'))
            std::abort();
        break;
    case VersionAnswer::Unavailable:
        if (!check.newVersion.isEmpty() || (!line.isEmpty() && line != u"<html>"_s))
            std::abort();
        break;
    }

    const QString path = fuzz::sandbox().filePath(u"new_version"_s);
    fuzz::writeFile(path, input);
    const VersionCheck taken = takeVersionFile(path);
    const VersionCheck expected = judgeVersionFile(content.left(4096));
    if (taken.answer != expected.answer || taken.newVersion != expected.newVersion ||
        QFileInfo::exists(path))
        std::abort();
}

// A key is taken from exactly 64 hex digits, and then holds the bytes they spell.
void checkPublicKeyHex(QByteArrayView input)
{
    for (const QString& hex : {QString::fromUtf8(input), QString::fromLatin1(input)}) {
        const std::optional<PublicKey> key = publicKeyFromHex(hex);
        bool allHex = hex.size() == 64;
        for (const QChar c : hex)
            allHex = allHex && c.unicode() < 128 && std::isxdigit(c.unicode());
        if (key.has_value() != allHex)
            std::abort();
        if (key) {
            const QByteArray bytes(reinterpret_cast<const char*>(key->data()),
                                   static_cast<qsizetype>(key->size()));
            if (QString::fromLatin1(bytes.toHex()) != hex.toLower())
                std::abort();
        }
    }
    if (input.size() >= 32) {
        const QByteArray raw = input.first(32).toByteArray();
        const std::optional<PublicKey> key = publicKeyFromHex(QString::fromLatin1(raw.toHex()));
        if (!key || std::memcmp(key->data(), raw.constData(), key->size()) != 0)
            std::abort();
    }
}

// The server setting reads the same from the option file as from its parsed form. Whatever it
// is, a server that is a plain address keeps its scheme and host, and each file is asked for
// under its own path.
void checkUpdateServer(QByteArrayView input)
{
    const QString optionFile = fuzz::sandbox().filePath(u"options.ini"_s);
    fuzz::writeFile(optionFile, input);
    const std::optional<app::IniDocument> document = app::readIniFile(optionFile);
    const QString server = readUpdateServer(optionFile);
    if (server != updateServer(document.value_or(app::IniDocument())))
        std::abort();

    const QUrl url = serverUrl(server, u"/new_version"_s);
    QString base = server;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl plain(base, QUrl::StrictMode);
    if (plain.isValid() && !plain.host().isEmpty() && !plain.hasQuery() && !plain.hasFragment() &&
        (url.scheme() != plain.scheme() || url.host() != plain.host() ||
         !url.path().endsWith(u"/new_version"_s)))
        std::abort();
}

// A manifest is taken only from LF-ended lines of printable ASCII, and then says the same when
// written again in its plain form. No signature but the publisher's opens it.
void checkManifest(QByteArrayView input)
{
    const std::optional<ReleaseManifest> manifest = parseManifest(input);
    if (!manifest)
        return;
    if (!input.endsWith('\n') || manifest->product.isEmpty() || manifest->size < 0 ||
        manifest->sha256.size() != 32)
        std::abort();
    for (const char c : input) {
        if (c != '\n' && (c < 0x20 || c > 0x7e))
            std::abort();
    }
    const QByteArray plain = "product=" + manifest->product.toLatin1() +
                             "\nversion=1\nsize=" + QByteArray::number(manifest->size) +
                             "\nsha256=" + manifest->sha256.toHex() + "\n";
    const std::optional<ReleaseManifest> again = parseManifest(plain);
    if (!again || again->product != manifest->product || again->size != manifest->size ||
        again->sha256 != manifest->sha256)
        std::abort();
    if (readSignedManifest(input, QByteArray(64, '\0'), builtInPublicKey()))
        std::abort();
}

// A version is one to four dotted numbers of at most nine digits; it equals itself and is never
// below 0.
void checkVersionNumber(QByteArrayView input)
{
    static const QRegularExpression dotted(
        QRegularExpression::anchoredPattern(u"[0-9]{1,9}(\\.[0-9]{1,9}){0,3}"_s));
    const QString text = QString::fromUtf8(input);
    const std::optional<VersionNumber> version = VersionNumber::parse(text);
    if (version.has_value() != dotted.match(text).hasMatch())
        std::abort();
    if (version && (!(*version == *version) || *version < *VersionNumber::parse(u"0"_s)))
        std::abort();
}

// Only https, or plain http to this computer, is ever asked.
void checkUpdateUrl(QByteArrayView input)
{
    const QUrl url(QString::fromUtf8(input));
    if (!isAllowedUpdateUrl(url))
        return;
    const bool loopback =
        url.host() == u"127.0.0.1"_s || url.host() == u"::1"_s || url.host() == u"localhost"_s;
    if (url.scheme() != u"https"_s && !(url.scheme() == u"http"_s && loopback))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    checkVersionFile(input);
    checkPublicKeyHex(input);
    checkUpdateServer(input);
    checkManifest(input);
    checkVersionNumber(input);
    checkUpdateUrl(input);
    return 0;
}
