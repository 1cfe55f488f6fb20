#pragma once

#include <QByteArray>
#include <QtGlobal>

// A child process started by a test takes over the parent's home and XDG folders (every test executable
// starts in a fresh one of its own), so that both see the same files. Call before the application object.
inline void useParentHome(const QByteArray& home)
{
    const struct
    {
        const char* name;
        const char* folder;
    } folders[] = {{"XDG_CONFIG_HOME", "/.config"},     {"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_STATE_HOME", "/.local/state"}, {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_RUNTIME_DIR", "/runtime"},     {"TMPDIR", "/tmp"}};
    qputenv("HOME", home);
    for (const auto& folder : folders)
        qputenv(folder.name, home + folder.folder);
}
