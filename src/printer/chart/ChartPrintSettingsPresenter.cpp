/*
 * Drives the chart's print settings dialog from the print system's answer, one queue at a time.
 * The constructor lists the queues, picks the one named, and lets onPrinterChosen fill the view. A
 * queue whose driver details are not yet read is filled with what is known, then read on a
 * ChartPrintWorker and filled again if still chosen. mReading and mSilent, keyed by queue index,
 * keep one read per queue and mark servers that did not answer. Every change ends in refusal(),
 * whose text the view shows and which turns Print off while it is not empty. queueName() and
 * settings() turn the view's state into the job once the dialog is accepted.
 */
#include "ChartPrintSettingsPresenter.h"

#include "ChartPrintSettingsView.h"
#include "ChartPrintWorker.h"
#include "DriverGreyRule.h"
#include "PrintPatchesUtility.h"

#include <QPageSize>

#include <memory>

namespace {

// FuzzyMatch lets a size within Qt's tolerance of a standard one take that standard id; with no
// name given, Qt names the size itself.
QPageSize pageSize(const CupsPrintChoices::Paper& paper)
{
    return QPageSize(paper.points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

// The papers a queue offers; a queue that names none gets the two usual ones, its default first.
QList<CupsPrintChoices::Paper> papersOf(const CupsPrintChoices::QueueChoices& queue)
{
    // With no papers listed, A4 and Letter are offered; the one equal to the empty queue's default
    // paper size goes first, so the offered default sits at index 0.
    if (!queue.papers.isEmpty())
        return queue.papers;
    QList<CupsPrintChoices::Paper> papers;
    const QSizeF usual = TestChartPrint::defaultPaperSize(CupsPrintQueue::Queue());
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::Letter}) {
        const QSizeF points = QPageSize(id).size(QPageSize::Point);
        const CupsPrintChoices::Paper paper{
            CupsPrintQueue::mediaName(points), points, QPageSize(id).name(), {}};
        if (points == usual)
            papers.prepend(paper);
        else
            papers << paper;
    }
    return papers;
}

} // namespace

ChartPrintSettingsPresenter::ChartPrintSettingsPresenter(ChartPrintSettingsView* view,
                                                         const CupsPrintChoices::Answer& choices,
                                                         const QString& queueName, PrinterType chartType,
                                                         QObject* parent)
    : QObject(parent), mView(view), mChoices(choices), mPagePrinter(queueName),
      mCmykChart(chartType != PRINTER_RGB)
{
    // The match ignores case, and the last match wins; with no match mQueue stays 0, the first
    // queue.
    QStringList names;
    for (int i = 0; i < mChoices.queues.size(); ++i) {
        names << mChoices.queues.at(i).name;
        if (mChoices.queues.at(i).name.compare(queueName, Qt::CaseInsensitive) == 0)
            mQueue = i;
    }
    if (names.isEmpty()) {
        // The queue was found, yet the listing for the settings lost it: offer it alone.
        CupsPrintChoices::QueueChoices alone;
        alone.name = queueName;
        mChoices.queues << alone;
        names << queueName;
    }
    // The printer box is connected through activated, which fires only on a user's choice, so this
    // call does not reach onPrinterChosen; it is called directly below.
    mView->setPrinters(names, mQueue);
    connect(mView, &ChartPrintSettingsView::sgPrinterChosen, this,
            &ChartPrintSettingsPresenter::onPrinterChosen);
    connect(mView, &ChartPrintSettingsView::sgPaperChosen, this,
            &ChartPrintSettingsPresenter::onChoiceChanged);
    connect(mView, &ChartPrintSettingsView::sgOptionChosen, this,
            &ChartPrintSettingsPresenter::onChoiceChanged);
    onPrinterChosen(mQueue);
}

const CupsPrintChoices::QueueChoices* ChartPrintSettingsPresenter::queue() const
{
    // Null for an index outside the list, such as -1 from an empty printer box.
    return mQueue >= 0 && mQueue < mChoices.queues.size() ? &mChoices.queues.at(mQueue) : nullptr;
}

void ChartPrintSettingsPresenter::onPrinterChosen(int index)
{
    mQueue = index;
    const CupsPrintChoices::QueueChoices* chosen = queue();
    if (!chosen || !mView)
        return;
    // The queue is filled at once with what is known; refusal() then shows the reading message
    // until the driver's details arrive.
    if (!chosen->detailed)
        readDriver(index);
    fill(*chosen, chosen->defaultPaper);
}

