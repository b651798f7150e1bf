/*
 * Draws a level bar with a draggable thumb, optionally beside a text box, and keeps one level for
 * both. Mouse input becomes a level in LevelFromPosition, which stores it through SetLevel and
 * rewrites the text; typed input goes through ParseLevelText and SetLevel and leaves the text
 * alone. SetLevel clamps and repaints but emits nothing: the mouse and text handlers emit
 * levelEdited. Painting, hit testing and partial repaints share the same position helpers, so a
 * change to those affects all three.
 */
#include "ui/options/db_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "base/text_limits.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/virtual_keys.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {

const QColor kGreenFill(153, 204, 102);
const QColor kGreenEdge(102, 153, 51);
const QColor kRedFill(192, 0, 85);
const QColor kRedEdge(135, 10, 22);
const QColor kGreyFill(167, 174, 166);
const QColor kGreyEdge(113, 123, 111);
const QColor kThumbActive(204, 204, 204);
const QColor kThumbIdle(230, 230, 230);
const QColor kThumbShade(84, 81, 75);
const QColor kThumbTop(113, 123, 111);
const QColor kThumbGrip(136, 143, 147);
const QColor kDisabled(128, 128, 128);

constexpr int kSelectedOnFocus = 8;
constexpr int kBarTop = 2;

// Keeps the low eight bits and reads them as signed: 200 is 0xC8 and becomes -56, while -48
// survives unchanged.
int LowSigned8(int value) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF)); }

}  // namespace

// Characters other than digits and minus signs are skipped, so "-12dB" gives -12. A second minus
// sign sets the value to 127, which is then negated: "--dB", the text for silence, reads back as
// -127. Text without digits gives 0.
int ParseLevelText(const QString& text) {
    int value = 0;
    bool negative = false;
    for (const QChar c : text) {
        if (c == u'-') {
            if (negative) value = 127;
            negative = true;
        } else if (c >= u'0' && c <= u'9') {
            // Wraps rather than overflows on absurdly long input; only the low bits count.
            value = static_cast<int>(static_cast<unsigned>(value) * 10u + static_cast<unsigned>(c.unicode() - u'0'));
        }
    }
    // Negating as unsigned avoids signed overflow when the wrapped value is the smallest int.
    if (negative) value = static_cast<int>(0u - static_cast<unsigned>(value));
    return LowSigned8(value);
}

QString LevelText(int level) {
    if (level == LDBEdit::kSilentLevel) return Tr("DbEdit", "--dB");
    // A raise carries its sign, so "+6dB" never reads as a plain six.
    if (level > 0) return Tr("DbEdit", "+%1dB").arg(level);
    return Tr("DbEdit", "%1dB").arg(level);
}

LDBEdit::LDBEdit(QWidget* parent, Look look)
    : QWidget(parent),
      maximumWord_(static_cast<std::uint16_t>(kInitialMaximum)),
      minimumWord_(static_cast<std::uint16_t>(kInitialMinimum)) {
    // Promises Qt that every pixel gets painted, which the full fill at the start of paintEvent
    // fulfils.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only with a button held, and hovering could not
    // highlight the thumb.
    setMouseTracking(true);
    // A click sets the level but does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    if (look == Look::kWithTextBox) {
        textBox_ = new QLineEdit(this);
        SetControlId(*textBox_, kTextBoxId);
        textBox_->setFrame(false);
        textBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        textBox_->setFont(QApplication::font());
        textBox_->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so ShowLevel cannot loop
        // back into OnTextEdited.
        connect(textBox_, &QLineEdit::textEdited, this, &LDBEdit::OnTextEdited);
        // Focus given to the control goes to the text box, and hasFocus() on the control then
        // answers for the box.
        setFocusProxy(textBox_);
        PlaceTextBox();
    }
}

int LDBEdit::Maximum() const { return LowSigned8(maximumWord_); }
int LDBEdit::Minimum() const { return LowSigned8(minimumWord_); }
int LDBEdit::GetLevel() const { return LowSigned8(level_); }

// The current level is not clamped here; the next SetLevel applies the new limits.
void LDBEdit::SetRange(int maximum, int minimum) {
    maximumWord_ = static_cast<std::uint16_t>(maximum);
    minimumWord_ = static_cast<std::uint16_t>(minimum);
    update();
}

void LDBEdit::SetLevel(int value) {
    // The minimum is applied last, so it wins if the limits are the wrong way round.
    if (value > Maximum()) value = Maximum();
    if (value < Minimum()) value = Minimum();
    // Taken before the store, because the old thumb position has to be repainted as well as the
    // new one.
    const int before = LevelPosition(GetLevel());
    level_ = static_cast<std::int16_t>(LowSigned8(value));
    const int after = LevelPosition(GetLevel());
    // Only the stretch between the two positions changes, and the thumb around them.
    update(QRect(QPoint(std::min(before, after) - kBandMargin, 0),
                 QPoint(std::max(before, after) + kBandMargin, height() - 1)));
}

