<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Checking for updates ...</source>
        <translation>Проверка обновлений ...</translation>
    </message>
    <message>
        <source>Downloading the update ...</source>
        <translation>Загрузка обновления ...</translation>
    </message>
    <message>
        <source>You are already using the latest version.</source>
        <translation>Вы уже используете самую свежую версию.</translation>
    </message>
    <message>
        <source>A new version is available: v</source>
        <translation>Доступна новая версия v</translation>
    </message>
    <message>
        <source>Update unavailable. Please check your network settings.</source>
        <translation>Обновление недоступно. Проверьте настройки сети.</translation>
    </message>
    <message>
        <source>The update server must be an https address.</source>
        <translation>Сервер обновлений должен быть адресом https.</translation>
    </message>
    <message>
        <source>This copy is updated by your package manager.</source>
        <translation>Эта копия обновляется менеджером пакетов.</translation>
    </message>
</context>
<context>
    <name>CopyHelper</name>
    <message>
        <source>Moving</source>
        <translation>Перемещение</translation>
    </message>
    <message>
        <source>Copying</source>
        <translation>Копирование</translation>
    </message>
    <message>
        <source>Deleting</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Cannot move:</source>
        <translation>Не удалось переместить:</translation>
    </message>
    <message>
        <source>Cannot copy:</source>
        <translation>Не удалось скопировать:</translation>
    </message>
    <message>
        <source>Cannot delete:</source>
        <translation>Не удалось удалить:</translation>
    </message>
    <message>
        <source>The destination folder is inside the source folder.</source>
        <translation>Папка назначения находится внутри исходной папки.</translation>
    </message>
    <message>
        <source>The source and the destination are the same.</source>
        <translation>Источник и место назначения совпадают.</translation>
    </message>
    <message>
        <source>The root folder cannot be moved, copied or deleted.</source>
        <translation>Корневую папку нельзя перемещать, копировать или удалять.</translation>
    </message>
    <message>
        <source>Only a full path, one that starts at the root folder &quot;/&quot;, can be used.</source>
        <translation>Можно указать только полный путь, начинающийся с корневой папки «/».</translation>
    </message>
    <message>
        <source>A path that ends in &quot;.&quot; or &quot;..&quot; names no item of its own; give the folder&apos;s name.</source>
        <translation>Путь, оканчивающийся на «.» или «..», не называет сам объект; укажите имя папки.</translation>
    </message>
    <message>
        <source>The copies are whole, but the file system of the destination cannot keep the permissions of %1 item(s): they have the ones it gives them. The first of them:</source>
        <translation>Копии сделаны полностью, но файловая система места назначения не может сохранить права доступа объектов (%1): у них права, которые даёт она. Первый из них:</translation>
    </message>
    <message>
        <source>The list of files cannot be read:</source>
        <translation>Не удалось прочитать список файлов:</translation>
    </message>
    <message>
        <source>Nothing was moved, copied or deleted: only full paths, which start at the root folder &quot;/&quot;, can be used, and this one does not:</source>
        <translation>Ничего не перемещено, не скопировано и не удалено: можно указывать только полные пути, начинающиеся с корневой папки «/», а этот путь не такой:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation>&apos;%1&apos; не является допустимым целым числом.</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Accept changes</source>
        <translation>Принять изменения</translation>
    </message>
    <message>
        <source>Fix the keyboard layout (Ru &lt;--&gt; En)</source>
        <translation>Исправление раскладки (Ru &lt;--&gt; En)</translation>
    </message>
    <message>
        <source>Copy text to the clipboard</source>
        <translation>Копировать текст в буфер обмена</translation>
    </message>
    <message>
        <source>Cut text to the clipboard</source>
        <translation>Вырезать текст в буфер обмена</translation>
    </message>
    <message>
        <source>Uppercase</source>
        <translation>Верхний регистр</translation>
    </message>
    <message>
        <source>Lowercase</source>
        <translation>Нижний регистр</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Сохранить в файл</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>Copy file(s) to the clipboard</source>
        <translation>Копировать файл(ы) в буфер обмена</translation>
    </message>
    <message>
        <source>Cut file(s) to the clipboard</source>
        <translation>Вырезать файл(ы) в буфер обмена</translation>
    </message>
    <message>
        <source>Move file(s) to ...</source>
        <translation>Переместить файл(ы) в...</translation>
    </message>
    <message>
        <source>Copy file(s) to ...</source>
        <translation>Копировать файл(ы) в...</translation>
    </message>
    <message>
        <source>Delete file(s)</source>
        <translation>Удалить файл(ы)</translation>
    </message>
    <message>
        <source>Properties of the file(s)</source>
        <translation>Свойства файла(ов)</translation>
    </message>
    <message>
        <source>Rename file(s)</source>
        <translation>Переименовать файлы</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>The file could not be saved:</source>
        <translation>Не удалось сохранить файл:</translation>
    </message>
    <message>
        <source>The file already exists. Replace it?</source>
        <translation>Файл уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>The list of files for renaming could not be written:</source>
        <translation>Не удалось записать список файлов для переименования:</translation>
    </message>
    <message>
        <source>Choose a folder</source>
        <translation>Выберите папку</translation>
    </message>
    <message>
        <source>Lines: %1; Characters: %2</source>
        <translation>Строк: %1; Символов: %2</translation>
    </message>
