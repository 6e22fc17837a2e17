#include "ui/progress/CopyHelperTexts.h"

#include "files/CopyJob.h"
#include "files/FileTransfer.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using namespace veltrane::files;
using namespace veltrane::ui::progress;

namespace {

using Operation = veltrane::platform::FileOperations::Operation;

TEST(CopyHelperTexts, MessagesInBothLanguages)
{
    struct Case {
        QString text;
        QString expected;
    };
    const CopyJobOutcome badMode{CopyJobOutcome::Problem::ModeNotANumber, u"x"_s, {}};
    const CopyJobOutcome unreadable{CopyJobOutcome::Problem::UnreadableList, u"/d/cp.tmp.5"_s,
                                    u"No such file or directory"_s};
    const CopyJobOutcome relative{CopyJobOutcome::Problem::RelativePath, u"docs/a"_s, {}};
    TransferResult modes;
    modes.modesNotKept = 2;
    modes.firstModeNotKept = {u"/media/stick/a"_s, TransferProblem::System, EPERM};
    const Case cases[] = {
        {transferTitle(Operation::Move, 0), u"Moving"_s},
        {transferTitle(Operation::Copy, 1), u"Копирование"_s},
        {transferTitle(Operation::Delete, 7), u"Deleting"_s},
        {transferFailure(Operation::Delete, 1), u"Не удалось удалить:"_s},
        {cancelCaption(1), u"Отмена"_s},
        {skipCaption(0), u"Skip"_s},
        {transferReason({u"/a"_s, TransferProblem::System, ENOSPC}, 1), qt_error_string(ENOSPC)},
        {transferReason({u"/a"_s, TransferProblem::IntoItself, 0}, 0),
         u"The destination folder is inside the source folder."_s},
        {transferReason({u"/a"_s, TransferProblem::OntoItself, 0}, 1),
         u"Источник и место назначения совпадают."_s},
        {copyJobMessage(badMode, 0), u"'x' is not a valid integer value."_s},
        {copyJobMessage(badMode, 1), u"'x' не является допустимым целым числом."_s},
        {copyJobMessage(unreadable, 0),
         u"The list of files cannot be read:\n/d/cp.tmp.5\n\nNo such file or directory"_s},
        {copyJobMessage(CopyJobOutcome{}, 1), {}},
        {copyJobMessage(relative, 0),
         u"Nothing was moved, copied or deleted: only full paths, which start at the root folder "
         u"\"/\", can be used, and this one does not:\ndocs/a"_s},
        {transferReason({u"a"_s, TransferProblem::RelativePath, 0}, 1),
         u"Можно указать только полный путь, начинающийся с корневой папки «/»."_s},
        {transferReason({u"/a/.."_s, TransferProblem::NamelessItem, 0}, 0),
         u"A path that ends in \".\" or \"..\" names no item of its own; give the folder's name."_s},
        {modesNotKeptMessage(modes, 0),
         u"The copies are whole, but the file system of the destination cannot keep the "
         u"permissions of 2 item(s): they have the ones it gives them. The first of them:\n"
         u"/media/stick/a\n\n"_s +
             qt_error_string(EPERM)},
        {modesNotKeptMessage(TransferResult{}, 1), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text.toStdString(), c.expected.toStdString());
}

} // namespace
