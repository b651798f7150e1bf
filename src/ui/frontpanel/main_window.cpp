/*
 * Builds the metronome's front panel and keeps it in step with the engine. Menus, toolbar,
 * shortcuts and controls all end as command ids in OnCommand, which calls the engine, the song
 * player or the practice session; the engine answers through the listener methods, and these
 * update the controls. Tempo takes a detour: taps, presets, markings and practice steps change the
 * tempo box, and the box's change requests the tempo. The status line is shared by the transport
 * wait, a playing song, output problems, practice notices and a rotation of texts, and
 * ShowNextStatusText ranks them. The controls have to exist before the engine is attached and the
 * listeners registered, because the callbacks use them at once.
 */
#include "ui/frontpanel/main_window.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <climits>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "audio/silent_wave_out.h"
#include "audio/sound_out_setting.h"
#include "base/text_encoding.h"
#include "engine/metronome_engine.h"
#include "engine/rhythm_tables.h"
#include "presets/preset_record.h"
#include "settings/data_folder.h"
#include "settings/settings_store.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/help_topic.h"
#include "ui/framework/product_info.h"
#include "ui/framework/web_links.h"
#include "ui/framework/info_bar.h"
#include "ui/frontpanel/ball_motion_setting.h"
#include "ui/frontpanel/beat_panel.h"
#include "ui/frontpanel/companion_offers.h"
#include "ui/frontpanel/front_panel_layout.h"
#include "ui/frontpanel/front_panel_images.h"
#include "ui/frontpanel/tempo_marking_list.h"
#include "ui/frontpanel/tempo_panel.h"
#include "ui/frontpanel/up_down_control.h"
#include "ui/frontpanel/volume_control.h"
#include "ui/frontpanel/volume_level.h"
#include "ui/maker/companion_programs.h"
#include "ui/soundlibrary/sound_library_command.h"
#include "ui/options/options_sheet.h"
#include "ui/presets/preset_dialog.h"
#include "ui/presets/preset_list_window.h"
#include "ui/presets/setlist_window.h"
#include "ui/frontpanel/song_player.h"
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include "ui/practice/practice_session.h"
#include "ui/practice/practice_window.h"
#include "base/product_version.h"
#include "ui/framework/core_texts.h"
#include "ui/framework/qt_text.h"