void ChartPrintSettingsPresenter::fill(const CupsPrintChoices::QueueChoices& chosen, const QByteArray& paper)
{
    // current takes the first paper named as asked; usual takes the last one named as the queue's
    // default, and stays 0 when none is. Example: asked "A5", default "A4" at index 2, no A5
    // listed: the view shows index 2.
    const QList<CupsPrintChoices::Paper> papers = papersOf(chosen);
    QStringList paperNames;
    int current = -1;
    int usual = 0;
    for (int i = 0; i < papers.size(); ++i) {
        paperNames << papers.at(i).text;
        if (current < 0 && papers.at(i).name == paper)
            current = i;
        if (papers.at(i).name == chosen.defaultPaper)
            usual = i;
    }
    if (current < 0)
        current = usual;
    mView->setPapers(paperNames, current);
    mView->setCopiesMaximum(chosen.maxCopies);
    mView->setTwoSidedAvailable(chosen.twoSided);
    QList<ChartPrintSettingsView::OptionRow> rows;
    for (const CupsPrintChoices::Option& option : chosen.options) {
        ChartPrintSettingsView::OptionRow row;
        row.text = option.text;
        for (const CupsPrintChoices::Choice& choice : option.choices)
            row.choices << choice.text;
        // The driver's default, but colour where it starts with grey: a chart printed in grey cannot be
        // measured.
        row.current = qMax(0, DriverGreyRule::chartChoice(option, mCmykChart));
        rows << row;
    }
    mView->setOptions(rows);
    // The refusal is worked out from the view as just filled, so a new printer's papers and
    // options are judged at once.
    onChoiceChanged();
}

void ChartPrintSettingsPresenter::readDriver(int index)
{
    // A second choice of the same queue while it is read starts no second read; the running one
    // fills it when it ends.
    if (mReading.contains(index))
        return;
    mReading << index;
    // A new read clears an earlier silence, so refusal() shows the reading message and not the
    // server's, until this read ends.
    mSilent.remove(index);
    // The worker owns its copy: this presenter may be gone when it ends.
    auto read = std::make_shared<CupsPrintChoices::QueueChoices>(mChoices.queues.at(index));
    auto answer = std::make_shared<CupsPrintQueue::Answer>(CupsPrintQueue::NoAnswer);
    // The worker touches only its shared copies, never this presenter or mChoices.
    auto* worker = new ChartPrintWorker([read, answer] { *answer = CupsPrintChoices::readDriver(*read); });
    connect(
        worker, &ChartPrintWorker::sgDone, this,
        [this, index, read, answer] {
            mReading.remove(index);
            // answer starts as NoAnswer, so a read that sets nothing counts as a silent server and
            // keeps the queue's earlier details.
            if (*answer == CupsPrintQueue::NoAnswer)
                mSilent << index;
            else
                mChoices.queues[index] = *read;
            // A queue chosen away from meanwhile keeps its details for when it is chosen again,
            // without a refill now.
            if (index != mQueue || !mView)
                return;
            // The paper the user chose meanwhile stays chosen.
            const std::optional<CupsPrintChoices::Paper> paper = chosenPaper();
            fill(mChoices.queues.at(index), paper ? paper->name : mChoices.queues.at(index).defaultPaper);
        },
        Qt::QueuedConnection);
    worker->start();
}

void ChartPrintSettingsPresenter::onChoiceChanged()
{
    if (mView)
        mView->setRefusal(refusal());
}

