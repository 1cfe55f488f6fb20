#pragma once

#include "IQtWrapper.h"

#include <QObject>

// IQtWrapper over QGuiApplication's screens and QApplication's windows and dialogs.
class QtWrapper : public QObject, public IQtWrapper
{
    Q_OBJECT

public:
    explicit QtWrapper(QObject* parent = nullptr);

    QList<QRect> getAvailableGeometries() override;
    int getPrimaryScreenIndex() override;
    QWidget* getActiveWindow() override;
    int showMessageBox(const QString& text) override;
    // Always the CxF2 file dialog, opening in "/home"; the arguments are not used.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
};