namespace tactivo {
namespace {

using namespace frontpanel;

QString EssentialFileMissing() {
    return Tr("MainWindow", "Essential file missing - please re-install Tactivo Metronome Software");
}
// Used to look up the link address for the second status text; OnCommand has no case for it.
constexpr int kCatalogueCommand = 9012;

// Calls back when the watched widget loses the keyboard focus.
class FocusLossWatcher : public QObject {
public:
    // The watched widget becomes the parent, so Qt deletes the watcher together with it and nobody
    // has to keep the pointer.
    FocusLossWatcher(QWidget* watched, std::function<void()> onLoss)
        : QObject(watched), onLoss_(std::move(onLoss)) {
        watched->installEventFilter(this);
    }
    // Returning false lets the event travel on, so the widget still handles its own loss of focus.
    // The callback runs before that, since Qt asks an event filter first.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) onLoss_();
        return false;
    }

private:
    std::function<void()> onLoss_;
};

// The default error report. It blocks until the user closes the box, which is why SetErrorReport
// can replace it.
void ShowErrorBox(QWidget* parent, const QString& text) {
    // Over a window that was never shown, Qt would centre the box on where it would have
    // been (the screen's corner); without one it sits in the middle of the screen.
    if (parent && !parent->isVisible()) parent = nullptr;
    QMessageBox box(QMessageBox::Critical, Tr("MainWindow", "Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

// The length is passed along because a string view need not end in a null character.
QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A list selection made by the user becomes the command that applies it.
bool OnListCommand(LDialog& window, int id, int code) {
    // Other codes from a list are left unclaimed. Picking the second measure, for example, arrives
    // as control 1007 with this code and leaves as command 2014; OnCommand then reads row 1 from
    // the list itself.
    if (code != kCodeSelChange) return false;
    switch (id) {
        case kSubdivisionList: window.SendCommand(kSubdivisionSelected); return true;
        case kMeasureList: window.SendCommand(kMeasureSelected); return true;
        default: return false;
    }
}

// A row of the marking list changed its selected state: command 2000, the state as its code.
bool OnMarkingNotify(LDialog& window, const NotifyInfo& info) {
    // Deselected rows send the command too, with code 0. OnCommand does not look at the code:
    // OnMarkingSelected asks the list what is selected now.
    if (info.controlId != kMarkingList || info.code != kNotifyItemChanged) return false;
    window.SendCommand(kMarkingSelected, info.selected ? 1 : 0);
    return true;
}

QLabel* MakeLabel(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetControlId(*label, id);
    return label;
}

// The lists are not editable, and MainKeys relies on that: while a song is active, the left and
// right arrows step through it even when one of these lists has the focus.
QComboBox* MakeList(QWidget* parent, int id) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    list->setMaxVisibleItems(12);
    SetControlId(*list, id);
    return list;
}

}  // namespace

// Members are initialised in the order the header declares them, not in the order written here.
// accelerators_ has to stay declared before keyHandler_, whose constructor hands the table on to
// its AcceleratorKeyHandler. The error box, file question and setlist choice set here are defaults
// that the setters replace.
MainWindow::MainWindow(MetronomeEngine& engine, TimerHost& timers, const Clock& clock)
    : engine_(engine), timers_(timers), clock_(clock),
      accelerators_{{vk::kSpace, kPlayStop},
                    {vk::Letter('t'), kTapTempo},
                    {vk::kF9, kPlay},
                    {vk::kF4, kStop},
                    {kKeyCtrl | vk::Letter('s'), kSave},
                    {kKeyCtrl | vk::Letter('l'), kLoad},
                    {kKeyCtrl | vk::Letter('o'), kOptions},
                    {vk::kNext, kNextEntry},
                    {vk::kPrior, kPreviousEntry},
                    {kKeyCtrl | vk::Letter('p'), kPractice},
                    {vk::Letter('p'), kPractice},
                    {vk::Letter('m'), kToggleGapTrainer}},
      keyHandler_(*this), errorReport_(ShowErrorBox),
      mapFileQuestion_([](QWidget* parent) {
          // Qt returns an empty string when the user cancels, and OpenTempoMap takes that as no
          // choice.
          return QFileDialog::getOpenFileName(parent, Tr("MainWindow", "Open Tempo Map"), {},
                                              Tr("MainWindow", "Tempo maps (*.map *.txt);;All files (*)"));
      }),
      setlistChoice_([](QWidget* parent) {
          // The window lives just for this call, so the choice is taken from it before it goes.
          SetlistWindow window;
          window.Run(parent);
          return window.Chosen();
      }),
      song_(std::make_unique<SongPlayer>(engine, timers)),
      practice_(std::make_unique<PracticeSession>(engine, timers, clock)) {
    SetKeyHandler(&keyHandler_);
    // The notice is kept as well as shown: ShowNextStatusText repeats it in place of the rotation
    // until OnPlaybackStarted clears it.
    practice_->SetTimeUpReport([this](const QString& text) {
        practiceNotice_ = text;
        SetStatusText(text);
    });
    // The session can report a change before the Practice window was first opened, or after
    // OnDestroy has dropped it, hence the test.
    practice_->SetChangeReport([this] {
        if (practiceWindow_) practiceWindow_->Refresh();
    });
}

MainWindow::~MainWindow() {
    // The tool window goes first: it belongs to this window and reads the session.
    practiceWindow_.reset();
    // Done here rather than left to a base class destructor: by then a virtual call would no
    // longer reach this class's OnDestroy, and the members it uses would be gone.
    DestroyWindow();
}

TempoPanel* MainWindow::Tempo() const { return tempoPanel_; }
BeatPanel* MainWindow::Beat() const { return beatPanel_; }
QLineEdit* MainWindow::TempoBox() const { return tempoBox_; }
UpDownControl* MainWindow::TempoSpin() const { return tempoSpin_; }
QPushButton* MainWindow::PlayStopButton() const { return playStop_; }
QComboBox* MainWindow::MeasureList() const { return measureList_; }
QComboBox* MainWindow::SubdivisionList() const { return subdivisionList_; }
TempoMarkingList* MainWindow::MarkingList() const { return markingList_; }
VolumeControl* MainWindow::Volume() const { return volume_; }

QSize MainWindow::DefaultClientSize() const {
    return Units().Size(kDefaultWidthDlu, kDefaultHeightDlu);
}

// The order matters. The menu comes before the controls, because BuildControls ticks a menu
// command, and the controls come before the engine, because its callbacks use the lists, the tempo
// box and the volume without testing for null.
void MainWindow::OnInitDialog() {
    SetAccelerators(&accelerators_);
    BuildMenus();
    StartStatusRotation();
    BuildToolbar({
        {kSave, FrontPanelIcon(kSaveImage), Tr("MainWindow", "Save"), Tr("MainWindow", "Save current setting")},
        {kLoad, FrontPanelIcon(kLoadImage), Tr("MainWindow", "Load"), Tr("MainWindow", "Load preset setting")},
        {kSounds, FrontPanelIcon(kSoundsImage), Tr("MainWindow", "Sounds"),
         Tr("MainWindow", "Select accent, beat and click sound")},
        {kOptions, FrontPanelIcon(kOptionsImage), Tr("MainWindow", "Options"),
         Tr("MainWindow", "Adjust settings and options")},
        {kPractice, FrontPanelIcon(kPracticeImage), Tr("MainWindow", "Practice"),
         Tr("MainWindow", "Count-in, trainers, timer and beat pattern")},
    });
    BuildControls();

    // On failure the method returns before any listener is registered, and attached_ stays false,
    // so OnDestroy does not detach an engine that never took this window.
    if (!engine_.Attach(*this)) {
        // The box asks for a re-install; a full disk or a folder that cannot be made is said
        // where it can be read.
        const std::string trouble = DefaultSoundsTrouble();
        if (!trouble.empty()) std::fprintf(stderr, "tactivo: %s\n", trouble.c_str());
        errorReport_(Window(), EssentialFileMissing());
        SendMessage(msg::kClose);
        return;
    }
    attached_ = true;

    // Each registration brings the listener up to date at once. The box gets the tempo before
    // the panels register, so the box rule never meets an empty box here.
    engine_.AddListener(this);
    // Registering this window did not fill the box: OnTempoChanged leaves a box alone whose text
    // is no number, and an empty text is none. The first tempo is therefore put in here.
    tempoSpin_->SetPosition(engine_.GetTempo());
    engine_.AddListener(beatPanel_);
    engine_.AddListener(tempoPanel_);
    practice_->Attach();

    ResetMultitrackOfferFlag();
    playStop_->setToolTip(Tr("MainWindow", "Play/Stop sound"));
    volume_->setToolTip(Tr("MainWindow", "Change sound volume"));
}

// The menu is a flat list in which Submenu opens a level and SubmenuEnd closes it, so the two must
// stay paired; the launch menu is nested inside the file menu this way. Items share their ids with
// the toolbar and the shortcuts, so one case in OnCommand serves them all.
void MainWindow::BuildMenus() {
    BuildMenuBar({
        Submenu(Tr("MainWindow", "&File")),
        MenuItem(kSave, Tr("MainWindow", "Save")),
        MenuItem(kLoad, Tr("MainWindow", "Load")),
        MenuItem(kOpenTempoMap, Tr("MainWindow", "Open Tempo Map...")),
        MenuSeparator(),
        Submenu(Tr("MainWindow", "&Launch")),
        MenuItem(kLaunchSonaro, Tr("MainWindow", "Sonaro Audio Editor")),
        MenuItem(kLaunchLayermix, Tr("MainWindow", "Layermix Multitrack Mixing Software")),
        MenuItem(kLaunchTunerra, Tr("MainWindow", "Tunerra Instrument Tuner")),
        MenuItem(kLaunchPractisio, Tr("MainWindow", "Practisio Music Practice Software")),
        MenuItem(kLaunchNotavo, Tr("MainWindow", "Notavo Music Notation Software")),
        SubmenuEnd(),
        MenuSeparator(),
        MenuItem(kOptions, Tr("MainWindow", "Options...")),
        SubmenuEnd(),
        Submenu(Tr("MainWindow", "&Tools")),
        MenuItem(kPlay, Tr("MainWindow", "Play")),
        MenuItem(kStop, Tr("MainWindow", "Stop")),
        MenuItem(kTapTempo, Tr("MainWindow", "Tap Tempo")),
        MenuItem(kSetlists, Tr("MainWindow", "Setlists...")),
        MenuItem(kAnimateBeatBall, Tr("MainWindow", "Animate Beat Ball")),
        MenuItem(kSounds, Tr("MainWindow", "Select sounds...")),
        MenuItem(kPractice, Tr("MainWindow", "Practice...")),
        MenuItem(kSoundLibrary, Tr("MainWindow", "Download Samples from Orvalle Sound Library...")),
        SubmenuEnd(),
    });
}

// The controls are children of the client widget, which owns them. The members are QPointers and
// turn null when Qt deletes a control, and that is what the null tests elsewhere look at.
void MainWindow::BuildControls() {
    QWidget* client = Client();
    tempoPanel_ = new TempoPanel(client);
    SetControlId(*tempoPanel_, TempoPanel::kControlId);
    beatPanel_ = new BeatPanel(
        [this] {
            // Asked on every frame the ball draws: the tempo panel follows the practice with it.
            ShowPractice();
            // The ball rests while the output waits for the transport it follows.
            const bool heard = engine_.IsPlaying() && !engine_.WaitsForTransport();
            // practiceView_ has just been refreshed by the ShowPractice call above, so the ball
            // and the tempo picture show the same moment.
            return PracticeMoment(BeatMoment{HeardBeatOf(engine_.Rhythm()), heard,
                                             engine_.GetPlaybackStartTime(), clock_.NowMs()},
                                  practiceView_);
        },
        client);
    SetControlId(*beatPanel_, BeatPanel::kControlId);
    beatPanel_->SetMotion(StoredBallMotion());
    // The tick follows the stored motion from the start; the kAnimateBeatBall command later
    // changes the ball, the setting and the tick together.
    CheckCommand(kAnimateBeatBall, beatPanel_->Motion() == BallMotion::kSwing);

    markingList_ = new TempoMarkingList(client);
    BindNotify(*this, markingList_, kMarkingList);
    AddNotifyHandler(OnMarkingNotify);

    tempoLabel_ = MakeLabel(client, kTempoLabel, Tr("MainWindow", "Tempo:"));
    measureLabel_ = MakeLabel(client, kMeasureLabel, Tr("MainWindow", "Measure:"));
    subdivisionLabel_ = MakeLabel(client, kSubdivisionLabel, Tr("MainWindow", "SubDivs:"));

    tempoBox_ = new QLineEdit(client);
    // Digits or nothing: the pattern has to accept an empty text, or the user could not clear the
    // box before typing a new tempo.
    tempoBox_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), tempoBox_));
    // Five digits give at most 99999, so converting the text to an int cannot overflow.
    tempoBox_->setMaxLength(5);
    BindCommand(*this, tempoBox_, kTempoBox);
    tempoSpin_ = new UpDownControl(client, clock_);
    // While typing, a tempo clamped to 10 leaves the digits alone (see OnTempoChanged); once
    // the user leaves the box it shows the tempo that is asked for, clamped.
    new FocusLossWatcher(tempoBox_, [this] { tempoSpin_->SetPosition(tempoSpin_->Position()); });
    SetControlId(*tempoSpin_, kTempoSpin);

    playStop_ = new QPushButton(client);
    playStop_->setIcon(FrontPanelIcon(kPlayImage));
    playStop_->setIconSize(QSize(40, 20));
    BindCommand(*this, playStop_, kPlayStop);

    subdivisionList_ = MakeList(client, kSubdivisionList);
    measureList_ = MakeList(client, kMeasureList);
    BindCommand(*this, subdivisionList_, kSubdivisionList);
    BindCommand(*this, measureList_, kMeasureList);
    AddCommandHandler(OnListCommand);

    volume_ = new VolumeControl(client);
    // A level chosen on the control arrives in OnCommand as kVolume with the edit-change code, the
    // same form the tempo box uses.
    BindCommandSignal(volume_.data(), &VolumeControl::levelChosen, kVolume, kCodeEditChange);

    // The spin control is tied to the box here; the rest of the class reads and sets the tempo
    // through the spin's position, which stays within the range set next.
    tempoSpin_->SetBuddy(tempoBox_);
    tempoSpin_->SetRange(kMinTempo, kMaxTempo);

    // Rows are added in the engine's index order, so a row number is the index itself. OnCommand,
    // the presets and the listener methods pass it through unconverted; sorting or filtering a
    // list would break them all.
    for (std::int32_t i = 0; i < kMeasureCount; ++i) measureList_->addItem(Text(MeasureName(i)));
    for (std::int32_t i = 0; i < kSubdivisionCount; ++i)
        subdivisionList_->addItem(CoreShown(SubdivisionName(i)));

    // Tab order follows the panel from top to bottom, then the right column.
    QWidget::setTabOrder(tempoBox_, measureList_);
    // Each call puts its second widget right behind its first, so the chain has to be built from
    // its beginning.
    QWidget::setTabOrder(measureList_, subdivisionList_);
    QWidget::setTabOrder(subdivisionList_, markingList_);
    QWidget::setTabOrder(markingList_, playStop_);
    QWidget::setTabOrder(playStop_, volume_);
}

