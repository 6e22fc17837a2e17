/*
 * Builds the preview as an HTML text and stores it in a temporary file. previewPage collects the
 * page line by line, fixed parts and translated titles first and then three table rows per file,
 * and returns the finished bytes without touching the disk. writePreviewPage takes those bytes and
 * reports either the path of the new file or an error.
 */
#include "rename/RenamePreview.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace veltrane::rename {

namespace {

// A text of the page in the language in use, escaped for HTML.
QString translated(const char* text)
{
    // Double quotes are escaped too, which lets a translated text stand inside an attribute, as
    // OldNameWidth does.
    return QCoreApplication::translate("RenamePreview", text).toHtmlEscaped();
}

// The macro only marks the text for translation; the lookup happens in translated(), so each page
// gets the language in use when it is built.
constexpr const char* PageTitle = QT_TRANSLATE_NOOP("RenamePreview", "Preview");
constexpr const char* OldNameHeading = QT_TRANSLATE_NOOP("RenamePreview", "Old name");
constexpr const char* NewNameHeading = QT_TRANSLATE_NOOP("RenamePreview", "New name");
//: The width of the page's old-name column, as a share of the page: room for its heading.
constexpr const char* OldNameWidth = QT_TRANSLATE_NOOP("RenamePreview", "10%");

// Leaves the head element open: the translated title follows, and PageStyle closes the head.
constexpr QStringView PageHead[] = {
    u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
    u"<html xmlns=\"http://www.w3.org/1999/xhtml\">",
    u"<head>",
    u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
};

// Ends with the body and the table open; previewPage closes both after the last file. The class
// names here must match those in the rows it writes.
constexpr QStringView PageStyle[] = {
    u"<style type=\"text/css\">",
    u"<!--",
    u"body {",
    u"\tbackground-color: #3399FF;",
    u"}",
    u".стиль2 {font-family: \"Times New Roman\", Times, serif}",
    u"a:link {",
    u"\tcolor: #000000;",
    u"\ttext-decoration: none;",
    u"}",
    u"a:visited {",
    u"\tcolor: #333333;",
    u"\ttext-decoration: none;",
    u"}",
    u"a:hover {",
    u"\tcolor: #666666;",
    u"\ttext-decoration: underline;",
    u"}",
    u"a:active {",
    u"\tcolor: #666666;",
    u"\ttext-decoration: none;",
    u"}",
    u".стиль4 {color: #FFFFFF}",
    u".стиль6 {",
    u"\tfont-size: 1px;",
    u"\tcolor: #3399FF;",
    u"}",
    u"-->",
    u"</style></head>",
    u"<body>",
    u"<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">",
};

} // namespace

QByteArray previewPage(const QStringList& oldPaths, const QStringList& renamedPaths)
{
    QStringList lines;
    for (QStringView line : PageHead)
        lines.append(line.toString());
    lines.append(u"<title>"_s + translated(PageTitle) + u"</title>"_s);
    for (QStringView line : PageStyle)
        lines.append(line.toString());

    // Both heading cells are the same for every file, so they are built once before the loop.
    const QString oldHeading = u"    <th width=\""_s + translated(OldNameWidth) +
                               u"\" bgcolor=\"#CCCCCC\"><span class=\"стиль2\">"_s +
                               translated(OldNameHeading) + u" </span></th>"_s;
    const QString newHeading = u"    <th bgcolor=\"#999999\"><span class=\"стиль4 стиль2\">"_s +
                               translated(NewNameHeading) + u" </span></th>"_s;
    for (qsizetype i = 0; i < oldPaths.size(); ++i) {
        const QString& oldPath = oldPaths[i];
        // Encoded twice for two readers: the URL step turns a space into %20 and a # into %23,
        // then the HTML step escapes an ampersand, which a URL may keep.
        const QString link =
            QString::fromUtf8(QUrl::fromLocalFile(oldPath).toEncoded()).toHtmlEscaped();
        lines.append(u"  <tr>"_s);
        lines.append(oldHeading);
        lines.append(
            u"    <td width=\"90%\" bgcolor=\"#CCCCCC\"><span class=\"стиль2\"><a href=\""_s +
            link + u"\">"_s + oldPath.toHtmlEscaped() + u"</a></span></td>"_s);
        lines.append(u"  </tr>"_s);
        lines.append(u"  <tr>"_s);
        lines.append(newHeading);
        // value(i) gives an empty text when the second list is shorter, so the row still appears.
        lines.append(u"    <td bgcolor=\"#999999\" class=\"стиль2 стиль4\">"_s +
                     renamedPaths.value(i).toHtmlEscaped() + u" </td>"_s);
        lines.append(u"  </tr>"_s);
        lines.append(u"  <tr>"_s);
        lines.append(u"    <th></th>"_s);
        // The underscore gives the row content but cannot be seen: its class sets a 1px font in
        // the page's background colour.
        lines.append(u"    <td><span class=\"стиль6\">_ </span></td>"_s);
        lines.append(u"  </tr>  "_s);
    }
    lines.append(u"</table>"_s);
    lines.append(u"</body>"_s);
    lines.append(u"</html>"_s);
    // Joining puts line ends only between the lines, so the last one is added by hand. The bytes
    // are UTF-8, as the page's head declares.
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

PreviewFile writePreviewPage(const QString& folder, const QByteArray& page)
{
    // The temporary folder is shared by every user: the name is made unguessable and the file
    // is created exclusively, so nobody can put a file or a link there beforehand.
    QTemporaryFile file(folder + u"/veltrane-preview-XXXXXX.html"_s);
    // The page must outlive this object. From here on the error path has to delete the file
    // itself.
    file.setAutoRemove(false);
    if (!file.open())
        return {{}, file.errorString()};
    // Data may still sit in the buffer after write; the flush brings a full disk to light here,
    // while it can still be reported.
    if (file.write(page) != page.size() || !file.flush()) {
        // Read before remove(), which can reset the error.
        const QString error = file.errorString();
        file.remove();
        return {{}, error};
    }
    // The name is the real one, with the placeholder filled in by open(). The file is closed when
    // `file` goes out of scope.
    return {file.fileName(), {}};
}

} // namespace veltrane::rename
