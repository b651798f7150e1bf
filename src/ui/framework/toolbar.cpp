/*
 * Builds a toolbar from a window's own buttons followed by a fixed tail. Build turns each entry
 * into a QAction through AddButton, which binds it to the window's command; Share is instead a
 * QToolButton widget with a menu, so its command is set as a control id. Build only appends, so a
 * second call would add a second set. ButtonFor goes the other way, from a command to the button
 * that shows it.
 */
#include "ui/framework/toolbar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "ui/framework/command_bridge.h"
#include "ui/framework/frame_commands.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/help_menus.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
constexpr QSize kImageSize(24, 24);
}

QString ToolTipText(const QString& tooltip, const QString& shortcut) {
    return shortcut.isEmpty() ? tooltip : QStringLiteral("%1 (%2)").arg(tooltip, shortcut);
}

LToolbar::LToolbar(LDialog& window, QWidget* parent) : QToolBar(parent), window_(window) {
    SetControlId(*this, kControlId);
    setMovable(false);
    setFloatable(false);
    setIconSize(kImageSize);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void LToolbar::AddButton(const ToolbarButton& button, const QString& tooltip) {
    auto* action = new QAction(button.icon, button.text, this);
    action->setToolTip(tooltip);
    BindCommand(window_, action, button.command);
    addAction(action);
}

void LToolbar::Build(const std::vector<ToolbarButton>& ownButtons, const ShortcutLookup& shortcuts) {
    for (const ToolbarButton& b : ownButtons) {
        // An empty lookup function is allowed: the tooltips then stay without a shortcut.
        AddButton(b, ToolTipText(b.tooltip, shortcuts ? shortcuts(b.command) : QString()));
    }
    // Without own buttons the separator would be the first thing on the bar.
    if (!ownButtons.empty()) addSeparator();

    // Share is a drop-down as a whole: a click opens the sharing links.
    auto* share = new QToolButton(this);
    share->setIcon(ShareIcon());
    share->setText(Tr("Toolbar", "Share"));
    share->setToolTip(Tr("Toolbar", "Share Tactivo"));
    share->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    share->setPopupMode(QToolButton::InstantPopup);
    auto* shareMenu = new QMenu(share);
    AppendMenuEntries(*shareMenu, ShareMenu(), window_, nullptr);
    share->setMenu(shareMenu);
    SetControlId(*share, cmd::kShareMenu);
    addWidget(share);

    AddButton({cmd::kSuite, SuiteIcon(), Tr("Toolbar", "Suite"), {}},
              Tr("Toolbar", "Open the Orvalle Software Suite"));
    AddButton({cmd::kHelpContents, HelpIcon(), Tr("Toolbar", "Help"), {}},
              Tr("Toolbar", "Display the manual (F1)"));
    AddButton({cmd::kMoreMenu, MoreIcon(), Tr("Toolbar", "More..."), {}},
              Tr("Toolbar", "More about Tactivo"));
}

QToolButton* LToolbar::ButtonFor(int command) const {
    for (QAction* action : actions()) {
        if (ActionCommand(*action) == command) {
            // The toolbar makes the widget for an action itself; the cast gives null if that
            // widget is not a tool button.
            return qobject_cast<QToolButton*>(widgetForAction(action));
        }
    }
    return nullptr;
}

}  // namespace tactivo