// Prepares the two rotating texts. The first appears after 500 ms; OnTimer then sets the timer to
// 8000 ms, so the second follows at about 8.5 seconds. If the link has no address, its place in
// the text stays empty.
void MainWindow::StartStatusRotation() {
    statusTexts_ = {Tr("MainWindow", "Tactivo Metronome Software v %1 ").arg(QString::fromLatin1(ProductVersion())),
                    Tr("MainWindow", "For more audio software %1")
                        .arg(LinkAddress(kCatalogueCommand).value_or(QString()))};
    nextStatusText_ = 0;
    SetTimer(kStatusTimerId, kFirstStatusDelayMs);
}

// Picks the most urgent thing to say: the transport wait, then a playing song, then an output
// problem, then a practice notice, and last the rotation. The earlier cases return without
// touching nextStatusText_, so the rotation later goes on where it was interrupted.
void MainWindow::ShowNextStatusText() {
    if (engine_.WaitsForTransport()) {
        SetStatusText(Tr("MainWindow", "Waiting for the JACK transport"));
        return;
    }
    if (song_->Active() && engine_.IsPlaying()) return;  // the song's line stays
    if (!outputProblem_.isEmpty() || !practiceNotice_.isEmpty()) {
        SetStatusText(outputProblem_.isEmpty() ? practiceNotice_ : outputProblem_);
        return;
    }
    // Also keeps the remainder below from dividing by zero.
    if (statusTexts_.isEmpty()) return;
    SetStatusText(statusTexts_.at(nextStatusText_));
    // With two texts the index runs 0, 1, 0 and so on.
    nextStatusText_ = (nextStatusText_ + 1) % statusTexts_.size();
}

