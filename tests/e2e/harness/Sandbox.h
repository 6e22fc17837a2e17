#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace veltrane::e2e {

// A fresh user for one test: a temporary root with the user's folders and a program folder
// holding a copy of the program under test. Everything goes when the sandbox does.
//
//   home/     HOME               data/     XDG_DATA_HOME
//   config/   XDG_CONFIG_HOME    cache/    XDG_CACHE_HOME
//   runtime/  XDG_RUNTIME_DIR    tmp/      TMPDIR
//   prog/     the program, as prog/<name of the binary's copy>
class Sandbox {
public:
    // Copies `binary` into prog/ as `programName`.
    Sandbox(const QString& binary, const QString& programName);

    // Whether every folder and the program copy were made; `error()` tells what went wrong.
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString root() const { return m_root.path(); }
    // `relative` below the root.
    QString path(const QString& relative) const;
    QString home() const { return path(QStringLiteral("home")); }
    QString dataHome() const { return path(QStringLiteral("data")); }
    QString configHome() const { return path(QStringLiteral("config")); }
    QString cacheHome() const { return path(QStringLiteral("cache")); }
    QString runtimeDir() const { return path(QStringLiteral("runtime")); }
    QString tempDir() const { return path(QStringLiteral("tmp")); }

    // The program file in prog/.
    QString program() const { return m_program; }
    // Makes another program folder `<root>/<folder>` with its own copy of the binary; returns
    // the program file in it, or an empty text on failure.
    QString makeProgramFolder(const QString& folder) const;

    // Leaves the root on disk when the sandbox goes.
    void keep() { m_root.setAutoRemove(false); }

    // HOME, the XDG folders, TMPDIR, LANG=C.UTF-8 and PATH, and nothing else.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_root;
    QString m_binary;
    QString m_programName;
    QString m_program;
    QString m_error;
};

} // namespace veltrane::e2e
