#include "AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>

namespace {

const char NAMED_PROPERTY[] = "tandrelAccessibleComboName";

// The name is the label, so the choice is also served as read-only text: a screen reader that does not read
// the value still reaches it, as it reaches the name of Qt's own interface.
class NamedComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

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

    // The text: the current choice, which the user changes through the list, never by editing.
    QString text(int startOffset, int endOffset) const override
    {
        const QString choice = box()->currentText();
        const int start = qBound(0, startOffset, int(choice.size()));
        return choice.mid(start, qBound(start, endOffset, int(choice.size())) - start);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// The closed list keeps the current choice selected, as the open one shows it, so that its item is the
// selected one of the box's list.
void selectChoiceInList(QComboBox& box)
{
    QItemSelectionModel* selection = box.view() ? box.view()->selectionModel() : nullptr;
    if (!selection)
        return;
    const QModelIndex choice =
        box.model()->index(box.currentIndex(), box.modelColumn(), box.rootModelIndex());
    if (choice.isValid())
        selection->select(choice, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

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
    if (!box.property(NAMED_PROPERTY).toBool())
        QObject::connect(&box, &QComboBox::currentIndexChanged, &box, [&box] { selectChoiceInList(box); });
    box.setProperty(NAMED_PROPERTY, true);
    selectChoiceInList(box);
    // Qt's own interface may have been made already, when the form set the box's name: ours replaces it.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&box);
    if (made && !dynamic_cast<NamedComboAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