bool MainWindow::MainKeys::OnKeyDown(KeyCode key) {
    // The arrows step through a song unless a text box wants them.
    if ((key == vk::kRight || key == vk::kLeft) && window_.song_->Active()) {
        const QWidget* focus = QApplication::focusWidget();
        // With no focus widget both casts give null, and the arrow steps through the song.
        const auto* combo = qobject_cast<const QComboBox*>(focus);
        if (!qobject_cast<const QLineEdit*>(focus) && !(combo && combo->isEditable())) {
            window_.SendCommand(key == vk::kRight ? kNextEntry : kPreviousEntry);
            return true;
        }
    }
    return accelerators_.OnKeyDown(key);
}

void MainWindow::OnHelp() {
    // Setlists are asked about first because Active() is true for them as well as for tempo maps.
    if (song_->PlaysSetlist()) {
        OpenHelpTopic(u"setlists");
    } else if (song_->Active()) {
        OpenHelpTopic(u"tempomaps");
    } else {
        LFrameWindow::OnHelp();
    }
}

void MainWindow::StopPlaying() {
    // Both values must be taken before the engine stops. Stopping brings OnPlaybackStopped, which
    // may write a failure or an underrun count to the status line; comparing with the old line
    // afterwards shows whether it did.
    const bool song = song_->Active();
    const QString songLine = StatusText();
    engine_.Stop();
    if (!song) return;
    // Stop ends a song: Play then plays the front panel's rhythm again.
    if (tempoPanel_) tempoPanel_->OnTempoChanged(engine_.GetTempo(), engine_.GetTempoMarking());
    song_->Leave();
    // Without this the timer would go on calling ShowSongStatus for a song that has been left.
    KillTimer(kSongStatusTimerId);
    // The song's line goes, unless the stop had something of its own to say.
    if (StatusText() == songLine) ShowNextStatusText();
}

