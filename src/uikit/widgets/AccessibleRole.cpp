#include "AccessibleRole.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

const char ROLE_PROPERTY[] = "tandrelAccessibleRole";

// A widget with a chosen role; a label keeps its text as its name.
class RoledAccessible : public QAccessibleWidget
{
public:
    RoledAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget()))
                text = label->text();
            else if (widget()->isWindow())
                text = widget()->windowTitle();
        }
        return text;
    }
};

QAccessibleInterface* roledInterface(const QString& className, QObject* object)
{
    // Only for the object's own class: its Qt base classes have their interfaces already.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QVariant role = object->property(ROLE_PROPERTY);
    if (!role.isValid())
        return nullptr;
    return new RoledAccessible(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void AccessibleRole::set(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roledInterface);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(ROLE_PROPERTY, int(role));
}
