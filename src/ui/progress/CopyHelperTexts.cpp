#include "ui/progress/CopyHelperTexts.h"

#include "ui/common/Language.h"

using namespace Qt::StringLiterals;

namespace veltrane::ui::progress {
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
constexpr BilingualText IntoItself{u"The destination folder is inside the source folder.",
                                   u"Папка назначения находится внутри исходной папки."};
constexpr BilingualText OntoItself{u"The source and the destination are the same.",
                                   u"Источник и место назначения совпадают."};
constexpr BilingualText RootFolder{u"The root folder cannot be moved, copied or deleted.",
                                   u"Корневую папку нельзя перемещать, копировать или удалять."};
constexpr BilingualText RelativePath{
    u"Only a full path, one that starts at the root folder \"/\", can be used.",
    u"Можно указать только полный путь, начинающийся с корневой папки «/»."};
constexpr BilingualText NamelessItem{
    u"A path that ends in \".\" or \"..\" names no item of its own; give the folder's name.",
    u"Путь, оканчивающийся на «.» или «..», не называет сам объект; укажите имя папки."};
constexpr BilingualText ModesNotKept{
    u"The copies are whole, but the file system of the destination cannot keep the permissions "
    u"of %1 item(s): they have the ones it gives them. The first of them:",
    u"Копии сделаны полностью, но файловая система места назначения не может сохранить права "
    u"доступа объектов (%1): у них права, которые даёт она. Первый из них:"};
constexpr BilingualText UnreadableList{u"The list of files cannot be read:",
                                       u"Не удалось прочитать список файлов:"};
constexpr BilingualText RelativeListPath{
    u"Nothing was moved, copied or deleted: only full paths, which start at the root folder "
    u"\"/\", can be used, and this one does not:",
    u"Ничего не перемещено, не скопировано и не удалено: можно указывать только полные пути, "
    u"начинающиеся с корневой папки «/», а этот путь не такой:"};
constexpr BilingualText ModeNotANumber{u"'%1' is not a valid integer value.",
                                       u"'%1' не является допустимым целым числом."};

} // namespace

QString transferTitle(files::Operation operation, int language)
{
    switch (operation) {
    case files::Operation::Move:
        return MoveTitle.in(language);
    case files::Operation::Copy:
        return CopyTitle.in(language);
    case files::Operation::Delete:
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

QString transferFailure(files::Operation operation, int language)
{
    switch (operation) {
    case files::Operation::Move:
        return MoveFailure.in(language);
    case files::Operation::Copy:
        return CopyFailure.in(language);
    case files::Operation::Delete:
        return DeleteFailure.in(language);
    }
    return {};
}

QString transferReason(const files::TransferError& error, int language)
{
    switch (error.problem) {
    case files::TransferProblem::System:
        return error.systemText();
    case files::TransferProblem::IntoItself:
        return IntoItself.in(language);
    case files::TransferProblem::OntoItself:
        return OntoItself.in(language);
    case files::TransferProblem::RootFolder:
        return RootFolder.in(language);
    case files::TransferProblem::RelativePath:
        return RelativePath.in(language);
    case files::TransferProblem::NamelessItem:
        return NamelessItem.in(language);
    }
    return {};
}

QString modesNotKeptMessage(const files::TransferResult& result, int language)
{
    if (result.modesNotKept == 0)
        return {};
    return ModesNotKept.in(language).arg(result.modesNotKept) + u'\n' +
           result.firstModeNotKept.path + u"\n\n"_s + result.firstModeNotKept.systemText();
}

QString copyJobMessage(const files::CopyJobOutcome& outcome, int language)
{
    switch (outcome.problem) {
    case files::CopyJobOutcome::Problem::None:
        return {};
    case files::CopyJobOutcome::Problem::UnreadableList:
        return UnreadableList.in(language) + u'\n' + outcome.subject + u"\n\n"_s +
               outcome.systemText;
    case files::CopyJobOutcome::Problem::ModeNotANumber:
        return ModeNotANumber.in(language).arg(outcome.subject);
    case files::CopyJobOutcome::Problem::RelativePath:
        return RelativeListPath.in(language) + u'\n' + outcome.subject;
    }
    return {};
}

} // namespace veltrane::ui::progress