void MainWindow::OpenTempoMap() {
    const QString file = mapFileQuestion_(Window());
    if (file.isEmpty()) return;
    if (const std::optional<QString> problem = song_->PlayMap(PathFromUtf16(file.toStdU16String()))) {
        errorReport_(Window(), *problem);
        return;
    }
    // Shows the song's line at once and starts the 200 ms refresh that keeps it current.
    ShowSongStatus();
}

void MainWindow::ShowSetlists() {
    const std::optional<SetlistStart> start = setlistChoice_(Window());
    if (!start) return;
    // A returned text means the setlist could not be played; it is shown as it stands, and the
    // status refresh is not started.
    if (const std::optional<QString> problem = song_->PlaySetlist(*start)) {
        errorReport_(Window(), *problem);
        return;
    }
    ShowSongStatus();
}

// Runs about every 200 ms while a song is active, since it sets its own timer again at the end.
// Commands call it too, so that a step to another entry shows without waiting for the next tick.
void MainWindow::ShowSongStatus() {
    if (!song_->Active()) return;
    // StopPlaying leaves the song and kills the timer, which ends the refresh. It does not call
    // back into this method, so the two cannot loop.
    if (song_->Ended()) return StopPlaying();
    const QString status = song_->Status();
    if (!status.isEmpty()) SetStatusText(status);
    // The tempo picture follows the song; the controls keep the front panel's own rhythm.
    if (const std::optional<std::int32_t> bpm = song_->HeardTempo(); bpm && tempoPanel_) {
        tempoPanel_->OnTempoChanged(*bpm, TempoMarkingName(*bpm));
    }
    SetTimer(kSongStatusTimerId, kSongStatusIntervalMs);
}

void MainWindow::OnTimer(int id) {
    if (id == kSongStatusTimerId) return ShowSongStatus();
    if (id != kStatusTimerId) return;
    ShowNextStatusText();
    // Replaces the short first delay with the regular interval.
    SetTimer(kStatusTimerId, kStatusIntervalMs);
}

// Clearing attached_ makes a second run harmless to the engine: it is detached once, even if the
// window was already destroyed when the destructor asks again.
void MainWindow::OnDestroy() {
    KillTimer(kStatusTimerId);
    KillTimer(kSongStatusTimerId);
    practiceWindow_.reset();
    if (attached_) engine_.Detach();
    attached_ = false;
}

// Start gives no result, so success is read from IsPlaying. On failure the problem is kept in
// outputProblem_, where it outlasts the rotation, and the user is asked what to do. Choosing the
// options opens them but does not start playback afterwards.
void MainWindow::StartPlaying() {
    engine_.Start();
    if (engine_.IsPlaying()) return;
    const QString device = Text(engine_.OutputDeviceName());
    outputProblem_ = Tr("MainWindow", "Sound output \"%1\" cannot be opened").arg(device);
    SetStatusText(outputProblem_);
    switch (AskAboutOutput(device)) {
        case OutputAnswer::kUseSilentOutput:
            // The setting is written before the second start, which is to use the new device. It
            // is stored, so later starts use Silent Output too until another device is chosen. If
            // this start fails as well, no second box appears and the problem stays on the status
            // line.
            WriteSetting(kSoundOutDeviceSetting, SoundOutSettingText(Utf16FromUtf8(kSilentOutputName)));
            engine_.Start();
            break;
        case OutputAnswer::kOptions: ShowOptionsSheet(Window(), OptionsSheet::kGeneralPage, engine_); break;
        case OutputAnswer::kCancel: break;
    }
}

