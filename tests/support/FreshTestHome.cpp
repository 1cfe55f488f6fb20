// Compiled into every test executable: before anything runs, the process gets a new, empty home with its
// own XDG folders and temporary folder, so that a test never sees what an earlier run (or the user's own session) left behind.
// Under CTest the homes stay below TANDREL_TEST_HOME_ROOT for a look after a failure (the suite's first
// step clears them); a binary run by hand gets one in the temporary folder, removed at exit.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain storage: this runs before the usual static initialisers, which would reset a std::string.
char gRemoveAtExit[4096];

void removeHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(gRemoveAtExit), ignored);
}

void makeFolder(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    ::chmod(path.c_str(), 0700);
}

__attribute__((constructor(101))) void useFreshTestHome()
{
    const char* root = std::getenv("TANDREL_TEST_HOME_ROOT");
    std::string base;
    if (root && root[0] == '/') {
        base = root;
        makeFolder(base);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    }
    std::string pattern = base + "/home-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot make a test home below %s: %s\n", base.c_str(), std::strerror(errno));
        std::exit(1);
    }
    const std::string home = pattern;
    if ((!root || root[0] != '/') && home.size() < sizeof(gRemoveAtExit)) {
        std::memcpy(gRemoveAtExit, home.c_str(), home.size() + 1);
        std::atexit(removeHome);
    }
    const struct
    {
        const char* name;
        const char* folder;
    } folders[] = {{"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_STATE_HOME", "/.local/state"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_RUNTIME_DIR", "/runtime"},
                   // Temporary files too: tests running side by side must not share fixed names.
                   {"TMPDIR", "/tmp"}};
    ::setenv("HOME", home.c_str(), 1);
    for (const auto& folder : folders) {
        const std::string path = home + folder.folder;
        makeFolder(path);
        ::setenv(folder.name, path.c_str(), 1);
    }
}

} // namespace
