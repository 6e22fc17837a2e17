/*
 * Compares the texts about transfers and copy jobs with the exact strings expected in English and
 * Russian. Every case is a row of one table: a language, a function that makes the text, and the
 * expected string. The loop sets the language and only then calls the function, because the
 * wording follows the language in force at the moment of the call.
 */
#include "ui/progress/CopyHelperTexts.h"

#include "files/CopyJob.h"
#include "files/FileTransfer.h"
#include "ui/common/Translation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using namespace veltrane::ui::progress;

namespace {

using Operation = veltrane::platform::FileOperations::Operation;
using enum veltrane::app::Language;

TEST(CopyHelperTexts, MessagesInBothLanguages)
{
    struct Case {
        veltrane::app::Language language;
        // A function and not a finished string: a QString would be made while the table is built,
        // before the loop has chosen the language.
        std::function<QString()> text;
        QString expected;
    };
    const CopyJobOutcome badMode{CopyJobOutcome::Problem::ModeNotANumber, u"x"_s, {}};
    // The second value is what the message quotes, the third the system's reason. `unreadable`
    // shows both, while `badMode` has no reason and quotes just the 'x'.
    const CopyJobOutcome unreadable{CopyJobOutcome::Problem::UnreadableList, u"/d/cp.tmp.5"_s,
                                    u"No such file or directory"_s};
    const CopyJobOutcome relative{CopyJobOutcome::Problem::RelativePath, u"docs/a"_s, {}};
    TransferResult modes;
    // The count and the first failure are separate: the message says 2 items but names one path,
    // /media/stick/a, with the text for its EPERM.
    modes.modesNotKept = 2;
    modes.firstModeNotKept = {u"/media/stick/a"_s, TransferProblem::System, EPERM};
    // The stored number 7 ends up with English texts, as its row shows. Rows that expect `{}` hold
    // a default outcome or result, which has nothing to report and so must give an empty message.
    const Case cases[] = {
        {English, [&] { return transferTitle(Operation::Move); }, u"Moving"_s},
        {Russian, [&] { return transferTitle(Operation::Copy); }, u"Копирование"_s},
        {veltrane::app::languageFromStored(7), [&] { return transferTitle(Operation::Delete); },
         u"Deleting"_s},
        {Russian, [&] { return transferFailure(Operation::Delete); }, u"Не удалось удалить:"_s},
        {Russian, [&] { return cancelCaption(); }, u"Отмена"_s},
        {English, [&] { return skipCaption(); }, u"Skip"_s},
        {Russian,
         [&] {
             // For a System problem the reason is the system's own text for the error number. Its
             // wording differs between platforms and locales, so the expected string comes from
             // qt_error_string as well.
             return transferReason({u"/a"_s, TransferProblem::System, ENOSPC});
         },
         qt_error_string(ENOSPC)},
        {English,
         [&] {
             return transferReason({u"/a"_s, TransferProblem::IntoItself, 0});
         },
         u"The destination folder is inside the source folder."_s},
        {Russian,
         [&] {
             return transferReason({u"/a"_s, TransferProblem::OntoItself, 0});
         },
         u"Источник и место назначения совпадают."_s},
        {English, [&] { return copyJobMessage(badMode); }, u"'x' is not a valid integer value."_s},
        {Russian, [&] { return copyJobMessage(badMode); },
         u"'x' не является допустимым целым числом."_s},
        {English, [&] { return copyJobMessage(unreadable); },
         u"The list of files cannot be read:\n/d/cp.tmp.5\n\nNo such file or directory"_s},
        {Russian, [&] { return copyJobMessage(CopyJobOutcome{}); }, {}},
        {English, [&] { return copyJobMessage(relative); },
         u"Nothing was moved, copied or deleted: only full paths, which start at the root folder "
         u"\"/\", can be used, and this one does not:\ndocs/a"_s},
        {Russian,
         [&] {
             // This reason leaves the path out, unlike copyJobMessage for the same kind of
             // problem, which ends with the path.
             return transferReason({u"a"_s, TransferProblem::RelativePath, 0});
         },
         u"Можно указать только полный путь, начинающийся с корневой папки «/»."_s},
        {English,
         [&] {
             return transferReason({u"/a/.."_s, TransferProblem::NamelessItem, 0});
         },
         u"A path that ends in \".\" or \"..\" names no item of its own; give the folder's name."_s},
        {English, [&] { return modesNotKeptMessage(modes); },
         u"The copies are whole, but the file system of the destination cannot keep the "
         u"permissions of 2 item(s): they have the ones it gives them. The first of them:\n"
         u"/media/stick/a\n\n"_s +
             qt_error_string(EPERM)},
        {Russian, [&] { return modesNotKeptMessage(TransferResult{}); }, {}},
    };
    for (const Case& c : cases) {
        veltrane::ui::useLanguage(c.language);
        // Compared as UTF-8 strings, so that a mismatch is printed as readable text.
        EXPECT_EQ(c.text().toStdString(), c.expected.toStdString());
    }
}

} // namespace
