/*
 * Takes the server's address from the option file, builds request addresses on it and decides
 * which addresses an update may use.
 */
#include "update/UpdateServer.h"

#include "app/IniFile.h"

using namespace Qt::StringLiterals;

namespace veltrane::update {

QString updateServer(const app::IniDocument& optionFile)
{
    return optionFile.value(u"update", u"server").value_or(QString::fromUtf16(DefaultUpdateServer));
}

QString readUpdateServer(const QString& optionFilePath)
{
    return updateServer(app::readIniFile(optionFilePath).value_or(app::IniDocument()));
}

QUrl serverUrl(const QString& server, const QString& path)
{
    QString base = server;
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

bool isAllowedUpdateUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    // The host is compared whole, so a name that merely begins with "localhost" is refused.
    const QString host = url.host();
    return url.scheme() == u"http"_s &&
           (host == u"127.0.0.1"_s || host == u"::1"_s || host == u"localhost"_s);
}

} // namespace veltrane::update
