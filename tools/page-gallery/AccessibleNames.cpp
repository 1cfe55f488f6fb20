/*
 * Lists the visible buttons and combo boxes of every visible top-level window that assistive
 * technology would find without a name, each as its class and object name. Buttons pass with any
 * non-empty accessible text; combo boxes also need an accessible name set on the widget itself.
 */
#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace {

// Gives, for example, "QPushButton btnSave", or "QComboBox (no object name)" when the object name
// is empty.
QString describe(const QWidget* control)
{
    const QString name = control->objectName();
    return QStringLiteral("%1 %2").arg(QLatin1String(control->metaObject()->className()),
                                       name.isEmpty() ? QStringLiteral("(no object name)") : name);
}

} // namespace

QStringList unnamedControls()
{
    QStringList unnamed;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget*> controls;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            controls << button;
        for (QComboBox* combo : window->findChildren<QComboBox*>())
            controls << combo;
        for (QWidget* control : std::as_const(controls)) {
            if (!control->isVisible())
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            const QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
            const bool combo = qobject_cast<QComboBox*>(control) != nullptr;
            // A combo box that has accessible text but no accessibleName() of its own is still
            // listed.
            if (name.isEmpty() || (combo && control->accessibleName().isEmpty()))
                unnamed << describe(control);
        }
    }
    return unnamed;
}
