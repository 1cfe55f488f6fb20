#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class PatchColumnWidget;

// A chart's patches in columns as the user scans them: staggered columns of patch widgets, compact (small,
// unlabelled, on the style's preview background) or large with the column numbers under them.
class PatchDisplayWidget : public QWidget
{
    Q_OBJECT

public:
    PatchDisplayWidget(int patchesPerColumn, const QList<QColor>& colours, bool compact, QWidget* parent);
    ~PatchDisplayWidget() override;

    const QList<PatchColumnWidget*>& columns() const { return mColumns; }
    bool isCompact() const { return mCompact; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createPatchColumnWidgetsInContainer(int patchesPerColumn, const QList<QColor>& colours);

    QList<PatchColumnWidget*> mColumns;
    bool mCompact;
};
