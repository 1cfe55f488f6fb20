#include "CrossLibraryLinker.h"

CrossLibraryLinker::LinkTable CrossLibraryLinker::mCrossLibraryLinkTable;
CrossLibraryLinker::LinkTable* CrossLibraryLinker::mCrossLibraryLinks = nullptr;

CrossLibraryLinker::CrossLibraryLinker()
{
    initialize();
}

CrossLibraryLinker::~CrossLibraryLinker() = default;

void CrossLibraryLinker::link(LinkTable* table)
{
    mCrossLibraryLinks = table;
}

CrossLibraryLinker::LinkTable* CrossLibraryLinker::getLinkInfo()
{
    return mCrossLibraryLinks;
}

void CrossLibraryLinker::initialize()
{
    mCrossLibraryLinks = &mCrossLibraryLinkTable;
}

void* CrossLibraryLinker::get(std::string name, void* object)
{
    // A registry used before start-up initialised the table binds to this module's own table
    // instead of dereferencing a null table.
    if (mCrossLibraryLinks == nullptr) {
        initialize();
    }
    void*& entry = (*mCrossLibraryLinks)[name];
    if (entry == nullptr) {
        entry = object;
    }
    return entry;
}
