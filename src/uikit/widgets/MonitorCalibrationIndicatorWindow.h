#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>

class BaseWizardPageModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QualityIndicatorRGB;
class QualityIndicatorV;

// The black panel laid over a display while it is measured: title, task and monitor pictures, quality
// meters, an optional progress bar, page widgets, and Back and Next standing in for the wizard's buttons.
// It stays pinned at the top-left corner of its parent.
class MonitorCalibrationIndicatorWindow : public QFrame
{
    Q_OBJECT

public:
    explicit MonitorCalibrationIndicatorWindow(BaseWizardPageModel* model, QWidget* parent = nullptr);
    ~MonitorCalibrationIndicatorWindow() override;

    void setTitle(const QString& title);
    void setImage(const QPixmap& image);
    void setTask(const QPixmap& task);
    void addWidget(QWidget* widget);
    void showProgressBar(bool show);
    void setProgressValue(unsigned long value, unsigned long maximum);
    void setQuality1D(double value);
    void setQuality3D(double r, double g, double b);
    void showQuality1D(bool show);
    void showQuality3D(bool show);
    void setBackEnable(bool enable);
    void setNextEnable(bool enable);
    void setToAllowedPosition(QRect allowed, QRect avoid);

    // Both ignore the position: the window stays at its parent's top-left corner.
    virtual void move(const QPoint& position);
    virtual void move(int x, int y);

    QProgressBar* progress() const { return progressBar; }
    QualityIndicatorV* quality1DMeter() const { return quality1D; }
    QualityIndicatorRGB* quality3DMeter() const { return quality3D; }
    QPushButton* back() const { return backButton; }
    QPushButton* next() const { return nextButton; }
    QWidget* wizardButtonRow() const { return buttonRow; }
    QVBoxLayout* content() const { return contentLayout; }

signals:
    void setTitleSignal(const QString& title);
    void setImageSignal(const QPixmap& image);
    void setTaskSignal(const QPixmap& task);
    void sgPreviousPageClicked();
    void sgNextPageClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initWizardButtons();
    void relayout();

    QVBoxLayout* contentLayout = nullptr;
    QWidget* buttonRow = nullptr;
    QProgressBar* progressBar = nullptr;
    QualityIndicatorV* quality1D = nullptr;
    QualityIndicatorRGB* quality3D = nullptr;
    BaseWizardPageModel* pageModel = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    bool quality1DPlaced = false;
};
