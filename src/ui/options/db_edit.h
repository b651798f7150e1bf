#pragma once

#include <QWidget>
#include <cstdint>

class QLineEdit;

namespace tactivo {

class LDialog;

// A sound level in whole decibels: a right-aligned text box where the level can be typed
// ("-6dB") and, to its right, a bar of green (below 0 dB), red (above) and grey segments
// with a thumb to drag. A bar-only control has no text box; the keypad's + and - step its
// level.
//
// The control only holds and shows the level; its owner reads it with GetLevel when told.
// levelEdited tells of every change the user makes: posted for the mouse, at once for
// typing; SetLevel never tells. Bind it to a dialog with BindCommand (code kCodeEditChange).
// UI thread only.
class LDBEdit : public QWidget {
    Q_OBJECT
public:
    enum class Look { kWithTextBox, kBarOnly };
    static constexpr int kTextBoxId = 100;
    static constexpr int kInitialMaximum = 12;
    static constexpr int kInitialMinimum = -36;
    static constexpr int kSilentLevel = -128;  // shown as "--dB"
    static constexpr int kThumbWidth = 12;
    static constexpr int kBandMargin = 12;     // of the repaint band around a level change

    explicit LDBEdit(QWidget* parent = nullptr, Look look = Look::kWithTextBox);

    void SetRange(int maximum, int minimum);
    // Limits value to the range, stores it and repaints the bar. No text, no notification.
    void SetLevel(int value);
    // Text mode: writes the level into the text box.
    void ShowLevel();
    int GetLevel() const;
    int Maximum() const;
    int Minimum() const;

    bool IsBarOnly() const { return textBox_ == nullptr; }
    QLineEdit* TextBox() const { return textBox_; }
    // Width of "-000dB" in the text box's font, plus 2 (0 when bar-only).
    int TextWidth() const;
    int BarLeft() const;
    int BarRight() const;
    // Client x of a level on the bar, and of 0 dB.
    int LevelPosition(int level) const;
    int ZeroPosition() const;
    QRect ThumbRect() const;
    bool HasCapture() const { return captured_; }

    QSize sizeHint() const override;

signals:
    void levelEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OverThumb(int x, int y) const;
    void TakeCapture();
    void ReleaseCapture();
    // Sets and shows the level under x; true if it changed.
    bool LevelFromPosition(int x);
    void PostLevelEdited();
    void OnTextEdited(const QString& text);
    void PlaceTextBox();

    // The per-window data.
    std::int16_t level_ = 0;             // signed 8-bit, sign-extended
    std::uint16_t maximumWord_;          // low 8 bits signed
    std::uint16_t minimumWord_;          // low 8 bits signed
    QLineEdit* textBox_ = nullptr;
    bool captured_ = false;
};

// What typed text means: digits build the number, a minus sign makes it negative (a second
// one replaces the number so far by 127), anything else is ignored; the low 8 bits of the
// result as a signed value. "-6dB" is -6, "abc" 0, "300" 44, "--5" 5.
int ParseLevelText(const QString& text);
// "-6dB", "0dB", "+6dB", or "--dB" for -128.
QString LevelText(int level);

void BindCommand(LDialog& dialog, LDBEdit* levelEdit, int id);

}  // namespace tactivo
