/*
 * Shows the practice held by a PracticeSession and sends the user's edits back to it. A control's
 * signal arrives in OnCommand, which hands the session either a whole setup read by FromControls
 * or a single action; Refresh writes the session's state into the controls. While Refresh does so,
 * refreshing_ makes OnCommand drop the signals it causes. The window is made on the first Open and
 * merely hidden by EndDialog, so its controls outlive a close. A timer started by Open and stopped
 * by EndDialog or OnDestroy renews the two texts that move while playing.
 */
#include "ui/practice/practice_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>
#include <vector>

#include "engine/engine_settings.h"
#include "engine/levelled_sound.h"
#include "engine/metronome_engine.h"
#include "engine/rhythm_tables.h"
#include "settings/setting.h"
#include "settings/settings_store.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/window_placement.h"
#include "ui/practice/beat_button.h"
#include "ui/practice/practice_session.h"
#include "ui/presets/choose_sound_file.h"

namespace tactivo {

namespace {

// Restoring, the test for a first opening and both saves must use this same key, or a saved place
// is not found again.
constexpr std::u16string_view kPlacementSubkey = u"PracticeWindow";
constexpr std::u16string_view kHelpTopic = u"practice";
constexpr int kGapToOwnerPx = 8;
constexpr std::uint32_t kMsPerSecond = 1000;

// Whole seconds, the rest cut off, with the seconds padded to two digits: 125900 ms gives 125 s
// and so "2:05". Minutes are not split into hours: 3900000 ms gives "65:00".
QString MinutesAndSeconds(std::uint32_t ms) {
    const std::uint32_t seconds = ms / kMsPerSecond;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// M is taken here and not in OnKeyRepeat, so holding it down does not flip the gap trainer back
// and forth. Other keys fall through to OnKeyRepeat, so the first press of Up or Down steps the
// tempo just as a repeat does.
bool PracticeWindow::Keys::OnKeyDown(KeyCode key) {
    if (key == vk::Letter('m')) {
        window_.SendCommand(kToggleGap);
        return true;
    }
    return OnKeyRepeat(key);
}

bool PracticeWindow::Keys::OnKeyRepeat(KeyCode key) {
    if (key != vk::kUp && key != vk::kDown) return false;
    // A number box or a list steps its own value.
    for (const QWidget* focus = window_.Window()->focusWidget(); focus; focus = focus->parentWidget()) {
        // The climb through the parents also finds a box whose inner widget has the focus. False
        // leaves the key to that box; with no focused widget the loop does not run and the key
        // steps the tempo.
        if (qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QComboBox*>(focus)) return false;
    }
    window_.SendCommand(key == vk::kUp ? kTempoUp : kTempoDown);
    return true;
}

PracticeWindow::PracticeWindow(PracticeSession& session, MetronomeEngine& engine, std::function<void(int)> stepTempo)
    : session_(session), engine_(engine), stepTempo_(std::move(stepTempo)) {
    // keys_ is a member, already constructed when this body runs, and the handler is held by
    // address, so it must live as long as the window uses it.
    SetKeyHandler(&keys_);
}

// Called here, while this class's overrides and members still exist: a virtual call made from the
// base class's destructor would no longer reach OnDestroy below.
PracticeWindow::~PracticeWindow() { DestroyWindow(); }

// Placement is worked out only when the window is first made; a later call finds the hidden window
// and leaves it where it was. Refresh comes before show(), so the user does not see old values,
// and the timer starts last.
void PracticeWindow::Open(QWidget* owner) {
    if (!Window()) {
        Create(owner);
        QDialog* window = Window();
        RestoreFramePlacement(QtText(kPlacementSubkey), *window, owner, window->sizeHint(), window->minimumSizeHint());
        // First opened: beside the main window rather than over it.
        if (owner && !ReadStoredPlacement(QtText(kPlacementSubkey), {}).x) {
            // frameGeometry() includes the title bar and borders, so the gap is measured from the
            // owner's visible edge and not from its client area.
            const QRect ownerFrame = owner->window()->frameGeometry();
            const std::vector<ScreenArea> screens = CurrentScreens(nullptr);
            const int screen = NearestScreen(ownerFrame, screens);
            // Without a screen to keep it on, it goes where the owner's right edge says.
            const QRect work = screen >= 0 ? screens[static_cast<std::size_t>(screen)].workArea
                                           : QRect(ownerFrame.topLeft(), QSize(INT_MAX / 2, INT_MAX / 2));
            // Not yet shown, it has no frame: the owner's tells how much the frame adds.
            const QSize frame = ownerFrame.size() - owner->window()->geometry().size();
            // BesideOwner gets the outer size, the window's own plus the estimated frame, so that
            // the borders are counted when it is fitted beside the owner.
            window->move(BesideOwner(ownerFrame, window->geometry().size() + frame, work, kGapToOwnerPx));
        }
    }
    Refresh();
    shown_ = true;
    Window()->show();
    Window()->raise();
    Window()->activateWindow();
    SetTimer(kRefreshTimerId, kRefreshMs);
}

QComboBox* PracticeWindow::CountIn() const { return countIn_; }
QComboBox* PracticeWindow::Poly() const { return poly_; }
// These lookups give null for an id whose control is of another type. Refresh, UpdateControls and
// FromControls use the result unchecked, so pass them only ids that BuildControls has given to a
// control of that type.
QCheckBox* PracticeWindow::Check(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }
QSpinBox* PracticeWindow::Spin(int id) const { return qobject_cast<QSpinBox*>(Control(id)); }
QLabel* PracticeWindow::Readout(int id) const { return qobject_cast<QLabel*>(Control(id)); }
// Null for a beat outside 0 to kMaxPatternBeats - 1, and also while the button does not exist,
// since the QPointer is then empty.
BeatButton* PracticeWindow::Beat(int beat) const {
    return beat >= 0 && beat < kMaxPatternBeats ? beats_[static_cast<std::size_t>(beat)].data() : nullptr;
}

// Asks isHidden() and not isVisible(): the latter is false for each button while the window itself
// is not shown, and Open refreshes before showing, so the count would come out as 0 there.
int PracticeWindow::ShownBeats() const {
    int shown = 0;
    for (const auto& beat : beats_) shown += beat && !beat->isHidden();
    return shown;
}

// The tool flag belongs before the first show(), because Qt hides a visible widget when its window
// flags change.
void PracticeWindow::OnInitDialog() {
    QDialog* window = Window();
    window->setWindowTitle(Tr("PracticeWindow", "Practice"));
    window->setWindowIcon(ProgramIcon());
    // A tool window stays above the main window it belongs to.
    window->setWindowFlag(Qt::Tool, true);
    BuildControls();
}

// The range is set before the signal is bound. A new spin box holds 0, so a least value of 1 moves
// it to 1 at once; bound earlier, that change would reach OnCommand and FromControls while other
// controls are still to be made.
QSpinBox* PracticeWindow::AddSpin(int id, int least, int most) {
    auto* spin = new QSpinBox(Window());
    spin->setRange(least, most);
    // Typed digits are reported when editing ends and not one by one, so a half-typed number is
    // neither stored nor played.
    spin->setKeyboardTracking(false);
    BindCommandSignal(spin, &QSpinBox::valueChanged, id, kCodeEditChange);
    return spin;
}

QCheckBox* PracticeWindow::AddCheck(int id, const QString& text) {
    auto* check = new QCheckBox(text, Window());
    BindCommand(*this, check, id);
    return check;
}

// Makes the controls and gives them their ids, ranges and bindings, but not the practice's values,
// which Refresh fills in. A control added here that edits the setup also needs its line in Refresh
// and in FromControls and its case in OnCommand.
void PracticeWindow::BuildControls() {
    QDialog* window = Window();
    auto* column = new QVBoxLayout(window);
    // The buddy makes the label's & shortcut move the focus to the control beside it.
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, window);
        l->setBuddy(buddy);
        return l;
    };
    auto readout = [&](int id) {
        auto* l = new QLabel(window);
        SetControlId(*l, id);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(Tr("PracticeWindow", "Now %1 bpm, bar %2 (muted)").arg(280).arg(-8)));
        return l;
    };

