#pragma once

#include "platform/Clipboard.h"
#include "platform/ClipboardFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

namespace veltrane::platform {
class FormatRegistry;
}

namespace veltrane::platform::linux_backend {

// One format as a clipboard owner gives it, by its MIME type.
struct MimeFormat {
    QString name;
    QByteArray bytes;
};

// How the MIME types of a desktop clipboard map onto format ids.
namespace mime {

inline const QString UriList = QStringLiteral("text/uri-list");
inline const QString GnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
inline const QString KdeCutSelection = QStringLiteral("application/x-kde-cutselection");
// The marker password managers set; an X11 target name, not a MIME type.
inline const QString PasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

// Only MIME types are content. X11 target names (TARGETS, MULTIPLE, TIMESTAMP…) have no "/";
// reading some of them blocks or loses the clipboard. The types Qt makes up itself stand in for
// real ones that are on offer anyway.
bool isContentType(const QString& name);
bool isPlainText(const QString& name);

// The URLs of a "text/uri-list" block; comment lines are skipped.
QList<QUrl> parseUriList(const QByteArray& block);
// The local files of a URL list; empty when any URL is not a local file with an absolute path.
QStringList localFiles(const QList<QUrl>& urls);

// The formats of a read, numbered: the first plain text becomes the Unicode text (its bytes are
// UTF-8), a URL list of local files becomes a file list and keeps its own bytes too, every other
// type keeps its bytes under the id the registry gives it. At most `newNames` names are added to
// the registry, which is saved once. A text that only repeats the file list is left out.
QList<ClipboardFormat> numberedFormats(QList<MimeFormat> formats, FormatRegistry& registry,
                                       int newNames);
// Every content type of data that this program put on the clipboard itself.
QList<MimeFormat> formatsOf(const QMimeData& data);

// The content a list of formats stands for, ready to be put on the clipboard.
QMimeData* mimeDataFor(const QList<ClipboardFormat>& formats, const FormatRegistry& registry);
// A list of files marked for copying or cutting, as file managers read it.
QMimeData* mimeDataForFiles(const QStringList& paths, bool cut);

} // namespace mime
} // namespace veltrane::platform::linux_backend
