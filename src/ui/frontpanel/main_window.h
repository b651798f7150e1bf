#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/clock.h"
#include "base/timer_host.h"
#include "engine/engine_listener.h"
#include "engine/tap_tempo.h"
#include "engine/engine_window.h"
#include "ui/framework/accelerator_table.h"
#include "ui/framework/frame_window.h"
#include "ui/frontpanel/practice_display.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tactivo {

struct CompanionOffer;
struct SetlistStart;
class SongPlayer;
class BeatPanel;
class MetronomeEngine;
class PracticeSession;
class PracticeWindow;
class TempoMarkingList;
class TempoPanel;
class UpDownControl;
class VolumeControl;

// Ids of the front panel's controls and commands.
namespace frontpanel {
inline constexpr int kVolume = 103;
inline constexpr int kPlayStop = 104;
inline constexpr int kTempoSpin = 111;
inline constexpr int kTempoBox = 112;
inline constexpr int kTempoLabel = 113;
inline constexpr int kMeasureLabel = 115;
inline constexpr int kSubdivisionLabel = 117;
inline constexpr int kMarkingList = 120;
inline constexpr int kSubdivisionList = 1006;
inline constexpr int kMeasureList = 1007;

inline constexpr int kPlay = 1001;
inline constexpr int kStop = 1002;
inline constexpr int kSave = 1003;
inline constexpr int kLoad = 1004;
inline constexpr int kSounds = 1005;
inline constexpr int kSoundLibrary = 1015;
inline constexpr int kMarkingSelected = 2000;
inline constexpr int kOptions = 2001;
inline constexpr int kSubdivisionSelected = 2013;
inline constexpr int kMeasureSelected = 2014;
inline constexpr int kTapTempo = 2016;
inline constexpr int kOpenTempoMap = 2030;
inline constexpr int kSetlists = 2031;
inline constexpr int kNextEntry = 2032;
inline constexpr int kPreviousEntry = 2033;
inline constexpr int kAnimateBeatBall = 2017;
inline constexpr int kPractice = 2018;
inline constexpr int kToggleGapTrainer = 2019;
}  // namespace frontpanel

// The metronome's front panel and the program's only top-level window. It owns no metronome
// state: its controls drive the engine, and it mirrors whatever the engine tells its listeners,
// whoever made the change.
//
// Lifecycle: constructed before its window; OnInitDialog builds the controls and attaches the
// engine (or reports the missing sounds and closes); OnDestroy detaches it, which stops
// playback. The timers and the clock the engine runs on are the window's. UI thread only.
class MainWindow : public LFrameWindow, public EngineListener, public EngineWindow {
public:
    static constexpr int kStatusTimerId = 3;
    static constexpr int kSongStatusTimerId = 4;
    static constexpr int kSongStatusIntervalMs = 200;
    static constexpr int kFirstStatusDelayMs = 500;
    static constexpr int kStatusIntervalMs = 8000;
    static constexpr int kDefaultWidthDlu = 248;
    static constexpr int kDefaultHeightDlu = 232;

    // How a message box is shown; replaceable so that tests never block on one.
    using ErrorReport = std::function<void(QWidget* parent, const QString& text)>;
    // Asks for a tempo map file; empty when cancelled. Replaceable like the error report.
    using MapFileQuestion = std::function<QString(QWidget* parent)>;
    // Runs the setlist window and gives where to play from; nothing when closed without.
    using SetlistChoice = std::function<std::optional<SetlistStart>(QWidget* parent)>;

    MainWindow(MetronomeEngine& engine, TimerHost& timers, const Clock& clock);
    ~MainWindow() override;

    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
    void SetMapFileQuestion(MapFileQuestion question) { mapFileQuestion_ = std::move(question); }
    void SetSetlistChoice(SetlistChoice choice) { setlistChoice_ = std::move(choice); }
    // The tempo map or setlist playing in place of the front panel's rhythm.
    const SongPlayer& Song() const { return *song_; }

    // The client size the window opens with, from its dialog units.
    QSize DefaultClientSize() const;

    // Puts the preset of that record name on the panel and into the engine, like a user setting
    // the tempo and choosing the measure and subdivision. Nothing for an empty record name.
    void ApplyPreset(std::u16string_view recordName);

    // LDialog
    void OnInitDialog() override;
    void OnDestroy() override;
    void UpdateControls() override;
    void OnCommand(int id, int code) override;
    // While a tempo map or setlist plays, its page of the manual.
    void OnHelp() override;
    void SavePlacement(const QString& subkey) override;
    void OnTimer(int id) override;
    void OnLayout() override;

