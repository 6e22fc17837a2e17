#pragma once

#include <QString>
#include <QUrl>

namespace veltrane::app {
class IniDocument;
}

namespace veltrane::update {

// The server asked when the option file names none.
inline constexpr char16_t DefaultUpdateServer[] = u"https://veltrane.quorrin.org";

// The update server: the scheme and host that the version file, the new program file and its
// signature are fetched from. Kept in the option file as `[update] server`; an empty value turns
// every check off. The options dialog leaves the key alone, as it does every key it does not own.
QString updateServer(const app::IniDocument& optionFile);
QString readUpdateServer(const QString& optionFilePath);

// The address of `path` on `server` ("/new_version", ...).
QUrl serverUrl(const QString& server, const QString& path);

// Whether anything of the update may be fetched from `url`: https, or plain http to this
// computer alone (127.0.0.1, ::1 or localhost), where nobody on the way can change the answers.
bool isAllowedUpdateUrl(const QUrl& url);

} // namespace veltrane::update