void LDBEdit::ShowLevel() {
    if (textBox_) textBox_->setText(LevelText(GetLevel()));
}

int LDBEdit::TextWidth() const {
    if (!textBox_) return 0;
    // The sample text reserves a fixed width, so the bar does not shift as the number changes.
    return QFontMetrics(textBox_->font()).horizontalAdvance(QStringLiteral("-000dB")) + 2;
}

int LDBEdit::BarLeft() const { return textBox_ ? TextWidth() + 1 : 0; }
int LDBEdit::BarRight() const { return width() - 1; }

int LDBEdit::LevelPosition(int level) const {
    // An empty or reversed range counts as a span of 1, which prevents division by zero.
    const int span = Minimum() < Maximum() ? Maximum() - Minimum() : 1;
    // With no text box, a width of 201 and a range of -48..0, level -24 lands at 24 * 200 / 48 =
    // 100.
    return BarLeft() + ((level - Minimum()) * (BarRight() - BarLeft())) / span;
}

// Gives the pixel of 0 dB, where green turns to red: for -48..12 on a bar 200 pixels long, 48 *
// 200 / 60 = 160. It falls outside the bar if the range excludes zero.
int LDBEdit::ZeroPosition() const {
    const int span = Minimum() < Maximum() ? Maximum() - Minimum() : 1;
    return BarLeft() - (Minimum() * (BarRight() - BarLeft())) / span;
}

QRect LDBEdit::ThumbRect() const {
    int left = LevelPosition(GetLevel()) - kThumbWidth / 2;
    // The right end is corrected first and the left end second, so on a very narrow control the
    // thumb stays at the left.
    if (left + kThumbWidth >= BarRight()) left = BarRight() - kThumbWidth - 1;
    if (left <= BarLeft()) left = BarLeft() + 1;
    return QRect(left, 1, kThumbWidth, height() - 2);
}

QSize LDBEdit::sizeHint() const {
    const int height = textBox_ ? textBox_->sizeHint().height() + 2 : 22;
    return QSize(BarLeft() + 140, height);
}

void LDBEdit::PlaceTextBox() {
    if (textBox_) textBox_->setGeometry(1, 1, TextWidth(), std::max(0, height() - 2));
}

void LDBEdit::resizeEvent(QResizeEvent*) {
    PlaceTextBox();
    update();
}

void LDBEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool enabled = isEnabled();
    const auto ink = [enabled](const QColor& colour) { return enabled ? colour : kDisabled; };
    const int h = height();
    const int left = BarLeft();
    const int right = BarRight();
    const int level = GetLevel();
    const int position = LevelPosition(level);
    const int zero = ZeroPosition();

    p.fillRect(rect(), palette().color(QPalette::Base));
    // Paints from the first position up to but not including the second; an empty or reversed
    // stretch draws nothing.
    const auto segment = [&](int from, int to, const QColor& fill, const QColor& edge) {
        if (to <= from) return;
        p.fillRect(QRect(from, kBarTop, to - from, h - 2 * kBarTop), ink(fill));
        p.fillRect(QRect(from, 0, to - from, 2), ink(edge));
        p.fillRect(QRect(from, h - 2, to - from, 2), ink(edge));
    };

    // The green edge frames the text box, so the control keeps its border at any level.
    segment(0, left, Qt::transparent, kGreenEdge);
    p.fillRect(QRect(0, 0, 1, h), ink(kGreenEdge));

    // Green runs to the level or to zero, whichever comes first. On that 200-pixel bar for
    // -48..12, level 6 is at 180: green covers 0 to 160, red 159 to 180 and grey 179 to 200. Level
    // -24 gives green to 80 and grey after it.
    const int greenEnd = level < 0 ? position : zero;
    if (greenEnd > left) segment(left, greenEnd, kGreenFill, kGreenEdge);
    int previousEnd = greenEnd;
    if (level >= 0 && position > left && greenEnd - 1 < right) {
        segment(greenEnd - 1, position, kRedFill, kRedEdge);
        previousEnd = position;
    }
    if (previousEnd - 1 < right) {
        // Starting one pixel early overlaps the previous stretch, so no gap shows at the join.
        segment(previousEnd - 1, right, kGreyFill, kGreyEdge);
        p.fillRect(QRect(right, 0, 1, h), ink(kGreyEdge));
    }

    // Drawn last so that it lies over the coloured stretches.
    const QRect thumb = ThumbRect();
    const int t = thumb.left();
    p.fillRect(thumb, (captured_ || hasFocus()) ? kThumbActive : kThumbIdle);
    p.fillRect(QRect(t + kThumbWidth - 1, 1, 1, h - 2), ink(kThumbShade));
    p.fillRect(QRect(t, h - 2, kThumbWidth, 1), ink(kThumbShade));
    p.fillRect(QRect(t, 0, kThumbWidth, 1), ink(kThumbTop));
    p.fillRect(QRect(t + 4, 4, 1, std::max(0, h - 8)), ink(kThumbGrip));
    p.fillRect(QRect(t + 6, 4, 1, std::max(0, h - 8)), ink(kThumbGrip));
}