    // Trainers: one row each, its switch first.
    auto* trainers = new QGroupBox(Tr("PracticeWindow", "Trainers"), window);
    auto* grid = new QGridLayout(trainers);
    countIn_ = new QComboBox(window);
    countIn_->addItem(Tr("PracticeWindow", "Off"));
    // The list index is the number of bars itself: 0 is "Off", 1 is "1 bar". Refresh and
    // FromControls copy it without converting, so no item may be put in between.
    for (int bars = 1; bars <= kMaxCountInBars; ++bars) {
        countIn_->addItem(bars == 1 ? Tr("PracticeWindow", "1 bar") : Tr("PracticeWindow", "%n bars", nullptr, bars));
    }
    // Bound after filling, since adding the first item to an empty list changes its current index,
    // which would otherwise be taken for a choice by the user.
    BindCommand(*this, countIn_.data(), kCountIn);
    grid->addWidget(label(Tr("PracticeWindow", "&Count-in:"), countIn_), 0, 0);
    grid->addWidget(countIn_, 0, 1);

    QCheckBox* ramp = AddCheck(kRampOn, Tr("PracticeWindow", "&Tempo trainer"));
    QSpinBox* rampTo = AddSpin(kRampTo, kMinTempo, kMaxTempo);
    rampTo->setSuffix(Tr("PracticeWindow", " bpm"));
    QSpinBox* rampStep = AddSpin(kRampStep, kMinRampStep, kMaxRampStep);
    rampStep->setSuffix(Tr("PracticeWindow", " bpm"));
    QSpinBox* rampBars = AddSpin(kRampBars, 1, kMaxRampBars);
    rampBars->setSuffix(Tr("PracticeWindow", " bars"));
    grid->addWidget(ramp, 1, 0);
    grid->addWidget(label(Tr("PracticeWindow", "Target:"), rampTo), 1, 1);
    grid->addWidget(rampTo, 1, 2);
    grid->addWidget(label(Tr("PracticeWindow", "Step:"), rampStep), 1, 3);
    grid->addWidget(rampStep, 1, 4);
    grid->addWidget(label(Tr("PracticeWindow", "Every:"), rampBars), 1, 5);
    grid->addWidget(rampBars, 1, 6);
    grid->addWidget(readout(kRampNow), 2, 1, 1, 6);

