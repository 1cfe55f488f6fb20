#pragma once

#include "HeadingLabel.h"

// A step's title in the side panel. The current step is written bold with an accent bar before it,
// steps already done carry a tick, steps to come are written in the secondary text colour; every
// title stands on the same indent. Branch headings group the steps and take no mark.
class WizardStepTitle : public HeadingLabel
{
    Q_OBJECT

public:
    enum StepState
    {
        FutureStep,
        CurrentStep,
        DoneStep
    };

    explicit WizardStepTitle(QWidget* parent);
    ~WizardStepTitle() override;

    StepState stepState() const { return mState; }
    void setStepState(StepState state);
    bool isHeading() const { return mHeading; }
    void setHeading(bool heading);

    // Makes this title the current one: the step titles before it in the panel are done, those after
    // it to come. Without a current title the panel's titles all stand as to come.
    static void markCurrent(WizardStepTitle* current, QWidget* panel);
    // The step titles of a panel in the order the panel shows them.
    static QList<WizardStepTitle*> titlesOf(QWidget* panel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    StepState mState = FutureStep;
    bool mHeading = false;
    bool mApplying = false;
};