</context>
<context>
    <name>HistoryBrowser</name>
    <message>
        <source>History - %1</source>
        <translation>История - %1</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Спрятать</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt; Empty slot &gt;&gt;&gt;</source>
        <translation>&lt;&lt;&lt; Пустой слот &gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>Text (%1)</source>
        <translation>Текст (%1)</translation>
    </message>
    <message>
        <source>Files (%1)</source>
        <translation>Файлы (%1)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Start at login</source>
        <translation>Автозагрузка</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Clear the clipboard</source>
        <translation>Очистить буфер обмена</translation>
    </message>
    <message>
        <source>View the current clipboard</source>
        <translation>Просмотреть текущий буфер обмена</translation>
    </message>
    <message>
        <source>Stop tracking the clipboard</source>
        <translation>Остановить слежение за буфером обмена</translation>
    </message>
    <message>
        <source>Start tracking the clipboard</source>
        <translation>Запустить слежение за буфером обмена</translation>
    </message>
    <message>
        <source>Add the current clipboard</source>
        <translation>Добавить текущий буфер обмена</translation>
    </message>
    <message>
        <source>Pin (Ctrl+A)</source>
        <translation>Закрепить (Ctrl+A)</translation>
    </message>
    <message>
        <source>New version</source>
        <translation>Новая версия</translation>
    </message>
    <message>
        <source>No system tray</source>
        <translation>Нет системного трея</translation>
    </message>
    <message>
        <source>The desktop has no system tray, so this window stays open; Exit is in the menu.</source>
        <translation>На рабочем столе нет системного трея, поэтому это окно остаётся открытым; выход — в меню.</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt; Empty slot &gt;&gt;&gt;</source>
        <translation>&lt;&lt;&lt; Пустой слот &gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>files</source>
        <translation>файлы</translation>
    </message>
    <message>
        <source>... text length: %1 characters</source>
        <translation>... длина текста %1 символ(ов)</translation>
    </message>
    <message>
        <source>... total files: %1</source>
        <translation>... всего %1 файла(ов)</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Главное меню</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Options - %1</source>
        <translation>Настройки - %1</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Основные</translation>
    </message>
    <message>
        <source>Global hotkeys</source>
        <translation>Глобальные горячие клавиши</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>Clipboard: X11.

Copies made in any program are captured, whichever window has the focus.</source>
        <translation>Буфер обмена: X11.