    QCheckBox* gap = AddCheck(kGapOn, Tr("PracticeWindow", "&Gap trainer"));
    QSpinBox* played = AddSpin(kPlayBars, 1, kMaxPlayBars);
    QSpinBox* muted = AddSpin(kMuteBars, 1, kMaxMuteBars);
    grid->addWidget(gap, 3, 0);
    grid->addWidget(label(Tr("PracticeWindow", "Bars played:"), played), 3, 1);
    grid->addWidget(played, 3, 2);
    grid->addWidget(label(Tr("PracticeWindow", "Bars muted:"), muted), 3, 3);
    grid->addWidget(muted, 3, 4);

    QCheckBox* timer = AddCheck(kTimerOn, Tr("PracticeWindow", "Practice t&imer"));
    QSpinBox* minutes = AddSpin(kTimerMinutes, kMinPracticeMinutes, kMaxPracticeMinutes);
    minutes->setSuffix(Tr("PracticeWindow", " min"));
    grid->addWidget(timer, 4, 0);
    grid->addWidget(label(Tr("PracticeWindow", "Minutes:"), minutes), 4, 1);
    grid->addWidget(minutes, 4, 2);
    grid->addWidget(readout(kTimerElapsed), 4, 3, 1, 4);
    column->addWidget(trainers);