QString ChartPrintSettingsPresenter::refusal() const
{
    const CupsPrintChoices::QueueChoices* chosen = queue();
    if (!chosen || !mView)
        return QString();
    // What the queue's driver says is not known yet, or the server did not tell it.
    if (mSilent.contains(mQueue))
        return PrintPatchesUtility::messageForStatus(TestChartPrint::ServerNotAnswering, chosen->name);
    if (!chosen->detailed)
        return tr("Reading the papers and options of \"%1\" from the print system...").arg(chosen->name);
    if (!chosen->colour)
        return PrintPatchesUtility::greyPrinterMessage(chosen->name);
    const QList<int> picked = mView->options();
    // The loop stops at the shorter of the shown boxes and the queue's options, so boxes from an
    // earlier fill are never matched past the end.
    for (int i = 0; i < picked.size() && i < chosen->options.size(); ++i) {
        const CupsPrintChoices::Option& option = chosen->options.at(i);
        const int choice = picked.at(i);
        // Only a switch between grey and colour refuses its grey: one with a colour choice to name.
        if (!DriverGreyRule::printsGrey(option, choice))
            continue;
        const int colour = DriverGreyRule::colourChoice(option, choice, mCmykChart);
        if (colour < 0)
            continue;
        const QString grey =
            tr("With \"%1\" set to \"%2\" the printer prints the chart in grey, but the chart "
               "must be printed in colour to be measured.")
                .arg(option.text, option.choices.at(choice).text);
        const QString colourText = option.choices.at(colour).text;
        // A yes/no option is told which value to set; one with many choices is given one colour
        // choice as an example.
        return grey + QLatin1Char(' ') +
               (option.boolean
                    ? tr("Set \"%1\" to \"%2\".").arg(option.text, colourText)
                    : tr("Choose a colour setting for \"%1\", such as \"%2\".").arg(option.text, colourText));
    }
    // The page's own printer keeps its chart; another one must print in the chart's colours.
    const bool pagePrinter = chosen->name.compare(mPagePrinter, Qt::CaseInsensitive) == 0;
    // Example: a CMYK chart with an RGB queue that is not the page's printer is refused; the
    // page's own printer passes whatever its cmyk flag says.
    if (!pagePrinter && chosen->cmyk != mCmykChart) {
        const QString printerColours = chosen->cmyk ? QStringLiteral("CMYK") : QStringLiteral("RGB");
        const QString chartColours = mCmykChart ? QStringLiteral("CMYK") : QStringLiteral("RGB");
        return tr("\"%1\" prints in %2, but this chart is drawn in %3 for \"%4\" and would be converted. "
                  "Choose \"%4\" or another %3 printer, or go back to the first page to profile \"%1\".")
            .arg(chosen->name, printerColours, chartColours, mPagePrinter);
    }
    const std::optional<CupsPrintChoices::Paper> paper = chosenPaper();
    // An empty string passes the paper; otherwise the text names the box's paper and what it
    // lacks.
    return paper ? PrintPatchesUtility::paperRefusal(mView->paperName(), paper->points, paper->printable)
                 : QString();
}

QRectF ChartPrintSettingsPresenter::printableArea() const
{
    const std::optional<CupsPrintChoices::Paper> paper = chosenPaper();
    return paper ? paper->printable : QRectF();
}

std::optional<CupsPrintChoices::Paper> ChartPrintSettingsPresenter::chosenPaper() const
{
    const CupsPrintChoices::QueueChoices* chosen = queue();
    if (!chosen || !mView)
        return std::nullopt;
    // The paper box was filled from papersOf, so the same list is rebuilt here and read at the
    // box's index; an empty box or a stale index gives none.
    const QList<CupsPrintChoices::Paper> papers = papersOf(*chosen);
    const int paper = mView->paper();
    if (paper < 0 || paper >= papers.size())
        return std::nullopt;
    return papers.at(paper);
}

QString ChartPrintSettingsPresenter::queueName() const
{
    const CupsPrintChoices::QueueChoices* chosen = queue();
    return chosen ? chosen->name : QString();
}

TestChartPrint::JobSettings ChartPrintSettingsPresenter::settings() const
{
    TestChartPrint::JobSettings settings;
    const CupsPrintChoices::QueueChoices* chosen = queue();
    if (!chosen || !mView)
        return settings;
    if (const std::optional<CupsPrintChoices::Paper> paper = chosenPaper()) {
        settings.pageSize = pageSize(*paper);
        // The queue's own name: a variant of a size (borderless) is not that size's plain paper.
        settings.media = paper->name;
    }
    // Orientation, copies and sides come from the view even when no paper is chosen.
    settings.orientation = mView->landscape() ? PaperLandscape : PaperPortrait;
    settings.copies = mView->copies();
    // The view's index picks the IPP sides value: 0 one-sided, 1 long edge, 2 short edge; qBound
    // keeps an unexpected index within the array.
    static const QByteArray sides[] = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
    if (chosen->twoSided)
        settings.options << qMakePair(QByteArrayLiteral("sides"), sides[qBound(0, mView->twoSided(), 2)]);
    // The driver's options the user changed, and its colour model as shown: the queue's default colour mode
    // may be grey.
    const QList<int> picked = mView->options();
    // An option is sent only where its chosen keyword differs from the driver's default, except
    // the colour model, which is always sent, so the job prints in the colour model the view
    // shows.
    for (int i = 0; i < picked.size() && i < chosen->options.size(); ++i) {
        const CupsPrintChoices::Option& option = chosen->options.at(i);
        const int choice = picked.at(i);
        if (choice >= 0 && choice < option.choices.size() &&
            (option.choices.at(choice).keyword != option.defaultChoice ||
             option.keyword == CupsPrintChoices::COLOUR_MODEL))
            settings.options << qMakePair(option.keyword, option.choices.at(choice).keyword);
    }
    return settings;
}
