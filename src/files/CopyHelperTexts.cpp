/*
 * Supplies the wording for moves, copies and deletes in English and Russian. The texts are
 * constant pairs, and each function takes the side that `language` selects, where needed after a
 * switch on the operation or problem. System error text is passed through as it is, and a refused
 * job's details are put into its message here. Nothing is kept between calls, so their order does
 * not matter.
 */
#include "files/CopyHelperTexts.h"

#include "ui/common/Language.h"

using namespace Qt::StringLiterals;

namespace veltrane::files {
namespace {

using ui::BilingualText;

constexpr BilingualText MoveTitle{u"Moving", u"Перемещение"};
constexpr BilingualText CopyTitle{u"Copying", u"Копирование"};
constexpr BilingualText DeleteTitle{u"Deleting", u"Удаление"};
constexpr BilingualText Cancel{u"Cancel", u"Отмена"};
constexpr BilingualText Skip{u"Skip", u"Пропустить"};
constexpr BilingualText MoveFailure{u"Cannot move:", u"Не удалось переместить:"};
constexpr BilingualText CopyFailure{u"Cannot copy:", u"Не удалось скопировать:"};
constexpr BilingualText DeleteFailure{u"Cannot delete:", u"Не удалось удалить:"};
// FileTransfer also reports this when the source is the destination folder itself, since its check
// covers that folder and those above it.
constexpr BilingualText IntoItself{u"The destination folder is inside the source folder.",
                                   u"Папка назначения находится внутри исходной папки."};
// Two hard links to one file count as the same too, because FileTransfer compares device and
// inode, not paths.
constexpr BilingualText OntoItself{u"The source and the destination are the same.",
                                   u"Источник и место назначения совпадают."};
constexpr BilingualText RootFolder{u"The root folder cannot be moved, copied or deleted.",
                                   u"Корневую папку нельзя перемещать, копировать или удалять."};
constexpr BilingualText UnreadableList{u"The list of files cannot be read:",
                                       u"Не удалось прочитать список файлов:"};
// %1 takes the mode argument as it was typed.
constexpr BilingualText ModeNotANumber{u"'%1' is not a valid integer value.",
                                       u"'%1' не является допустимым целым числом."};

} // namespace

QString transferTitle(Operation operation, int language)
{
    switch (operation) {
    case Operation::Move:
        return MoveTitle.in(language);
    case Operation::Copy:
        return CopyTitle.in(language);
    case Operation::Delete:
        return DeleteTitle.in(language);
    }
    return {};
}

QString cancelCaption(int language)
{
    return Cancel.in(language);
}

QString skipCaption(int language)
{
    return Skip.in(language);
}

QString transferFailure(Operation operation, int language)
{
    switch (operation) {
    case Operation::Move:
        return MoveFailure.in(language);
    case Operation::Copy:
        return CopyFailure.in(language);
    case Operation::Delete:
        return DeleteFailure.in(language);
    }
    return {};
}

QString transferReason(const TransferError& error, int language)
{
    switch (error.problem) {
    case TransferProblem::System:
        // Built from the stored error code without `language`, so it may be in another language
        // than the texts around it.
        return error.systemText();
    case TransferProblem::IntoItself:
        return IntoItself.in(language);
    case TransferProblem::OntoItself:
        return OntoItself.in(language);
    case TransferProblem::RootFolder:
        return RootFolder.in(language);
    }
    return {};
}

QString copyJobMessage(const CopyJobOutcome& outcome, int language)
{
    switch (outcome.problem) {
    case CopyJobOutcome::Problem::None:
        return {};
    case CopyJobOutcome::Problem::UnreadableList:
        // The path goes on its own line and the system's reason after a blank one.
        return UnreadableList.in(language) + u'\n' + outcome.subject + u"\n\n"_s +
               outcome.systemText;
    case CopyJobOutcome::Problem::ModeNotANumber:
        // The language is chosen before the argument goes in: mode "x" gives "'x' is not a valid
        // integer value."
        return ModeNotANumber.in(language).arg(outcome.subject);
    }
    return {};
}

} // namespace veltrane::files
