#pragma once

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/framework/command_bridge.h"

namespace tactivo::test {

// How a failure names a control: its class and, where it has one, its id.
inline std::string Describe(const QWidget& control) {
    std::string text = control.metaObject()->className();
    if (const int id = ControlId(control); id >= 0) text += " " + std::to_string(id);
    return text;
}

// The controls of a shown window a screen reader announces: every widget the keyboard reaches,
// inner parts of composite controls included, and the sliders and views.
inline std::vector<QWidget*> AnnouncedControls(QWidget& window) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || qobject_cast<QLabel*>(widget)) continue;
        const bool reached = widget->focusPolicy() & Qt::TabFocus;
        if (reached || qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QAbstractItemView*>(widget))
            controls.push_back(widget);
    }
    return controls;
}

// The name a screen reader announces for a control. On Linux a drop-down list reports its
// current entry as its interface's name and is named by the label it is labelled by, so the
// control's accessible name stands for both.
inline QString AnnouncedName(QWidget* control) {
    if (!control) return {};
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face && !control->inherits("QComboBox") ? face->text(QAccessible::Name) : QString();
}

// Every announced control without an accessible name, or whose tooltip is not its description.
inline std::vector<std::string> AccessibilityFaults(QWidget& window) {
    std::vector<std::string> faults;
    for (QWidget* control : AnnouncedControls(window)) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        const QString name = AnnouncedName(control);
        if (name.trimmed().isEmpty()) faults.push_back(Describe(*control) + " has no name");
        const QString description = face ? face->text(QAccessible::Description) : QString();
        if (!control->toolTip().isEmpty() && description != control->toolTip())
            faults.push_back(Describe(*control) + " does not describe itself by its tooltip");
    }
    return faults;
}

inline std::string AccessibleName(QWidget* control) { return AnnouncedName(control).toStdString(); }

// The id of the control a widget stands for: its own, or that of the control it is the focus
// proxy of (the slider of the level control).
inline int StandsFor(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    if (ControlId(widget) < 0 && parent && parent->focusProxy() == &widget) return ControlId(*parent);
    if (parent && parent->focusProxy() == &widget && ControlId(*parent) >= 0) return ControlId(*parent);
    return ControlId(widget);
}

// The controls Tab walks through from first, in order, until it comes back.
inline std::vector<QWidget*> TabChain(QWidget* first) {
    std::vector<QWidget*> chain;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) chain.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget && widget != first && chain.size() < 200);
    return chain;
}

}  // namespace tactivo::test
