#pragma once

#include "PatchInfo.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class QMimeData;

// A strip of up to n rounded spot-colour patches. Spot colours arrive as dropped CxF data or files;
// colours outside the printer's gamut carry a warning picture; a click selects a patch.
class PaletteWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPitch = 85;
    static constexpr int kInset = 10;
    static constexpr int kPatchSize = 75;

    explicit PaletteWidget(int n, QWidget* parent = nullptr);

    const QList<PatchInfo>& getColors() const { return colors; }
    int getSelectedIndex() const { return selectedIndex; }
    // The patch under a horizontal position, -1 for none; positions in the gap before a patch give -2.
    int patchIndexAt(int x) const;
    // Where patch i is drawn.
    static QRect patchRect(int i);

public slots:
    void onColorsChanged(QList<PatchInfo> colors);

signals:
    // The data is valid only while the signal is delivered.
    void sgDropReceived(const QMimeData* data);
    void sgSelectionChanged(int index);
    void sgDataChanged();
    void sgGamutWarning(bool warn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QList<PatchInfo> colors;
    int selectedIndex = -1;
    QPixmap warningPicture;
    int slotCount;
};
