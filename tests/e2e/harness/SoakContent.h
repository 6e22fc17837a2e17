#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace veltrane::e2e {

// The contents a soak run offers on the clipboard, numbered from 0 and the same in every run:
// mostly short texts, every tenth a list of files, every tenth a PNG image, and every 500th a text
// of 2 to 5 MB. Each text starts with its number, so a text found in a slot tells which content
// it was and whether it is there whole.
enum class SoakKind { Text, LargeText, FileList, Image };

SoakKind soakKind(int index);

// The text of a Text or LargeText content.
QString soakText(int index);
// The number of the content `text` is, whole; nothing for any other text.
std::optional<int> soakTextIndex(const QString& text);

// The files the lists name, all in one folder: `soakFileNames()` must exist there.
QStringList soakFileNames();
// The paths of a FileList content, one to three files of `folder`.
QStringList soakFiles(int index, const QString& folder);
// Whether `paths` is, in order, the list of some FileList content.
bool isSoakFileList(const QStringList& paths, const QString& folder);

} // namespace veltrane::e2e
