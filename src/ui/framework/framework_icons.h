#pragma once

#include <QIcon>
#include <QRectF>
#include <functional>

class QPainter;

namespace tactivo {

// Our icons are drawn in code, crisp at every scale: the painter gets a square of side
// `size` logical pixels, antialiased.
using IconPainter = std::function<void(QPainter& painter, const QRectF& box)>;
QIcon PaintedIcon(int size, const IconPainter& paint);

QIcon ShareIcon();
QIcon SuiteIcon();
QIcon HelpIcon();
QIcon MoreIcon();
// The program's own mark: a metronome, for windows and the about box.
QIcon ProgramIcon();
void PaintProgramMark(QPainter& painter, const QRectF& box);

}  // namespace tactivo
