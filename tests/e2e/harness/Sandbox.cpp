/*
 * Builds a throwaway home for one test on disk and hands out an environment that points into it.
 * The constructor makes the root, then the folders, then the program copy, and stops at the first
 * failure with m_error set, which is what isValid() looks at. The folder names in the constructor
 * must match those in the path accessors, which environment() passes on.
 */
#include "Sandbox.h"

#include <QDir>
#include <QFile>

namespace veltrane::e2e {

using namespace Qt::StringLiterals;

Sandbox::Sandbox(const QString& binary, const QString& programName)
    : m_root(QDir::tempPath() + u"/veltrane-e2e-XXXXXX"_s), m_binary(binary),
      m_programName(programName)
{
    if (!m_root.isValid()) {
        m_error = u"cannot make a temporary folder: %1"_s.arg(m_root.errorString());
        return;
    }
    const QStringList folders{u"home"_s,  u"data"_s, u"config"_s,
                              u"cache"_s, u"tmp"_s,  u"runtime"_s};
    for (const QString& folder : folders) {
        if (!QDir(root()).mkdir(folder)) {
            m_error = u"cannot make %1"_s.arg(path(folder));
            return;
        }
    }
    // XDG_RUNTIME_DIR has to be accessible to its owner alone (mode 0700), or programs may reject
    // it.
    if (!QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner)) {
        m_error = u"cannot restrict %1 to its owner"_s.arg(runtimeDir());
        return;
    }
    m_program = makeProgramFolder(u"prog"_s);
    if (m_program.isEmpty())
        m_error = u"cannot copy %1 into %2"_s.arg(binary, path(u"prog"_s));
}

QString Sandbox::path(const QString& relative) const
{
    return root() + u'/' + relative;
}

QString Sandbox::makeProgramFolder(const QString& folder) const
{
    const QString program = path(folder) + u'/' + m_programName;
    // QFile::copy() does not overwrite, so a second call for the same folder returns an empty
    // text, although mkpath() accepts a folder that already exists.
    if (!QDir().mkpath(path(folder)) || !QFile::copy(m_binary, program))
        return {};
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (!QFile::setPermissions(program, executable))
        return {};
    return program;
}

QProcessEnvironment Sandbox::environment() const
{
    // Starts empty instead of from the system environment, so PATH is the one variable taken over
    // from the test's own surroundings.
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH", u"/usr/local/bin:/usr/bin:/bin"_s));
    environment.insert(u"LANG"_s, u"C.UTF-8"_s);
    environment.insert(u"HOME"_s, home());
    environment.insert(u"XDG_DATA_HOME"_s, dataHome());
    environment.insert(u"XDG_CONFIG_HOME"_s, configHome());
    environment.insert(u"XDG_CACHE_HOME"_s, cacheHome());
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir());
    environment.insert(u"TMPDIR"_s, tempDir());
    return environment;
}

} // namespace veltrane::e2e
