#pragma once

#include "CupsPrintChoices.h"
#include "PrinterType.h"
#include "TestChartPrint.h"

#include <QObject>
#include <QPointer>

#include <optional>

class ChartPrintSettingsView;

// Fills the chart's print settings from what the print system offers (fetched off the GUI thread
// beforehand) and turns the user's choice into the queue and the job's settings. The printer of the
// page comes first chosen, with its default paper, portrait and one copy on one side. The chart is drawn
// for the page's printer type and never converted: another printer of that type may be chosen, one of the
// other type is refused, as is a paper too small for a chart column.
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
    const CupsPrintChoices::QueueChoices* queue() const;
    // The paper chosen on the chosen printer; none while there is none.
    std::optional<CupsPrintChoices::Paper> chosenPaper() const;

    QPointer<ChartPrintSettingsView> mView;
    CupsPrintChoices::Answer mChoices;
    QString mPagePrinter;
    bool mCmykChart = true;
    int mQueue = 0;
};
