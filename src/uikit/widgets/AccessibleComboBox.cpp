#include "AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

const char NAMED_PROPERTY[] = "tandrelAccessibleComboName";

class NamedComboAccessible : public QAccessibleWidget
{
public:
    explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        // The widget's accessible name, else its label's text without the mnemonic.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = box()->currentText();
        return text;
    }

    // The list that pops up, as Qt's own interface has it.
    int childCount() const override { return box()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view() && box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("QComboBox") || !object || !object->property(NAMED_PROPERTY).toBool())
        return nullptr;
    return new NamedComboAccessible(static_cast<QComboBox*>(object));
}

} // namespace

void AccessibleComboBox::nameByLabel(QComboBox& box)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedComboInterface);
        return true;
    }();
    Q_UNUSED(installed);
    box.setProperty(NAMED_PROPERTY, true);
    // Qt's own interface may have been made already, when the form set the box's name: ours replaces it.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&box);
    if (made && !dynamic_cast<NamedComboAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
