#pragma once

#include <QByteArray>
#include <QtGlobal>

// A test that starts itself again as a child: the child gets a fresh home of its own before main (as
// every test executable does) and takes over the parent's, given by path, first thing in main.
inline void useHome(const QByteArray& home)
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
