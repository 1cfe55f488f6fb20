/*
 * A window-modal dialog whose boxes the presenter fills and reads back by index. Option rows are
 * rebuilt on each setOptions. setRefusal keeps Print off while a reason shows. fitToScreen sizes
 * the dialog after each change of content: the options area grows to its full height where the
 * screen has room, and scrolls beyond that.
 */
#include "ChartPrintSettingsView.h"

#include "AccessibleComboBox.h"
#include "ComboWheelGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace {

// Many options never shrink below this, however small the screen.
constexpr int MIN_OPTIONS_HEIGHT = 120;

} // namespace

ChartPrintSettingsView::ChartPrintSettingsView(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("chartPrintSettings"));
    // Each fixed box is named after its form label for accessibility tools.
    for (QComboBox* box : {ui.cbPrinter, ui.cbPaper, ui.cbOrientation, ui.cbTwoSided}) {
        AccessibleComboBox::nameByLabel(*box);
        // The print's settings change only in a box the user has given focus, never under a passing wheel.
        ComboWheelGuard::guard(*box);
    }
    // The copies box starts with a maximum of 1 until the presenter sets the queue's limit.
    ComboWheelGuard::guard(*ui.sbCopies);
    mPrint = ui.buttonBox->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
    mPrint->setAccessibleName(tr("Print"));
    mPrint->setDefault(true);
    ui.buttonBox->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated fires only on a user's choice, so filling the printer box emits no
    // sgPrinterChosen; the paper box uses currentIndexChanged and signals on any change, filling
    // included.
    connect(ui.cbPrinter, &QComboBox::activated, this, &ChartPrintSettingsView::sgPrinterChosen);
    connect(ui.cbPaper, &QComboBox::currentIndexChanged, this, &ChartPrintSettingsView::sgPaperChosen);
    setWindowModality(Qt::WindowModal);
    ui.sbCopies->setMaximum(1);
    ui.lblRefusal->hide();
}

ChartPrintSettingsView::~ChartPrintSettingsView() = default;

void ChartPrintSettingsView::setPrinters(const QStringList& names, int current)
{
    ui.cbPrinter->clear();
    ui.cbPrinter->addItems(names);
    ui.cbPrinter->setCurrentIndex(current);
}

void ChartPrintSettingsView::setPapers(const QStringList& names, int current)
{
    ui.cbPaper->clear();
    ui.cbPaper->addItems(names);
    ui.cbPaper->setCurrentIndex(current);
    ui.cbPaper->setEnabled(!names.isEmpty());
}

void ChartPrintSettingsView::setCopiesMaximum(int maximum)
{
    // A queue that names no limit, or 0, still allows one copy.
    ui.sbCopies->setMaximum(qMax(1, maximum));
}

void ChartPrintSettingsView::setTwoSidedAvailable(bool available)
{
    // A queue without two-sided printing is reset to one-sided before the box is turned off, so
    // twoSided() reports 0.
    if (!available)
        ui.cbTwoSided->setCurrentIndex(0);
    ui.cbTwoSided->setEnabled(available);
}

void ChartPrintSettingsView::setOptions(const QList<OptionRow>& options)
{
    // removeRow deletes the row's label and box, so the pointers in mOptionBoxes dangle until the
    // list is cleared.
    while (ui.optionsLayout->rowCount() > 0)
        ui.optionsLayout->removeRow(0);
    mOptionBoxes.clear();
    for (const OptionRow& option : options) {
        auto* box = new QComboBox(ui.grpOptions);
        AccessibleComboBox::nameByLabel(*box);
        // The wheel scrolls the options; a box takes it once the user has given it focus.
        ComboWheelGuard::guard(*box);
        // Items and current choice are set before the signal is connected, so filling a box emits
        // no sgOptionChosen.
        box->addItems(option.choices);
        box->setCurrentIndex(option.current);
        connect(box, &QComboBox::currentIndexChanged, this, &ChartPrintSettingsView::sgOptionChosen);
        box->setAccessibleName(option.text);
        auto* label = new QLabel(option.text + QLatin1Char(':'), ui.grpOptions);
        // Texts from the driver are shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(box);
        ui.optionsLayout->addRow(label, box);
        mOptionBoxes << box;
    }
    ui.scrollOptions->setVisible(!options.isEmpty());
    ui.lblNoOptions->setVisible(options.isEmpty());
    fitToScreen();
}

void ChartPrintSettingsView::setRefusal(const QString& reason)
{
    ui.lblRefusal->setText(reason);
    mPrint->setEnabled(reason.isEmpty());
    // The dialog is refitted only when the reason's label appears or disappears; a changed text
    // alone keeps the size.
    if (ui.lblRefusal->isVisibleTo(this) != !reason.isEmpty()) {
        ui.lblRefusal->setVisible(!reason.isEmpty());
        fitToScreen();
    }
}

void ChartPrintSettingsView::fitToScreen()
{
    ensurePolished();
    QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : this->screen();
    if (!screen)
        return;
    // The window manager's frame around the dialog, as around the window it opens over.
    const int frame = over ? over->frameGeometry().height() - over->geometry().height() : 0;
    const QRect available = screen->availableGeometry();
    const int tallest = available.height() - frame;

    // The options at their full height where the screen has room, else as much as it has, scrolling.
    const QSize content = ui.optionsContent->sizeHint();
    // The old minimum is dropped first, since layout hints grow to a widget's minimum and would
    // keep the last fit.
    ui.scrollOptions->setMinimumSize(0, 0);
    const int others = ui.scrollOptions->isVisibleTo(this)
                           ? layout()->sizeHint().height() - ui.scrollOptions->sizeHint().height()
                           : layout()->sizeHint().height();
    // Example: tallest 770 and others 400 leave 370; options 600 high get 370 and scroll, options
    // 300 high get 300 and do not; the area never drops below 120.
    const int height = qMin(content.height(), qMax(MIN_OPTIONS_HEIGHT, tallest - others));
    const bool scrolls = height < content.height();
    const int scrollBar = scrolls ? ui.scrollOptions->verticalScrollBar()->sizeHint().width() : 0;
    // A scrolling area is made a scroll bar wider so the content keeps its width, but no wider
    // than the screen.
    ui.scrollOptions->setMinimumSize(qMin(content.width() + scrollBar, available.width()), height);
    setMaximumHeight(qMax(minimumSizeHint().height(), tallest));
    resize(sizeHint().boundedTo(QSize(available.width(), tallest)));
    if (isVisible()) {
        // A dialog that grew stays on the screen.
        QRect placed = geometry();
        // Moving the bottom up first and the top down second leaves the top edge below the frame
        // when the dialog is taller than the room.
        placed.moveBottom(qMin(placed.bottom(), available.bottom()));
        placed.moveTop(qMax(placed.top(), available.top() + frame));
        move(placed.topLeft());
    }
}

QList<int> ChartPrintSettingsView::options() const
{
    QList<int> chosen;
    for (const QComboBox* box : mOptionBoxes)
        chosen << box->currentIndex();
    return chosen;
}
