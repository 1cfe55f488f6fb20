#pragma once

// Brings the process environment in line with the XDG Base Directory rules before anything reads it:
// relative XDG_*_HOME and XDG_RUNTIME_DIR values are dropped (the defaults apply), relative entries of
// XDG_DATA_DIRS and XDG_CONFIG_DIRS are removed, and an unset or relative HOME is taken from the
// account's entry in the password database.
class XdgEnvironment
{
public:
    XdgEnvironment() = delete;

    static void sanitize();
};
