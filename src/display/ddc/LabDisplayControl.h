#pragma once

#include "IDisplayControlBackend.h"

class VirtualLab;

// The virtual lab's displays: a panel the lab describes with a backlight has one.
class LabDisplayControl : public IDisplayControlBackend
{
public:
    explicit LabDisplayControl(VirtualLab& lab) : mLab(lab) {}

    bool hasBacklight(int monitorIndex) const override;
    std::unique_ptr<IBacklight> findBacklight(int monitorIndex) const override;

private:
    VirtualLab& mLab;
};
