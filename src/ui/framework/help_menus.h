#pragma once

#include <vector>

#include "ui/framework/menu_builder.h"

namespace tactivo {

// The "&Help" popup of the main window, as a menu table opening with Submenu("&Help");
// with a distributor's name it also links to that distributor's home page.
std::vector<MenuEntry> MainHelpMenu(const QString& distributorName);
// The "&Help" popup of the modal frame windows.
std::vector<MenuEntry> ModalHelpMenu();
// The toolbar's "More..." drop-down and the sharing drop-down.
std::vector<MenuEntry> MoreMenu();
std::vector<MenuEntry> ShareMenu();

}  // namespace tactivo
