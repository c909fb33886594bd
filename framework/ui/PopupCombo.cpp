#include "framework/ui/PopupCombo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>

namespace {

class PopupAccessible : public QAccessibleWidget {
  public:
    explicit PopupAccessible(PopupCombo *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // Its own name, else the label that names it as its buddy.
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? combo()->currentText() : name;
        }
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        return s;
    }

    // Its rows, as the reader walks them when the pop-up opens.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && child->object() == combo()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString &action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    PopupCombo *combo() const { return static_cast<PopupCombo *>(widget()); }
};

QAccessibleInterface *PopupAccessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String("PopupCombo") && object && object->isWidgetType())
        return new PopupAccessible(static_cast<PopupCombo *>(object));
    return nullptr;
}

} // namespace

PopupCombo::PopupCombo() {
    static const bool installed = [] {
        QAccessible::installFactory(&PopupAccessibleFactory);
        return true;
    }();
    (void)installed;
    // A reader says the chosen row as the selected one among the rows; Qt
    // selects it only when the pop-up opens, so a row chosen by the keys
    // would be heard as the old one.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (QItemSelectionModel *rows = view()->selectionModel())
            rows->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()),
                                  QItemSelectionModel::ClearAndSelect);
    });
}