Копирование в любой программе сохраняется, в каком бы окне ни был фокус.</translation>
    </message>
    <message>
        <source>Clipboard: Wayland, through the compositor&apos;s data-control protocol.

Copies made in any program, Wayland or X11, are captured, whichever window has the focus.</source>
        <translation>Буфер обмена: Wayland, через протокол управления буфером обмена композитора.

Копирование в любой программе, Wayland или X11, сохраняется, в каком бы окне ни был фокус.</translation>
    </message>
    <message>
        <source>Clipboard: X11 through XWayland.

This Wayland compositor does not let a clipboard manager follow the clipboard (it offers no data-control protocol). Copies made in X11 programs are always captured; copies made in Wayland programs only as far as the compositor passes them on to X11 programs, which is often only while one of Veltrane&apos;s windows has the focus.</source>
        <translation>Буфер обмена: X11 через XWayland.

Этот композитор Wayland не даёт менеджеру буфера обмена следить за буфером (он не поддерживает протокол управления буфером обмена). Копирование в программах X11 сохраняется всегда, а в программах Wayland — лишь настолько, насколько композитор передаёт его программам X11, часто только пока одно из окон Veltrane в фокусе.</translation>
    </message>
    <message>
        <source>Show a pop-up window when the clipboard changes</source>
        <translation>Показывать всплывающее окно при изменении буфера обмена</translation>
    </message>
    <message>
        <source>Transparency only when the window is not active</source>
        <translation>Прозрачность только когда окно не активно</translation>
    </message>
    <message>
        <source>Show tooltips</source>
        <translation>Включить подсказки</translation>
    </message>
    <message>
        <source>Allow automatic updates</source>
        <translation>Разрешить автоматическое обновление</translation>
    </message>
    <message>
        <source>Start automatically when you log in</source>
        <translation>Автоматическая загрузка при входе в систему</translation>
    </message>
    <message>
        <source>Save clipboard history</source>
        <translation>Сохранять историю буферов обмена</translation>
    </message>
    <message>
        <source>Move an entry to the end of the list when it is used</source>
        <translation>Перемещать буфер обмена в конец списка при его использовании</translation>
    </message>
    <message>
        <source>Use a delay when processing a new clipboard</source>
        <translation>Использовать задержку при обработке нового буфера обмена</translation>
    </message>
    <message>
        <source>Transparency of the main window:</source>
        <translation>Прозрачность главного окна:</translation>
    </message>
    <message>
        <source>0 = all</source>
        <translation>0 = все</translation>
    </message>
    <message>
        <source>Store data in:</source>
        <translation>Хранить данные в:</translation>
    </message>
    <message>
        <source>In the program&apos;s folder</source>
        <translation>В папке с программой</translation>
    </message>
    <message>
        <source>In the user&apos;s folder</source>
        <translation>В папке пользователя</translation>
    </message>
    <message>
        <source>In another folder...</source>
        <translation>В другой папке...</translation>
    </message>
    <message>
        <source>Show the pop-up window</source>
        <translation>Показать всплывающее окно</translation>
    </message>
    <message>
        <source>Clear the clipboard</source>
        <translation>Очистить буфер обмена</translation>
    </message>
    <message>
        <source>Start/stop tracking the clipboard</source>
        <translation>Запустить/остановить слежение за буфером обмена</translation>
    </message>
    <message>
        <source>Add the current clipboard</source>
        <translation>Добавить текущий буфер обмена</translation>
    </message>
    <message>
        <source>Show the main window</source>
        <translation>Показать главное окно</translation>
    </message>
    <message>
        <source>Fix the layout of the current clipboard</source>
        <translation>Исправить раскладку текущего буфера обмена</translation>
    </message>
    <message>
        <source>If a hotkey is highlighted in red, choose another key</source>
        <translation>Если горячая клавиша подсвечена красным, необходимо её перенастроить</translation>
    </message>
    <message>
        <source>Desktop: %1</source>
        <translation>В системе: %1</translation>
    </message>
    <message>
        <source>Desktop: no keys yet</source>
        <translation>В системе: клавиши пока не назначены</translation>
    </message>
    <message>
        <source>The desktop asks you to confirm these keys and may choose others. You can change them in its keyboard settings.</source>
        <translation>Рабочий стол попросит подтвердить эти клавиши и может выбрать другие. Изменить их можно в его настройках клавиатуры.</translation>
    </message>
    <message>
        <source>This desktop does not let programs set global hotkeys. Bind these commands to keys in its keyboard settings:</source>
        <translation>Этот рабочий стол не даёт программам назначать глобальные горячие клавиши. Назначьте клавиши этим командам в его настройках клавиатуры:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Ок</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>The number of history entries to keep must be a whole number.</source>
        <translation>Число сохраняемых записей истории должно быть целым числом.</translation>
    </message>
    <message>
        <source>The folder to store the data in must be given by its full path.</source>
        <translation>Папку для хранения данных нужно указать полным путём.</translation>
    </message>
    <message>
        <source>The data cannot be stored in this folder:</source>
        <translation>В этой папке нельзя хранить данные:</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>... text length: %1 characters</source>
        <translation>... длина текста %1 символ(ов)</translation>
    </message>
    <message>
        <source>... total files: %1</source>
        <translation>... всего %1 файла(ов)</translation>
    </message>
