#pragma once

// The model of a branch's selector node: the node is walked through, never shown itself.
class IBranchSelector
{
public:
    virtual ~IBranchSelector() = default;
    virtual bool isBranchRoot() const = 0;
};