// The whole story in a box: a machine without sound hardware fails on its first Space.
MainWindow::OutputAnswer MainWindow::AskAboutOutput(const QString& device) {
    QMessageBox box(QMessageBox::Warning, Tr("MainWindow", "Sound Output"),
                    Tr("MainWindow", "Cannot open the sound output device \"%1\".\n\n"
                                   "Choose another device under Options, or use Silent Output: it "
                                   "plays no sound, but the beat display runs.")
                        .arg(device),
                    QMessageBox::NoButton, Window());
    QPushButton* silent = box.addButton(Tr("MainWindow", "Use Silent Output"), QMessageBox::AcceptRole);
    QPushButton* options = box.addButton(Tr("MainWindow", "Options..."), QMessageBox::ActionRole);
    box.addButton(Tr("MainWindow", "Cancel"), QMessageBox::RejectRole);
    // Enter opens the options; Silent Output, which changes a stored setting, takes a deliberate
    // click.
    box.setDefaultButton(options);
    box.exec();
    if (box.clickedButton() == silent) return OutputAnswer::kUseSilentOutput;
    if (box.clickedButton() == options) return OutputAnswer::kOptions;
    // Reached by Cancel and also by closing the box with Escape.
    return OutputAnswer::kCancel;
}

void MainWindow::UpdateControls() {
    const bool playing = engine_.IsPlaying();
    EnableCommand(kPlay, !playing);
    EnableCommand(kStop, playing);
    // The icon is changed only when the state differs from the one shown. showingPlaying_ begins
    // as false, which matches the play picture BuildControls sets. The null test lets this run
    // before the button exists.
    if (playStop_ && playing != showingPlaying_) {
        playStop_->setIcon(FrontPanelIcon(playing ? kStopImage : kPlayImage));
    }
    showingPlaying_ = playing;
}

// The single place where commands take effect, whether they come from a menu, the toolbar, a
// shortcut or a control. Where a case reads a control, it takes the value the control has now, not
// one carried by the command.
void MainWindow::OnCommand(int id, int code) {
    switch (id) {
        case kPlayStop:
            if (engine_.IsPlaying()) {
                StopPlaying();
            } else {
                StartPlaying();
            }
            break;
        case kPlay: StartPlaying(); break;
        case kTapTempo:
            // Through the box, as a typed tempo: the engine applies it 200 ms after the last tap.
            if (const auto bpm = tapTempo_.Tap(clock_.NowMs())) tempoSpin_->SetPosition(*bpm);
            break;
        case kStop: StopPlaying(); break;
        case kOpenTempoMap: OpenTempoMap(); break;
        case kSetlists: ShowSetlists(); break;
        // The status is refreshed right after the step; without an active song ShowSongStatus
        // returns at once.
        case kNextEntry: song_->Step(+1); ShowSongStatus(); break;
        case kPreviousEntry: song_->Step(-1); ShowSongStatus(); break;
        case kAnimateBeatBall: {
            const BallMotion motion =
                beatPanel_->Motion() == BallMotion::kSwing ? BallMotion::kStill : BallMotion::kSwing;
            beatPanel_->SetMotion(motion);
            StoreBallMotion(motion);
            CheckCommand(kAnimateBeatBall, motion == BallMotion::kSwing);
            break;
        }
        case kTempoBox:
            // The position is clamped, the text is not. Typing 120 asks in turn for 10 (from the
            // 1), then 12, then 120.
            if (code == kCodeEditChange) engine_.RequestTempo(tempoSpin_->Position());
            break;
        case kVolume:
            if (code == kCodeEditChange) {
                const std::int8_t level = LevelToApplyDb(volume_->Level());
                engine_.ApplyVolume(level);
            }
            break;
        case kMeasureSelected: engine_.SetMeasure(measureList_->currentIndex()); break;
        case kSubdivisionSelected: engine_.SetSubdivision(subdivisionList_->currentIndex()); break;
        case kMarkingSelected: OnMarkingSelected(); break;
        case kSave: SaveAsPreset(); break;
        case kLoad: LoadPreset(); break;
        // The launch commands share one call, and the id tells it which program is meant.
        case kLaunchSonaro:
        case kLaunchLayermix:
        case kLaunchPractisio:
        case kLaunchNotavo:
        case kLaunchTunerra: StartCompanionProgram(id, {}, Window()); break;
        case kOptions: ShowOptionsSheet(Window(), OptionsSheet::kGeneralPage, engine_); break;
        case kSounds: ShowOptionsSheet(Window(), OptionsSheet::kSoundPage, engine_); break;
        case kSoundLibrary: RunSoundLibraryCommand(Window()); break;
        case kPractice: OpenPractice(); break;
        case kToggleGapTrainer: practice_->ToggleGapTrainer(); break;
        default: break;  // the preset, sound and options windows come with their own code
    }
}

