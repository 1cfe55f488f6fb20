#pragma once

#include "IWizardPageModel.h"

#include <QString>

// The model of the save-options page, as its presenter calls it.
class IPrintSaveOptionsPageModel : public IWizardPageModel
{
public:
    ~IPrintSaveOptionsPageModel() override = default;

    virtual void onPaperTypeTextChanged(QString paperType) = 0;
    virtual void onPaperTypeEditingFinished(QString paperType) = 0;
    virtual void onProfileNotesEditingFinished(QString notes) = 0;
    virtual void onProfileFilenameEditingFinished(QString fileName) = 0;
};
