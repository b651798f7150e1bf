#pragma once

#include <QIcon>
#include <QString>
#include <QToolBar>
#include <vector>

#include "ui/framework/menu_builder.h"

class QToolButton;

namespace tactivo {

class LDialog;

// One of a window's own toolbar buttons.
struct ToolbarButton {
    int command;
    QIcon icon;
    QString text;
    QString tooltip;  // the shortcut name is added as "tooltip (shortcut)"
};

// A frame's toolbar (control 89): the window's own buttons, then "Share" (a drop-down of
// sharing links), "Suite", "Help" and "More...". Every button sends its command to the
// window. The frame creates it in BuildToolbar and places it across the top.
class LToolbar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kControlId = 89;

    LToolbar(LDialog& window, QWidget* parent);
    void Build(const std::vector<ToolbarButton>& ownButtons, const ShortcutLookup& shortcuts);
    // The button that sends command; null if none.
    QToolButton* ButtonFor(int command) const;

private:
    void AddButton(const ToolbarButton& button, const QString& tooltip);
    LDialog& window_;
};

// "tooltip (shortcut)", or the tooltip alone.
QString ToolTipText(const QString& tooltip, const QString& shortcut);

}  // namespace tactivo