// The window is made on the first opening and kept for later ones. Its tempo steps go through the
// spin control, so they are clamped and requested like a typed tempo: a step of 5 at 120 puts 125
// in the box.
void MainWindow::OpenPractice() {
    if (!practiceWindow_) {
        practiceWindow_ = std::make_unique<PracticeWindow>(*practice_, engine_, [this](int step) {
            tempoSpin_->SetPosition(tempoSpin_->Position() + step);
        });
    }
    practiceWindow_->Open(Window());
}

void MainWindow::LoadPreset() {
    PresetListWindow list;
    list.Run(Window());
    // The name is empty when the list was closed without a choice.
    if (!list.ChosenRecordName().empty()) ApplyPreset(list.ChosenRecordName());
}

// Saves what the panel shows, not what the engine reports, so a tempo just typed is saved even if
// the engine has not applied it yet.
void MainWindow::SaveAsPreset() {
    PresetValues values{tempoSpin_->Position(), measureList_->currentIndex(), subdivisionList_->currentIndex()};
    // Only a practice with something switched on is one worth keeping.
    if (practice_->Setup().AnythingOn()) values.practice = practice_->Setup();
    PresetDialog dialog(u"", values);
    dialog.Run(Window());
}

// A preset without a measure or subdivision index leaves that list and the engine's value as they
// are.
void MainWindow::ApplyPreset(std::u16string_view recordName) {
    if (recordName.empty()) return;
    const PresetToApply preset = ReadPresetToApply(recordName);
    // The box's change requests the tempo, as typing would.
    tempoSpin_->SetPosition(preset.tempo);
    if (preset.measureIndex) {
        measureList_->setCurrentIndex(*preset.measureIndex);
        // Setting the list from code is not a user's selection and sends no command, so the engine
        // is told separately.
        engine_.SetMeasure(*preset.measureIndex);
    }
    if (preset.subdivisionIndex) {
        subdivisionList_->setCurrentIndex(*preset.subdivisionIndex);
        engine_.SetSubdivision(*preset.subdivisionIndex);
    }
    // After the measure, whose change would replace the preset's pattern.
    practice_->ApplyPreset(preset.practice);
}

void MainWindow::OnMarkingSelected() {
    const QList<QTreeWidgetItem*> selected = markingList_->selectedItems();
    // The selection is empty when the command came from a row being deselected.
    if (selected.isEmpty()) return;
    // The new text counts as a change of the box, and the tempo request follows from that.
    tempoBox_->setText(selected.first()->text(TempoMarkingList::kValueColumn));
}

void MainWindow::SavePlacement(const QString& subkey) {
    QDialog* window = Window();
    if (!window) return;
    // The left and top of the normal rectangle, frame included, whatever the state now.
    QPoint topLeft = window->pos();
    if (window->isMaximized() || window->isMinimized()) {
        // pos() includes the window frame and geometry() does not, so their difference is the
        // frame's offset. normalGeometry() leaves the frame out as well: with a normal top left of
        // (108, 131) and an offset of (8, 31), the saved point is (100, 100).
        const QPoint frameOffset = window->geometry().topLeft() - window->pos();
        topLeft = window->normalGeometry().topLeft() - frameOffset;
    }
    const std::u16string key = subkey.toStdU16String();
    WriteSettingInt(key, u"X", topLeft.x());
    WriteSettingInt(key, u"Y", topLeft.y());
}

void MainWindow::OnLayout() {
    // A layout can be asked for before BuildControls has run; there is nothing to place then.
    if (!tempoPanel_) return;
    const DialogUnits units = Units();
    FrontPanelMetrics metrics;
    metrics.content = ContentRect();
    metrics.unit = units.Y(10);
    metrics.fieldHeight = units.Y(12) + 2;
    metrics.spinWidth = Window()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    metrics.measureListHeight = measureList_->sizeHint().height();
    metrics.subdivisionListHeight = subdivisionList_->sizeHint().height();
    // The arithmetic is done by LayOutFrontPanel from these measurements alone; the rest of this
    // method just applies the rectangles.
    const FrontPanelLayout layout = LayOutFrontPanel(metrics);

    tempoPanel_->setGeometry(layout.tempoPanel);
    tempoLabel_->setGeometry(layout.tempoLabel);
    tempoBox_->setGeometry(layout.tempoBox);
    tempoSpin_->setGeometry(layout.tempoSpin);
    measureLabel_->setGeometry(layout.measureLabel);
    measureList_->setGeometry(layout.measureList);
    subdivisionLabel_->setGeometry(layout.subdivisionLabel);
    subdivisionList_->setGeometry(layout.subdivisionList);
    beatPanel_->setGeometry(layout.beatPanel);
    markingList_->setGeometry(layout.markingList);
    // Comes after the list has its new rectangle, so that the columns are fitted to the present
    // width.
    markingList_->FitColumns();
    playStop_->setGeometry(layout.playStop);
    volume_->setGeometry(layout.volume);
}

