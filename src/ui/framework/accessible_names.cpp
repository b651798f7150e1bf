#include "ui/framework/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QLabel>
#include <QMap>
#include <QString>
#include <QWidget>

namespace tactivo {

namespace {

// Controls a screen reader announces: what the keyboard reaches, and sliders and views.
bool IsControl(const QWidget& widget) {
    if (qobject_cast<const QLabel*>(&widget)) return false;
    if (widget.focusPolicy() & Qt::TabFocus) return true;
    return qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget);
}

// Widgets that hold controls without being one control with them.
bool IsContainer(const QWidget& widget) {
    return widget.inherits("QTabWidget") || widget.inherits("QDialog") || widget.inherits("QGroupBox") ||
           widget.inherits("QStackedWidget");
}

// The control a widget is a part of (the edit box of a level control, a list's header), if any.
QWidget* OwnerControl(const QWidget& widget) {
    for (QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (IsContainer(*up)) return nullptr;
        if (IsControl(*up)) return up;
    }
    return nullptr;
}

// Lists and tab sets fill their window or its middle and have no label: the window's title
// names them.
bool TakesTheWindowTitle(const QWidget& control) {
    return qobject_cast<const QAbstractItemView*>(&control) || control.inherits("QTabWidget") ||
           control.inherits("QTabBar");
}

QRect InWindow(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// The label whose buddy the control is; else the nearest label on its row to its left; else
// the label right above its row (a caption over a field and its Browse button).
QLabel* LabelOf(const QWidget& control, const QList<QLabel*>& labels) {
    for (QLabel* label : labels)
        if (label->buddy() == &control) return label;
    const QRect place = InWindow(control);
    QLabel* beside = nullptr;
    QLabel* above = nullptr;
    int besideGap = 0;
    int aboveGap = 0;
    for (QLabel* label : labels) {
        // A label speaks for the controls of its own panel only.
        if (label->text().isEmpty() || label->isHidden() || label->parentWidget() != control.parentWidget()) continue;
        const QRect at = InWindow(*label);
        const int middle = at.center().y();
        if (middle >= place.top() && middle <= place.bottom() && at.right() <= place.left()) {
            const int gap = place.left() - at.right();
            if (!beside || gap < besideGap) beside = label, besideGap = gap;
        } else if (at.bottom() <= place.top() && place.top() - at.bottom() <= place.height() &&
                   at.left() <= place.left()) {
            const int gap = place.top() - at.bottom();
            if (!above || gap < aboveGap) above = label, aboveGap = gap;
        }
    }
    return beside ? beside : above;
}

// The tooltip of the panel a control serves, such as the level control around its slider.
QString AncestorTip(const QWidget& control, const QWidget& root) {
    for (const QWidget* up = control.parentWidget(); up && up != &root; up = up->parentWidget()) {
        if (!up->toolTip().isEmpty()) return up->toolTip();
    }
    return {};
}

// The caption of the button just left of a control on its row, which names what the control
// sets ("Set Accent Sound..." and the accent's level beside it).
QString ButtonBeside(const QWidget& control) {
    const QRect place = InWindow(control);
    const QAbstractButton* nearest = nullptr;
    int nearestGap = 0;
    for (const QAbstractButton* button : control.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->text().isEmpty() || button->isHidden()) continue;
        const QRect at = InWindow(*button);
        const int middle = at.center().y();
        if (middle < place.top() || middle > place.bottom() || at.right() > place.left()) continue;
        const int gap = place.left() - at.right();
        if (!nearest || gap < nearestGap) nearest = button, nearestGap = gap;
    }
    return nearest ? nearest->text() : QString();
}

QString OwnCaption(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

}  // namespace

QString NameFromCaption(const QString& caption) {
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // "&&" is a written "&"; a single one marks the next letter as the mnemonic.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                name += u'&';
                ++i;
            }
            continue;
        }
        name += caption[i];
    }
    name = name.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

void NameControls(QWidget& root) {
    const QList<QLabel*> labels = root.findChildren<QLabel*>();
    QList<QWidget*> controls;
    QList<QWidget*> parts;
    QMap<QString, int> captionCount;  // buttons of one caption, such as three "Browse..."
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (widget->isWindow() || !IsControl(*widget)) continue;
        if (OwnerControl(*widget)) {
            parts.push_back(widget);
            continue;
        }
        controls.push_back(widget);
        const QString caption = NameFromCaption(OwnCaption(*widget));
        if (!caption.isEmpty()) ++captionCount[caption];
    }
    for (QWidget* widget : controls) {
        const QString tip = widget->toolTip().isEmpty() ? AncestorTip(*widget, root) : widget->toolTip();
        if (widget->accessibleName().isEmpty()) {
            QString name = NameFromCaption(OwnCaption(*widget));
            QLabel* label = LabelOf(*widget, labels);
            if (name.isEmpty() && label) {
                name = NameFromCaption(label->text());
                // Linux screen readers name a field by the label it is labelled by, and Alt with
                // the label's mnemonic reaches the field.
                if (!label->buddy()) label->setBuddy(widget);
            } else if (captionCount.value(name) > 1 && label) {
                // Told apart by the row they serve: "Browse... (Accent Sound)".
                name += QStringLiteral(" (%1)").arg(NameFromCaption(label->text()));
            }
            if (name.isEmpty() && widget->parentWidget()) name = NameFromCaption(ButtonBeside(*widget));
            if (name.isEmpty()) name = tip;
            if (name.isEmpty() && TakesTheWindowTitle(*widget)) name = widget->window()->windowTitle();
            if (!name.isEmpty()) widget->setAccessibleName(name);
        }
        if (widget->accessibleDescription().isEmpty() && !tip.isEmpty()) widget->setAccessibleDescription(tip);
    }
    // A part that takes the focus is announced as the control it belongs to.
    for (QWidget* part : parts) {
        const QWidget* owner = OwnerControl(*part);
        if (part->accessibleName().isEmpty()) part->setAccessibleName(owner->accessibleName());
        if (part->accessibleDescription().isEmpty()) part->setAccessibleDescription(owner->accessibleDescription());
    }
}

}  // namespace tactivo