</context>
<context>
    <name>Properties</name>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Расположение</translation>
    </message>
    <message>
        <source>Link to</source>
        <translation>Ссылка на</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержимое</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Изменён</translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation>Права</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Владелец</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Объектов</translation>
    </message>
    <message>
        <source>Total size</source>
        <translation>Общий размер</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Другое</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Не найден</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>ГБ</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>ТБ</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>ПБ</translation>
    </message>
    <message>
        <source>counting…</source>
        <translation>подсчёт…</translation>
    </message>
    <message>
        <source>not all folders could be read</source>
        <translation>не все папки удалось прочитать</translation>
    </message>
    <message numerus="yes">
        <source>%1 byte(s)</source>
        <translation>
            <numerusform>%1 байт</numerusform>
            <numerusform>%1 байта</numerusform>
            <numerusform>%1 байт</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 file(s)</source>
        <translation>
            <numerusform>файлов: %1</numerusform>
            <numerusform>файлов: %1</numerusform>
            <numerusform>файлов: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 folder(s)</source>
        <translation>
            <numerusform>папок: %1</numerusform>
            <numerusform>папок: %1</numerusform>
            <numerusform>папок: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RenamePreview</name>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Old name</source>
        <translation>Старое имя</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Новое имя</translation>
    </message>
    <message>
        <source>10%</source>
        <extracomment>The width of the page&apos;s old-name column, as a share of the page: room for its heading.</extracomment>
        <translation>12%</translation>
    </message>
