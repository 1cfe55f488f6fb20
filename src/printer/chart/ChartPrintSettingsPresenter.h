#pragma once

#include "CupsPrintChoices.h"
#include "PrinterType.h"
#include "TestChartPrint.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

class ChartPrintSettingsView;

// Fills the chart's print settings from what the print system offers (fetched off the GUI thread
// beforehand) and turns the user's choice into the queue and the job's settings. The printer of the
// page comes first chosen, with its default paper, portrait and one copy on one side. Another printer's
// driver file is read when it is chosen, off the GUI thread; Print waits for it. The chart is drawn for the
// page's printer type and never converted: another printer of that type may be chosen, one of the other type
// is refused, as is a paper too small for a chart column. The chart is printed in colour: a driver whose
// colour model defaults to grey starts at a colour one, and a grey one the user picks is refused.
class ChartPrintSettingsPresenter : public QObject
{
    Q_OBJECT

public:
    ChartPrintSettingsPresenter(ChartPrintSettingsView* view, const CupsPrintChoices::Answer& choices,
                                const QString& queueName, PrinterType chartType, QObject* parent = nullptr);

    // The queue chosen in the view.
    QString queueName() const;
    // The settings chosen in the view.
    TestChartPrint::JobSettings settings() const;
    // Why the chart cannot be printed as chosen; empty when it can.
    QString refusal() const;
    // Where the chosen printer prints on the chosen paper (portrait, points); null where it does not tell.
    QRectF printableArea() const;

private:
    void onPrinterChosen(int index);
    void onChoiceChanged();
    // Shows the queue's papers, that one chosen where the queue has it (else its default), and its options.
    void fill(const CupsPrintChoices::QueueChoices& chosen, const QByteArray& paper);
    // Reads the driver file of the queue at that index on a worker, then shows it if it is still chosen.
    void readDriver(int index);
    const CupsPrintChoices::QueueChoices* queue() const;
    // The paper chosen on the chosen printer; none while there is none.
    std::optional<CupsPrintChoices::Paper> chosenPaper() const;

    QPointer<ChartPrintSettingsView> mView;
    CupsPrintChoices::Answer mChoices;
    QString mPagePrinter;
    bool mCmykChart = true;
    int mQueue = 0;
    // Queues whose driver file is being read, and those whose server did not answer for it.
    QSet<int> mReading;
    QSet<int> mSilent;
};
