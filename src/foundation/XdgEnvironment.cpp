/*
 * Rewrites the process environment so that the XDG directory variables and HOME hold only absolute
 * paths, removing or repairing the rest; it must run before anything reads them.
 */
#include "XdgEnvironment.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace {

bool isAbsolute(const QByteArray& path)
{
    return path.startsWith('/');
}

} // namespace

void XdgEnvironment::sanitize()
{
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        // Only set variables are checked, so an unset one stays unset instead of being taken as an
        // empty, relative value.
        if (qEnvironmentVariableIsSet(name) && !isAbsolute(qgetenv(name)))
            qunsetenv(name);
    }
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        QByteArrayList kept;
        // For example, "/usr/share:share:/opt/x" becomes "/usr/share:/opt/x"; empty entries from
        // "::" are dropped too.
        for (const QByteArray& entry : qgetenv(name).split(':')) {
            if (isAbsolute(entry))
                kept << entry;
        }
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(':'));
    }
    if (!isAbsolute(qgetenv("HOME"))) {
        const struct passwd* account = ::getpwuid(::getuid());
        // HOME stays as it is when the password entry is missing or its home directory is not
        // absolute.
        if (account && account->pw_dir && account->pw_dir[0] == '/')
            qputenv("HOME", QByteArray(account->pw_dir));
    }
}