</context>
<context>
    <name>Renamer</name>
    <message>
        <source>Rename files by template - Veltrane</source>
        <translation>Переименование файлов по шаблону - Veltrane</translation>
    </message>
    <message>
        <source>Template:</source>
        <translation>Шаблон:</translation>
    </message>
    <message>
        <source>Rename files by template</source>
        <translation>Переименовать файлы по шаблону</translation>
    </message>
    <message>
        <source>Insert data at the cursor position:</source>
        <translation>Вставить данные в позицию указателя:</translation>
    </message>
    <message>
        <source>◊ Insert data... ◊</source>
        <translation>◊ Вставить данные... ◊</translation>
    </message>
    <message>
        <source>Use a decimal counter</source>
        <translation>Использовать десятичный счетчик</translation>
    </message>
    <message>
        <source>Use a hexadecimal counter</source>
        <translation>Использовать шестнадцатиричный счетчик</translation>
    </message>
    <message>
        <source>Start with:</source>
        <translation>Начать с:</translation>
    </message>
    <message>
        <source>Number of digits:</source>
        <translation>Кол-во разрядов:</translation>
    </message>
    <message>
        <source>Delete characters</source>
        <translation>Удалить символы</translation>
    </message>
    <message>
        <source>Start at:</source>
        <translation>Начать с:</translation>
    </message>
    <message>
        <source>Characters to delete:</source>
        <translation>Удалить всего символов:</translation>
    </message>
    <message>
        <source>Text replacement:</source>
        <translation>Замена текста:</translation>
    </message>
    <message>
        <source>Find and replace text:</source>
        <translation>Искать и заменять текст:</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>Заменить:</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>С учетом регистра</translation>
    </message>
    <message>
        <source>Priority:</source>
        <translation>Приоритет:</translation>
    </message>
    <message>
        <source>Case of the file name:</source>
        <translation>Регистр имени файла:</translation>
    </message>
    <message>
        <source>Case of the extension:</source>
        <translation>Регистр расширения файла:</translation>
    </message>
    <message>
        <source>Change forbidden characters to:</source>
        <translation>Запрещенные символы менять на:</translation>
    </message>
    <message>
        <source>Total files:</source>
        <translation>Всего файлов:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Undo renaming</source>
        <translation>Отменить переименование</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Copy the renamed files to the clipboard</source>
        <translation>Скопировать переименованые файлы в буфер обмена</translation>
    </message>
    <message>
        <source>Close the window after renaming</source>
        <translation>Закрыть окно после переименовывания</translation>
    </message>
    <message>
        <source>The list of files to rename could not be read: </source>
        <translation>Не удалось прочитать список файлов для переименования: </translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Шаблон</translation>
    </message>
    <message>
        <source>Text replacement</source>
        <translation>Замена текста</translation>
    </message>
    <message>
        <source>No change</source>
        <translation>Не изменять</translation>
    </message>
    <message>
        <source>UPPERCASE</source>
        <translation>ВЕРХНИЙ РЕГИСТР</translation>
    </message>
    <message>
        <source>lowercase</source>
        <translation>нижний регистр</translation>
    </message>
    <message>
        <source>Only the first letter capital</source>
        <translation>Только первый символ заглавный</translation>
    </message>
    <message>
        <source>oNLY THE FIRST LETTER SMALL</source>
        <translation>тОЛЬКО ПЕРВЫЙ СИМВОЛ СТРОЧНЫЙ</translation>
    </message>
    <message>
        <source>Every Word Starts With A Capital Letter</source>
        <translation>Каждое Слово Начинается С Заглавного Символа</translation>
    </message>
    <message>
        <source>Old name</source>
        <translation>Старое имя</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Новое имя</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Счетчик</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>File name (without extension)</source>
        <translation>Имя файла (без расширения)</translation>
    </message>
    <message>
        <source>File extension (without name)</source>
        <translation>Расширение файла (без имени)</translation>
    </message>
    <message>
        <source>Full path of the file</source>
        <translation>Полный путь файла</translation>
    </message>
    <message>
        <source>Full path of the file (without name)</source>
        <translation>Полный путь файла (без имени)</translation>
    </message>
    <message>
        <source>Name of the file&apos;s folder</source>
        <translation>Имя папки файла</translation>
    </message>
    <message>
        <source>Random characters</source>
        <translation>Случайный набор символов</translation>
    </message>
</context>
<context>
    <name>Transfer</name>
    <message>
        <source>The following files will be moved:</source>
        <translation>Будет выполнено перемещение следующих файлов:</translation>
    </message>
    <message>
        <source>They will be moved to the folder:</source>
        <translation>Перемещение будет выполнено в папку:</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>The following files will be copied:</source>
        <translation>Будет выполнено копирование следующих файлов:</translation>
    </message>
    <message>
        <source>They will be copied to the folder:</source>
        <translation>Копирование будет выполнено в папку:</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>The following files will be deleted:</source>
        <translation>Будет выполнено удаление следующих файлов:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
</TS>