    // The bar: a button a beat, then what adds to it.
    auto* bar = new QGroupBox(Tr("PracticeWindow", "Beat pattern"), window);
    auto* barColumn = new QVBoxLayout(bar);
    auto* beatRow = new QHBoxLayout;
    beatRow->setSpacing(2);
    // The buttons for the longest pattern are all made once; Refresh then shows as many as the bar
    // has beats. Adding or removing a beat therefore changes visibility and leaves the layout and
    // the ids alone.
    for (int i = 0; i < kMaxPatternBeats; ++i) {
        auto* beat = new BeatButton(i, window);
        BindCommand(*this, beat, kFirstBeat + i);
        beats_[static_cast<std::size_t>(i)] = beat;
        beatRow->addWidget(beat);
    }
    beatRow->addStretch();
    barColumn->addLayout(beatRow);
    auto* patternButtons = new QHBoxLayout;
    auto button = [&](int id, const QString& text, const QString& name) {
        auto* b = new QPushButton(text, window);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a number
        // box could then press one of them.
        b->setAutoDefault(false);
        // A screen reader gets words here in place of the bare plus and minus signs.
        if (!name.isEmpty()) b->setAccessibleName(name);
        BindCommand(*this, b, id);
        patternButtons->addWidget(b);
        return b;
    };
    button(kAddBeat, QStringLiteral("+"), Tr("PracticeWindow", "Add a beat"));
    button(kRemoveBeat, QStringLiteral("\u2212"), Tr("PracticeWindow", "Remove a beat"));
    button(kResetPattern, Tr("PracticeWindow", "&Reset"), Tr("PracticeWindow", "Reset to the measure's pattern"));
    patternButtons->addStretch();
    barColumn->addLayout(patternButtons);

    auto* feel = new QGridLayout;
    QSpinBox* swing = AddSpin(kSwing, kStraightSwing, kMaxSwing);
    swing->setSuffix(QStringLiteral(" %"));
    feel->addWidget(label(Tr("PracticeWindow", "S&wing:"), swing), 0, 0);
    feel->addWidget(swing, 0, 1);
    poly_ = new QComboBox(window);
    poly_->addItem(Tr("PracticeWindow", "Off"));
    // Index 0 is "Off" and index 1 is kMinPolyClicks, so the clicks are index - 1 +
    // kMinPolyClicks. Refresh and FromControls convert with this same shift and must change
    // together with the list.
    for (int n = kMinPolyClicks; n <= kMaxPolyClicks; ++n) poly_->addItem(Tr("PracticeWindow", "%1 against the bar").arg(n));
    BindCommand(*this, poly_.data(), kPoly);
    feel->addWidget(label(Tr("PracticeWindow", "&Polyrhythm:"), poly_), 1, 0);
    feel->addWidget(poly_, 1, 1);
    auto* browse = new QPushButton(Tr("PracticeWindow", "&Browse..."), window);
    browse->setAutoDefault(false);
    browse->setAccessibleName(Tr("PracticeWindow", "Polyrhythm sound"));
    BindCommand(*this, browse, kPolyBrowse);
    feel->addWidget(browse, 1, 2);
    polySound_ = new QLabel(window);
    SetControlId(*polySound_, kPolySound);
    feel->addWidget(polySound_, 1, 3);
    QSpinBox* level = AddSpin(kPolyLevel, kMinSoundLevelDb, kMaxSoundLevelDb);
    level->setSuffix(Tr("PracticeWindow", " dB"));
    feel->addWidget(label(Tr("PracticeWindow", "&Level:"), level), 2, 0);
    feel->addWidget(level, 2, 1);
    feel->setColumnStretch(3, 1);
    barColumn->addLayout(feel);
    column->addWidget(bar);

