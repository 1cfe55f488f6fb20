#pragma once

#include <map>
#include <string>

// The table through which process-wide registries are shared between the executable and the
// modules it loads: the first module to ask for a link name registers its own object, every
// later one receives that same object.
class CrossLibraryLinker
{
public:
    using LinkTable = std::map<std::string, void*>;

    CrossLibraryLinker();
    virtual ~CrossLibraryLinker();

    virtual void link(LinkTable* table);
    virtual LinkTable* getLinkInfo();

    static void initialize();
    static void* get(std::string name, void* object);

private:
    static LinkTable mCrossLibraryLinkTable;
    static LinkTable* mCrossLibraryLinks;
};