    // EngineListener
    void OnMeasureChanged(std::int32_t index, std::u16string_view name) override;
    void OnSubDivChanged(std::int32_t index, std::u16string_view name) override;
    void OnTempoChanged(std::int32_t bpm, std::u16string_view marking) override;
    void OnVolumeChanged(const std::int8_t& level) override;
    void OnPlaybackStarted() override;
    void OnPlaybackStopped() override;
    void OnTransportMoved() override;
    void OnStartupDelayElapsed() override;
    void OnLongPlay() override;
    bool DrawsOnTick() const override { return false; }

    // EngineWindow
    TimerHost* Timers() override { return &timers_; }
    std::uint32_t NowMs() const override { return clock_.NowMs(); }

    // The controls, for the program's own tests.
    TempoPanel* Tempo() const;
    BeatPanel* Beat() const;
    QLineEdit* TempoBox() const;
    UpDownControl* TempoSpin() const;
    QPushButton* PlayStopButton() const;
    QComboBox* MeasureList() const;
    QComboBox* SubdivisionList() const;
    TempoMarkingList* MarkingList() const;
    VolumeControl* Volume() const;
    PracticeSession& Practice() const { return *practice_; }
    // Null until the Practice window is first opened.
    PracticeWindow* PracticeTool() const { return practiceWindow_.get(); }
    const QStringList& StatusTexts() const { return statusTexts_; }
    bool IsShowingPlaying() const { return showingPlaying_; }
    // False once attaching found the sounds missing: the window is closing then.
    bool EngineAttached() const { return attached_; }

private:
    void BuildMenus();
    void BuildControls();
    void StartStatusRotation();
    void ShowNextStatusText();
    // Starts playback. A device that cannot be opened is named on the status line and in a
    // box that offers Silent Output (and plays on it) or the options.
    void StartPlaying();
    enum class OutputAnswer { kUseSilentOutput, kOptions, kCancel };
    OutputAnswer AskAboutOutput(const QString& device);
    void OnMarkingSelected();
    // "Load": the preset list over the window, then the preset picked there.
    void LoadPreset();
    void ShowOffer(const CompanionOffer& offer);
    void SaveAsPreset();
    void OpenTempoMap();
    void ShowSetlists();
    void StopPlaying();
    void ShowSongStatus();

    // The shortcuts, and the arrow keys stepping through a song while no text box has the focus.
    class MainKeys : public LKeyHandler {
    public:
        explicit MainKeys(MainWindow& window) : window_(window), accelerators_(window, window.accelerators_) {}
        bool OnKeyDown(KeyCode key) override;

    private:
        MainWindow& window_;
        AcceleratorKeyHandler accelerators_;
    };
    void OpenPractice();
    // The practice heard now, onto the tempo panel and the ball.
    void ShowPractice();

    MetronomeEngine& engine_;
    TimerHost& timers_;
    const Clock& clock_;
    AcceleratorTable accelerators_;
    MainKeys keyHandler_;
    ErrorReport errorReport_;
    MapFileQuestion mapFileQuestion_;
    SetlistChoice setlistChoice_;
    std::unique_ptr<SongPlayer> song_;

    std::int32_t lastTempoTold_ = -1;
    QPointer<TempoPanel> tempoPanel_;
    QPointer<BeatPanel> beatPanel_;
    QPointer<VolumeControl> volume_;
    QPointer<TempoMarkingList> markingList_;
    QPointer<QLabel> tempoLabel_;
    QPointer<QLabel> measureLabel_;
    QPointer<QLabel> subdivisionLabel_;
    QPointer<QLineEdit> tempoBox_;
    QPointer<UpDownControl> tempoSpin_;
    QPointer<QPushButton> playStop_;
    QPointer<QComboBox> measureList_;
    QPointer<QComboBox> subdivisionList_;

    std::unique_ptr<PracticeSession> practice_;
    std::unique_ptr<PracticeWindow> practiceWindow_;
    PracticeView practiceView_;
    QString practiceNotice_;  // on the status line instead of the rotation until the next start
    TapTempo tapTempo_;
    QStringList statusTexts_;
    int nextStatusText_ = 0;
    QString outputProblem_;  // on the status line instead of the rotation until a start works
    bool attached_ = false;
    bool showingPlaying_ = false;
};

}  // namespace tactivo
