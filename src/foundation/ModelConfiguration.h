#pragma once

// Options of one page model, filled by the tree builder and owned by the page model.
struct ModelConfiguration
{
    bool secondPass = false;
    bool validation = false;
    int currentColumn = 0;
};
