/*
 * Drives one test-chart page of the printer wizard: it decides whether the page shows, tells the
 * view which chart flavour and preview colours apply, starts the print and reports how it ends.
 * Every view update leaves as a signal, and the printed flags live in the shared branch data, so
 * other pages read the same state. The flavour is worked out again on each show check and each
 * showing, and the slug line reads that stored flavour.
 */
#include "PrintChartPageModel.h"

#include "IBrondoSettings.h"
#include "IPrintPatchesUtility.h"
#include "PrinterBranchData.h"

#include <QCoreApplication>
#include <QDateTime>

// Built once, at the first call, from a function-local static, so a language change after that
// call does not reach later slug lines.
QString PrintChartPageModel::LOGO()
{
    static const QString logo = QCoreApplication::translate("QObject", "Tandrel");
    return logo;
}

// The page model and the renderer are reached through interfaces, so each is joined only if it is
// also a QObject. The string-based connections are matched at run time, and a signature that fails
// to match only gives a warning. Page completion and progress pass straight on as this object's
// own signals, while the end of a print goes through onPrintFinished.
PrintChartPageModel::PrintChartPageModel(IWizardPageModel* pageModel, PrinterBranchData& data,
                                         IPrintPatchesUtility* renderer, IBrondoSettings* settings,
                                         bool secondPass)
    : mPageModel(pageModel), mData(data), mRenderer(renderer), mSettings(settings), mSecondPass(secondPass)
{
    if (auto* common = dynamic_cast<QObject*>(mPageModel))
        connect(common, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
    if (auto* renderer = dynamic_cast<QObject*>(mRenderer)) {
        connect(renderer, SIGNAL(sgPrintFinished(bool, QString)), this, SLOT(onPrintFinished(bool, QString)));
        connect(renderer, SIGNAL(sgPrintProgress(int, int)), this, SIGNAL(sgPrintProgress(int, int)));
    }
}

PrintChartPageModel::~PrintChartPageModel() = default;

void PrintChartPageModel::updateFlavor()
{
    // The flavour holds -1, which is no flavour, until the first call. getSlugLine and the view
    // both depend on this value being refreshed first.
    mFlavor = printPageFlavor(mData.spotMode, mSecondPass);
    emit sgPageFlavor(mFlavor);
}

bool PrintChartPageModel::shouldShowPage(PageAction action)
{
    // The settings check comes before the flavour update, so a hidden page leaves the last flavour
    // as it was.
    if (mSettings && mSettings->isNoDeviceIgnored())
        return false;
    updateFlavor();
    // In spot mode only the second-pass instance shows, whatever the page model would say.
    if (mData.spotMode)
        return mSecondPass;
    return mPageModel ? mPageModel->shouldShowPage(action) : true;
}

void PrintChartPageModel::onPageShown(PageAction)
{
    updateFlavor();
    // The Next button first follows the pass's flag. The view then sends its check box state right
    // after, and onPrintAvailable overrides both the flag and the button.
    emit sgEnableNextButton(passPrinted());
    // A print started before the user left the page may still be under way.
    emit sgPrintWaiting(mRenderer && mRenderer->isPrinting());
    // The preview is rebuilt from the chart this pass would print.
    emit sgSetTargetPatchColors(mData.patchesPerColumn, getTargetPatchColors());
}

void PrintChartPageModel::onPreviousPageClicked() {}

void PrintChartPageModel::onNextPageClicked() {}

bool PrintChartPageModel::passPrinted() const
{
    // Each pass answers with its own flag: a first chart printed before says nothing of the second.
    return mSecondPass ? mData.secondChartPrinted : mData.firstChartPrinted;
}

QList<PatchInfo>& PrintChartPageModel::getChartPatchesToUse()
{
    // Spot mode prints the second chart's patches on either pass. For example, spotMode true with
    // the first pass gives secondChartPatches. The result is a reference into the shared data, not
    // a copy.
    return (mData.spotMode || mSecondPass) ? mData.secondChartPatches : mData.firstChartPatches;
}

QList<QColor> PrintChartPageModel::getTargetPatchColors()
{
    QList<QColor> colours;
    for (const PatchInfo& patch : getChartPatchesToUse())
        colours << patch.color;
    return colours;
}

void PrintChartPageModel::onPrintAvailable(bool printAvailable)
{
    // Only the check box sets these flags, and unticking it clears them. A finished print does not
    // set them.
    if (mSecondPass)
        mData.secondChartPrinted = printAvailable;
    else
        mData.firstChartPrinted = printAvailable;
    emit sgEnableNextButton(printAvailable);
}

void PrintChartPageModel::printChart()
{
    // A second request while one is under way is dropped without a message.
    if (!mRenderer || mRenderer->isPrinting())
        return;
    // Copied, so a later change to the shared list does not touch the chart being printed.
    QList<PatchInfo> patches = getChartPatchesToUse();
    // Clears any earlier error before the new attempt.
    emit sgPrintMessage(QString());
    // The print goes on without the page: the print system may take its time, and the user may leave.
    if (mRenderer->printPatchTargetColors(patches, mData.patchesPerColumn, mData.deviceName.toUtf8(),
                                          mData.printerType, getSlugLine(), mData.spotMode))
        emit sgPrintWaiting(true);
}

void PrintChartPageModel::onPrintFinished(bool printed, const QString& message)
{
    // Three cases follow. Printed with a message shows a notice. Any other case shows the message,
    // and an empty one hides the label. Next is enabled after a print and keeps the pass flag
    // after an error.
    emit sgPrintWaiting(false);
    // A chart printed may still wait: that is told, not as a failure.
    if (printed && !message.isEmpty())
        emit sgPrintNotice(message);
    else
        emit sgPrintMessage(message);
    // A dismissed print dialog leaves Next as it was.
    if (printed || !message.isEmpty())
        emit sgEnableNextButton(printed || passPrinted());
}

QString PrintChartPageModel::getSlugLine() const
{
    // Types other than RGB and CMYK add no type word.
    QString typeWord;
    if (mData.printerType == PRINTER_RGB)
        typeWord = QStringLiteral("RGB ");
    else if (mData.printerType == PRINTER_CMYK)
        typeWord = QStringLiteral("CMYK ");
    QString title;
    QString printer;
    // The spot chart leaves out the device name. With the flavour still at -1, both the title and
    // the printer stay empty.
    switch (mFlavor) {
    case PRINT_PAGE_FLAVOR_SPOT_COLOR:
        title = tr("Optimization Test Chart");
        break;
    case PRINT_PAGE_FLAVOR_FIRST_CHART:
        title = tr("1st Test Chart");
        printer = mData.deviceName + QLatin1Char(' ');
        break;
    case PRINT_PAGE_FLAVOR_SECOND_CHART:
        title = tr("2nd Test Chart");
        printer = mData.deviceName + QLatin1Char(' ');
        break;
    }
    // Example: first chart, CMYK, device "X" gives the logo, a space, "X ", the local date and
    // time in Qt's text format, a space, then "CMYK 1st Test Chart".
    return LOGO() + QLatin1Char(' ') + printer + QDateTime::currentDateTime().toString(Qt::TextDate) +
           QLatin1Char(' ') + typeWord + title;
}