// When the user made the choice, the engine reports the row the list already shows. Qt ignores
// setting the same index, so the change does not go round again.
void MainWindow::OnMeasureChanged(std::int32_t index, std::u16string_view) {
    measureList_->setCurrentIndex(index);
}

void MainWindow::OnSubDivChanged(std::int32_t index, std::u16string_view) {
    subdivisionList_->setCurrentIndex(index);
}

void MainWindow::OnTempoChanged(std::int32_t bpm, std::u16string_view) {
    // -1 means no tempo was told yet, so the first report is never taken for a jump. After that a
    // move from 120 to 131 asks for an offer, while 120 to 130 does not.
    if (lastTempoTold_ != -1 && std::abs(bpm - lastTempoTold_) > 10) {
        if (const auto offer = MultitrackOfferAfterTempoJump()) ShowOffer(*offer);
    }
    // A box holding 10 or less is being typed into: a tempo clamped to 10 must not overwrite
    // the digits typed so far.
    bool isNumber = false;
    const int boxValue = tempoBox_->text().toInt(&isNumber);
    // Someone typing 120 has 1 in the box when the engine reports the clamped 10, and the 1 must
    // stay. A box showing 120 when 90 is reported is rewritten to 90. Skipping equal values stops
    // the box and the engine from answering each other endlessly.
    if (isNumber && boxValue > kMinTempo && boxValue != bpm) tempoBox_->setText(QString::number(bpm));
    lastTempoTold_ = bpm;
}

void MainWindow::OnVolumeChanged(const std::int8_t& level) { volume_->SetLevel(level); }

// The player may start late or stop on its own (a device that fails); the button and the
// menu follow it then too, not only after commands.
void MainWindow::OnPlaybackStarted() {
    // The line is refreshed only if there was a message to clear; otherwise every start would push
    // the rotation one text further.
    if (!outputProblem_.isEmpty() || !practiceNotice_.isEmpty()) {
        outputProblem_.clear();
        practiceNotice_.clear();
        ShowNextStatusText();
    }
    UpdateControls();
}
// Updates the status line straight away, so the waiting message comes and goes with the transport
// instead of up to 8 seconds later.
void MainWindow::OnTransportMoved() {
    ShowPractice();
    ShowNextStatusText();
}

void MainWindow::OnPlaybackStopped() {
    // With no bar playing, this clears the count-in and the practice tempo from the tempo panel.
    ShowPractice();
    UpdateControls();
    // A device that went for good says so until a start works; underruns are told once.
    const std::string failure = engine_.OutputFailure();
    if (!failure.empty()) {
        outputProblem_ = Tr("MainWindow", "Playback stopped: %1; press Play once it is back")
                             .arg(CoreShown(Utf16FromUtf8(failure)));
        SetStatusText(outputProblem_);
    } else if (const std::uint64_t underruns = engine_.OutputUnderruns()) {
        // Qt takes the plural count as an int, so the 64-bit count is capped first: 3,000,000,000
        // would be shown as 2147483647. The text is not stored in outputProblem_, so the next
        // status change replaces it.
        SetStatusText(Tr("MainWindow", "%n underruns: the sound output played silence in the last playback", nullptr,
                         static_cast<int>(std::min<std::uint64_t>(underruns, INT_MAX))));
    }
}

void MainWindow::ShowPractice() {
    const std::optional<PlayingBar> bar = engine_.PlayingPracticeBar();
    const std::optional<std::int64_t> heard = engine_.HeardFrame();
    // Reset first, so that without both a bar and a heard frame the panel gets an empty view
    // rather than the last one.
    practiceView_ = {};
    if (bar && heard) {
        const std::optional<std::int32_t> panelTempo =
            engine_.PlaysSong() ? std::nullopt : std::optional(engine_.GetTempo());
        // During a song no panel tempo is passed, because the front panel's tempo is not the one
        // being played.
        practiceView_ = ViewOfBar(*bar, *heard, engine_.Rhythm().beatSound->SampleRate(), panelTempo,
                                  engine_.GetPlaybackStartTime());
    }
    if (tempoPanel_) tempoPanel_->ShowPractice(practiceView_.tempo, practiceView_.countInBeats);
}

// Whether an offer is due is decided by the function asked; an empty answer shows nothing. The
// long-play offer below works the same way.
void MainWindow::OnStartupDelayElapsed() {
    if (const auto offer = SoundEditorOfferAtStartup()) ShowOffer(*offer);
}

void MainWindow::OnLongPlay() {
    if (const auto offer = PracticeOfferOnLongPlay()) ShowOffer(*offer);
}

void MainWindow::ShowOffer(const CompanionOffer& offer) {
    ShowInfoBar(offer.message, offer.buttonText, offer.commandId);
}

}  // namespace tactivo
