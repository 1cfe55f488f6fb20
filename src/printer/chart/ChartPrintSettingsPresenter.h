#pragma once

#include "CupsPrintChoices.h"
#include "TestChartPrint.h"

#include <QObject>
#include <QPointer>

class ChartPrintSettingsView;

// Fills the chart's print settings from what the print system offers (fetched off the GUI thread
// beforehand) and turns the user's choice into the queue and the job's settings. The printer of the
// page comes first chosen, with its default paper, portrait and one copy on one side.
class ChartPrintSettingsPresenter : public QObject
{
    Q_OBJECT

public:
    ChartPrintSettingsPresenter(ChartPrintSettingsView* view, const CupsPrintChoices::Answer& choices,
                                const QString& queueName, QObject* parent = nullptr);

    // The queue chosen in the view.
    QString queueName() const;
    // The settings chosen in the view.
    TestChartPrint::JobSettings settings() const;

private:
    void onPrinterChosen(int index);
    const CupsPrintChoices::QueueChoices* queue() const;

    QPointer<ChartPrintSettingsView> mView;
    CupsPrintChoices::Answer mChoices;
    int mQueue = 0;
};