bool LDBEdit::OverThumb(int x, int y) const {
    const QRect thumb = ThumbRect();
    // The far edges are included, which makes the sensitive area one pixel larger than the drawn
    // thumb on the right and at the bottom.
    return x >= thumb.left() && x <= thumb.left() + kThumbWidth && y >= thumb.top() &&
           y <= thumb.top() + thumb.height();
}

// The flag covers hovering as well as dragging, so being captured does not imply that a button is
// down.
void LDBEdit::TakeCapture() {
    captured_ = true;
    setCursor(Qt::PointingHandCursor);
    update(ThumbRect());
}

void LDBEdit::ReleaseCapture() {
    if (!captured_) return;
    captured_ = false;
    unsetCursor();
    update(ThumbRect());
}

bool LDBEdit::LevelFromPosition(int x) {
    const int before = GetLevel();
    // From here x counts from the end of the text box. It is held within 0..bar, so dragging past
    // either end gives the minimum or maximum.
    if (textBox_) x -= TextWidth();
    x = std::max(x, 0);
    int bar = textBox_ ? width() - TextWidth() : width();
    if (bar <= 0) bar = 1;
    // With no text box, a width of 200 and a range of -48..0, x = 100 gives -48 + 100 * 48 / 200 =
    // -24.
    SetLevel(Minimum() + (std::min(x, bar) * (Maximum() - Minimum())) / bar);
    ShowLevel();
    // Tells callers whether the level changed, so that moves within the same decibel raise no
    // signal.
    return GetLevel() != before;
}

void LDBEdit::PostLevelEdited() {
    // Queued, so listeners run after the mouse handler has returned. With this as context, the
    // call is dropped if the control is destroyed first.
    QMetaObject::invokeMethod(this, [this] { emit levelEdited(); }, Qt::QueuedConnection);
}

void LDBEdit::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!captured_) {
        // The move that reaches the thumb only highlights it; the level follows from the next move
        // with the left button held.
        if (OverThumb(at.x(), at.y())) TakeCapture();
        return;
    }
    const bool leftOnly = event->buttons() == Qt::LeftButton &&
                          !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (leftOnly) {
        if (LevelFromPosition(at.x())) PostLevelEdited();
    } else if (!(event->buttons() & Qt::LeftButton) && !OverThumb(at.x(), at.y())) {
        ReleaseCapture();
    }
}

void LDBEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) TakeCapture();
}

void LDBEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press only captures, so a plain click takes effect here, at the point of release.
    if (LevelFromPosition(event->position().toPoint().x())) PostLevelEdited();
    ReleaseCapture();
}

void LDBEdit::leaveEvent(QEvent*) {
    // Without a button held the pointer has left the thumb too.
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) ReleaseCapture();
}

void LDBEdit::keyPressEvent(QKeyEvent* event) {
    if (!textBox_) {
        const KeyCode key = KeyFromEvent(*event) & ~kKeyModifierMask;
        if (key == vk::kAdd || key == vk::kSubtract) {
            // SetLevel clamps the step, so the keys stop at the ends of the range.
            SetLevel(GetLevel() + (key == vk::kAdd ? 1 : -1));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void LDBEdit::focusInEvent(QFocusEvent*) { update(); }
void LDBEdit::focusOutEvent(QFocusEvent*) { update(); }

void LDBEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

bool LDBEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textBox_) {
        if (event->type() == QEvent::FocusIn) {
            // The text box receives the focus events, so the thumb's highlight has to be refreshed
            // from here.
            update();
            // After the line edit's own selection on focus.
            QTimer::singleShot(0, textBox_, [box = textBox_] {
                // The selection is capped at the text's length: "-12dB" selects 5 characters,
                // ready to be typed over.
                box->setSelection(0, std::min<int>(kSelectedOnFocus, static_cast<int>(box->text().size())));
            });
        } else if (event->type() == QEvent::FocusOut) {
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LDBEdit::OnTextEdited(const QString& text) {
    const int value = ParseLevelText(text.left(static_cast<qsizetype>(kMaxTextChars)));
    // Edits that leave the number alone, such as "-6" becoming "-6d", raise no signal.
    if (value == GetLevel()) return;
    SetLevel(value);
    // Emitted at once, unlike the mouse path. ShowLevel is not called, so the text and caret stay
    // as the user left them.
    emit levelEdited();
}

void BindCommand(LDialog&, LDBEdit* levelEdit, int id) {
    // Passes levelEdited on under the given id with the edit-change code, so a dialog can handle
    // it by id and code.
    BindCommandSignal(levelEdit, &LDBEdit::levelEdited, id, kCodeEditChange);
}

}  // namespace tactivo
