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
</TS>
