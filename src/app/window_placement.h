#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace tactivo {

// Where the main window opens. Without a stored position it is centred on the desktop; unless
// a stored height says the user placed it deliberately, it is fitted into the desktop: shrunk to
// the desktop's size, then moved inside, keeping its size.
struct StoredMainPlacement {
    std::optional<int> x;  // MainWindow\X
    std::optional<int> y;  // MainWindow\Y
    bool heightExists = false;  // MainWindow\Height
};

QRect PlaceMainWindow(const QRect& desktop, QSize size, const StoredMainPlacement& stored);

}  // namespace tactivo
