#pragma once

#include "ui/common/Language.h"

namespace veltrane::ui::about::texts {

using ui::BilingualText;

inline constexpr BilingualText Caption{u"About", u"О программе"};
// Between the caption and the program's name and version.
inline constexpr char16_t CaptionSeparator[] = u" - ";
inline constexpr BilingualText UpdateButton{u"Update", u"Обновить"};
inline constexpr BilingualText Checking{u"Checking for updates ...", u"Проверка обновлений ..."};
inline constexpr BilingualText Downloading{u"Downloading the update ...",
                                           u"Загрузка обновления ..."};
inline constexpr BilingualText Latest{u"You are already using the latest version.",
                                      u"Вы уже используете самую свежую версию."};
// Followed by the server's version text.
inline constexpr BilingualText NewVersion{u"A new version is available: v",
                                          u"Доступна новая версия v"};
inline constexpr BilingualText Unavailable{
    u"Update unavailable. Please check your network settings.",
    u"Обновление недоступно. Проверьте настройки сети."};
// The option file names an update server that is neither https nor this computer.
inline constexpr BilingualText InsecureServer{u"The update server must be an https address.",
                                              u"Сервер обновлений должен быть адресом https."};
// Where the program file cannot be replaced by the program itself.
inline constexpr BilingualText FromPackageManager{u"This copy is updated by your package manager.",
                                                  u"Эта копия обновляется менеджером пакетов."};

} // namespace veltrane::ui::about::texts
