#pragma once

#include <QString>

#include "ui/framework/painted_control.h"

namespace tactivo {

class LFrameWindow;

// The strip across the bottom of a frame, just above the status bar, that offers something:
// a message, a button that sends a command to the frame, and a cross that hides it. Hidden
// until shown. The frame creates it (control 9599) and owns the growing and shrinking of
// the window; callers use LFrameWindow::ShowInfoBar and HideInfoBar.
class LInfoBar : public LPaintedControl {
    Q_OBJECT
public:
    static constexpr int kControlId = 9599;
    static constexpr int kHeightDialogUnits = 20;

    LInfoBar(LFrameWindow& frame, QWidget* parent);

    void SetContent(const QString& message, const QString& buttonText, int command);
    QString Message() const { return message_; }
    QString ButtonText() const { return buttonText_; }
    int Command() const { return command_; }
    QRect ButtonRect() const;
    QRect CloseRect() const;

protected:
    void Draw(QPainter& painter) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnLButtonUp(int x, int y, KeyCode mods) override;

private:
    enum class Part { None, Button, Close };
    Part PartAt(int x, int y) const;

    LFrameWindow& frame_;
    QString message_;
    QString buttonText_;
    int command_ = 0;
    Part hot_ = Part::None;
};

}  // namespace tactivo