    QCheckBox* exact = AddCheck(kExactTempo, Tr("PracticeWindow", "&Exact tempo"));
    column->addWidget(exact);
    auto* note = new QLabel(Tr("PracticeWindow", "Places every click at its true time, so that the track keeps step with "
                                           "a clock or a recording over hours."),
                            window);
    SetControlId(*note, kExactNote);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* help = new QPushButton(Tr("PracticeWindow", "Help"), window);
    help->setAutoDefault(false);
    BindCommand(*this, help, kIdHelp);
    auto* close = new QPushButton(Tr("PracticeWindow", "Close"), window);
    close->setAutoDefault(false);
    BindCommand(*this, close, kClose);
    bottom->addWidget(close);
    bottom->addWidget(help);
    column->addLayout(bottom);

    // Tab order: top to bottom, left to right, as the window reads.
    const QList<QWidget*> order = {countIn_, ramp, rampTo, rampStep, rampBars, gap, played, muted, timer, minutes};
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // Carries the chain on from the last widget of the list above, each link starting where the
    // one before ended. Beat buttons beyond the pattern stay in the chain; Qt passes over hidden
    // widgets when tabbing.
    QWidget* previous = minutes;
    for (const auto& beat : beats_) {
        QWidget::setTabOrder(previous, beat);
        previous = beat;
    }
    for (int id : {kAddBeat, kRemoveBeat, kResetPattern}) {
        QWidget::setTabOrder(previous, Control(id));
        previous = Control(id);
    }
    for (QWidget* next : std::initializer_list<QWidget*>{swing, poly_, browse, level, exact, close, help}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

// Safe to call before the window is made, when it does nothing. UpdateControls must come after the
// values are set, as it reads the switches and counts the shown beats.
void PracticeWindow::Refresh() {
    if (!Window()) return;
    // Without this flag the first changed control would send the session a setup mixed from new
    // values and ones the controls still held from before.
    refreshing_ = true;
    const PracticeSetup& s = session_.Setup();
    countIn_->setCurrentIndex(s.countInBars);
    Check(kRampOn)->setChecked(s.rampOn);
    Spin(kRampTo)->setValue(s.rampTo);
    Spin(kRampStep)->setValue(s.rampStep);
    Spin(kRampBars)->setValue(s.rampBars);
    Check(kGapOn)->setChecked(s.gapOn);
    Spin(kPlayBars)->setValue(s.playBars);
    // The box starts at 1, so a setup with 0 muted bars is shown as 1, and the next edit read by
    // FromControls carries that 1.
    Spin(kMuteBars)->setValue(std::max(s.muteBars, 1));
    Check(kTimerOn)->setChecked(s.timerOn);
    Spin(kTimerMinutes)->setValue(s.timerMinutes);
    Spin(kSwing)->setValue(s.swingPercent);
    // The reverse of the list's order: kMinPolyClicks goes to index 1, kMinPolyClicks + 1 to index
    // 2, and 0 clicks to "Off".
    poly_->setCurrentIndex(s.polyClicks == 0 ? 0 : s.polyClicks - kMinPolyClicks + 1);
    Spin(kPolyLevel)->setValue(s.polyLevelDb);
    polySound_->setText(s.polySound.empty() ? Tr("PracticeWindow", "(the click sound)")
                                            : QFileInfo(QtText(s.polySound)).fileName());
    // The label has room for the file's name only; the tip gives the whole path, and is empty when
    // no file is chosen.
    polySound_->setToolTip(QtText(s.polySound));
    // The exact tempo is a setting of its own and not a field of PracticeSetup, so it is read from
    // the settings here and is absent from FromControls.
    Check(kExactTempo)->setChecked(ReadSetting(kExactTempoSetting));
    const std::u16string marks = session_.BarMarks();
    for (int i = 0; i < kMaxPatternBeats; ++i) {
        BeatButton* beat = beats_[static_cast<std::size_t>(i)];
        const bool shown = i < static_cast<int>(marks.size());
        beat->setVisible(shown);
        if (shown) beat->SetMark(QChar(marks[static_cast<std::size_t>(i)]));
    }
    refreshing_ = false;
    UpdateControls();
    RefreshReadouts();
}

// Enables the controls that have an effect at present, going by the switches as they stand in the
// window and, for swing and reset, by the session.
void PracticeWindow::UpdateControls() {
    if (!Window()) return;
    const bool ramp = Check(kRampOn)->isChecked();
    for (int id : {kRampTo, kRampStep, kRampBars}) Spin(id)->setEnabled(ramp);
    const bool gap = Check(kGapOn)->isChecked();
    for (int id : {kPlayBars, kMuteBars}) Spin(id)->setEnabled(gap);
    Spin(kTimerMinutes)->setEnabled(Check(kTimerOn)->isChecked());
    Spin(kSwing)->setEnabled(session_.SwingApplies());
    const bool poly = poly_->currentIndex() > 0;
    Control(kPolyBrowse)->setEnabled(poly);
    Spin(kPolyLevel)->setEnabled(poly);
    const int beats = ShownBeats();
    Control(kAddBeat)->setEnabled(beats < kMaxPatternBeats);
    // At least one beat has to remain, so removing stops at 1, as adding stops at
    // kMaxPatternBeats.
    Control(kRemoveBeat)->setEnabled(beats > 1);
    // An empty pattern means that the bar follows the measure, which leaves nothing to reset.
    Control(kResetPattern)->setEnabled(!session_.Setup().pattern.empty());
}

void PracticeWindow::RefreshReadouts() {
    const std::optional<PlayingBar> bar = engine_.PlayingPracticeBar();
    QString now = Tr("PracticeWindow", "Stopped");
    // No bar, or one without a tempo, leaves the text at "Stopped".
    if (bar && bar->tempo > 0) {
        // The macro only marks the literals for translation; TrText does the translating once one
        // is chosen. Each case is a whole sentence, so a translation can order its parts freely.
        const char* line;
        if (bar->countIn && bar->muted) line = QT_TRANSLATE_NOOP("PracticeWindow", "Now %1 bpm, bar %2 (count-in) (muted)");
        else if (bar->countIn) line = QT_TRANSLATE_NOOP("PracticeWindow", "Now %1 bpm, bar %2 (count-in)");
        else if (bar->muted) line = QT_TRANSLATE_NOOP("PracticeWindow", "Now %1 bpm, bar %2 (muted)");
        else line = QT_TRANSLATE_NOOP("PracticeWindow", "Now %1 bpm, bar %2");
        // Negative numbers are shown as they are and those from 0 are raised by one, so -2, -1, 0,
        // 1 read as -2, -1, 1, 2 and no bar 0 appears.
        now = TrText("PracticeWindow", line).arg(bar->tempo).arg(bar->number < 0 ? bar->number : bar->number + 1);
    }
    Readout(kRampNow)->setText(now);
    const std::optional<std::uint32_t> elapsed = session_.TimerElapsedMs();
    Readout(kTimerElapsed)->setText(elapsed ? Tr("PracticeWindow", "Elapsed %1").arg(MinutesAndSeconds(*elapsed)) : QString());
}

PracticeSetup PracticeWindow::FromControls() const {
    // Starts from the session's copy, so that what the controls below do not hold, such as the
    // pattern and the path of the polyrhythm sound, survives an edit.
    PracticeSetup s = session_.Setup();
    s.countInBars = countIn_->currentIndex();
    s.rampOn = Check(kRampOn)->isChecked();
    s.rampTo = Spin(kRampTo)->value();
    s.rampStep = Spin(kRampStep)->value();
    s.rampBars = Spin(kRampBars)->value();
    s.gapOn = Check(kGapOn)->isChecked();
    s.playBars = Spin(kPlayBars)->value();
    s.muteBars = Spin(kMuteBars)->value();
    s.timerOn = Check(kTimerOn)->isChecked();
    s.timerMinutes = Spin(kTimerMinutes)->value();
    s.swingPercent = Spin(kSwing)->value();
    s.polyClicks = poly_->currentIndex() == 0 ? 0 : poly_->currentIndex() - 1 + kMinPolyClicks;
    s.polyLevelDb = Spin(kPolyLevel)->value();
    return s;
}

// Changes go to the session and the controls are not refreshed from here; that is left to whoever
// listens to the session's change report.
void PracticeWindow::OnCommand(int id, int code) {
    if (refreshing_) return;
    // The beat buttons share one range of ids: with kFirstBeat at 200, id 203 is beat 3, counted
    // from 0.
    if (id >= kFirstBeat && id < kFirstBeat + kMaxPatternBeats) {
        session_.CycleBeat(id - kFirstBeat);
        return;
    }
    switch (id) {
        case kAddBeat: session_.AddBeat(); break;
        case kRemoveBeat: session_.RemoveBeat(); break;
        case kResetPattern: session_.ResetPattern(); break;
        case kToggleGap: session_.ToggleGapTrainer(); break;
        case kTempoUp:
        case kTempoDown:
            // An empty std::function throws when called, so without a stepTempo the keys do
            // nothing.
            if (stepTempo_) stepTempo_(id == kTempoUp ? +1 : -1);
            break;
        case kPolyBrowse: BrowsePolySound(); break;
        case kExactTempo:
            // Must be written before Change, or the engine would be handed the practice with the
            // old value still in the settings. The setup goes back unaltered; the call serves only
            // to hand it over again.
            WriteSetting(kExactTempoSetting, Check(kExactTempo)->isChecked());
            // Read again by the engine as it hands the practice over.
            session_.Change(session_.Setup());
            break;
        case kClose: EndDialog(kIdCancel); break;
        case kCountIn:
        case kPoly:
            // Lists may report other events too; only a new selection is a change to the practice.
            if (code == kCodeSelChange) session_.Change(FromControls());
            break;
        case kRampOn:
        case kGapOn:
        case kTimerOn:
        case kRampTo:
        case kRampStep:
        case kRampBars:
        case kPlayBars:
        case kMuteBars:
        case kTimerMinutes:
        case kSwing:
        case kPolyLevel: session_.Change(FromControls()); break;
        default: break;
    }
}

// Nothing changes when the user cancels or the file is refused, as ChooseSoundFile then returns no
// path.
void PracticeWindow::BrowsePolySound() {
    const std::optional<QString> path = ChooseSoundFile(Window(), Tr("PracticeWindow", "Select polyrhythm sound"));
    if (!path) return;
    // Read after the file dialog has closed, so the new path goes into the practice as it is now
    // and not into a copy from before.
    PracticeSetup s = FromControls();
    s.polySound = CoreText(*path);
    session_.Change(s);
}

void PracticeWindow::OnTimer(int id) {
    if (id == kRefreshTimerId) RefreshReadouts();
}

void PracticeWindow::OnHelp() { OpenHelpTopic(kHelpTopic); }

// The result is ignored, since nobody waits on a modeless window. The place is saved while the
// window is still on screen, and clearing shown_ keeps OnDestroy from saving it a second time.
void PracticeWindow::EndDialog(int) {
    if (!Window()) return;
    shown_ = false;
    SavePlacement(QtText(kPlacementSubkey));
    KillTimer(kRefreshTimerId);
    Window()->hide();
}

// A window closed earlier had its place saved by EndDialog, so only one still open is saved here.
void PracticeWindow::OnDestroy() {
    // Still open as the program ends: it opens there again next time.
    if (shown_) SavePlacement(QtText(kPlacementSubkey));
    shown_ = false;
    KillTimer(kRefreshTimerId);
}

}  // namespace tactivo
