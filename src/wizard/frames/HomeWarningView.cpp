#include "HomeWarningView.h"

#include "ControlResourceHelper.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

const char HomeWarningView::MAKER_WEB_SITE[] = "https://www.varnholt.com";

namespace {

constexpr int FORM_WIDTH = 530;

} // namespace

HomeWarningView::HomeWarningView(SolutionEnum solutionType, QWidget* parent)
    : QDialog(parent), mSolutionType(solutionType)
{
    ui.setupUi(this);
    // Keys go to the dialog, never to a focused button: Return must not answer the question.
    for (QAbstractButton* button : ui.buttonBox->buttons())
        button->setFocusPolicy(Qt::NoFocus);
    registerListeners();
}

HomeWarningView::~HomeWarningView() = default;

void HomeWarningView::registerListeners()
{
    // Unique: a repeated call must not answer Home twice.
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &HomeWarningView::on_btnOK_clicked,
            Qt::UniqueConnection);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &HomeWarningView::on_btnCancel_clicked,
            Qt::UniqueConnection);
}

int HomeWarningView::heightFor(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

void HomeWarningView::show()
{
    if (mSolutionType == PellanEdition) {
        ControlResourceHelper::launchBrowser(QString::fromLatin1(MAKER_WEB_SITE));
        return;
    }
    if (mSolutionType == Kelm2Edition) {
        ui.warningText->setText(tr("Are you sure you want to go home now?"));
        ui.warningText2->setText(QString());
    } else {
        ui.warningText->setText(
            tr("By leaving the wizard, you will lose any unsaved changes to your new profile."));
        ui.warningText2->setText(tr("Are you sure you want to leave the profiling wizard now?"));
    }
    setWindowTitle(tr("Warning"));
    // Fit the height to the texts at the form's width, so that the question does not wrap narrow.
    const int width = qMax(minimumSizeHint().width(), FORM_WIDTH);
    resize(width, heightFor(width));
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    QDialog::show();
    // The style sets the fonts when the dialog is first shown: fit again with them.
    if (heightFor(width) > height())
        resize(width, heightFor(width));
    setFocus();
}

void HomeWarningView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier)) {
        // The answer may replace the page tree that holds this dialog: close before answering so
        // that no modal dialog stays open over a page that is about to go.
        close();
        emit sgBVHomeClicked();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    event->ignore();
}

void HomeWarningView::on_btnOK_clicked()
{
    emit sgBVHomeClicked();
}

void HomeWarningView::on_btnCancel_clicked()
{
    close();
}
