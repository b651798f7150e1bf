#pragma once

#include <QPointer>
#include <array>
#include <functional>

#include "engine/practice_setup.h"
#include "ui/framework/key_handler.h"
#include "ui/framework/l_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tactivo {

class BeatButton;
class MetronomeEngine;
class PracticeSession;

// The Practice window: a modeless tool window over the main window with count-in, tempo and
// gap trainers, practice timer, beat pattern, swing, polyrhythm and the exact tempo. Each
// change goes to the session at once, which stores it and plays it from the next bar. Closing
// only hides it; its place is kept under "PracticeWindow".
class PracticeWindow : public LDialog {
public:
    static constexpr int kCountIn = 101;
    static constexpr int kRampOn = 102;
    static constexpr int kRampTo = 103;
    static constexpr int kRampStep = 104;
    static constexpr int kRampBars = 105;
    static constexpr int kRampNow = 106;
    static constexpr int kGapOn = 107;
    static constexpr int kPlayBars = 108;
    static constexpr int kMuteBars = 109;
    static constexpr int kTimerOn = 110;
    static constexpr int kTimerMinutes = 111;
    static constexpr int kTimerElapsed = 112;
    static constexpr int kAddBeat = 113;
    static constexpr int kRemoveBeat = 114;
    static constexpr int kResetPattern = 115;
    static constexpr int kSwing = 116;
    static constexpr int kPoly = 117;
    static constexpr int kPolyBrowse = 118;
    static constexpr int kPolySound = 119;
    static constexpr int kPolyLevel = 120;
    static constexpr int kExactTempo = 121;
    static constexpr int kExactNote = 122;
    static constexpr int kClose = 123;
    static constexpr int kFirstBeat = 200;  // beat i is kFirstBeat + i
    // Keys of the window itself.
    static constexpr int kToggleGap = 300;
    static constexpr int kTempoUp = 301;
    static constexpr int kTempoDown = 302;
    static constexpr int kRefreshTimerId = 7;
    static constexpr int kRefreshMs = 200;

    // stepTempo moves the front panel's tempo, as its arrow keys do.
    PracticeWindow(PracticeSession& session, MetronomeEngine& engine, std::function<void(int)> stepTempo);
    ~PracticeWindow() override;

    // Makes the window over owner the first time, then shows it and brings it to the front.
    void Open(QWidget* owner);

    QComboBox* CountIn() const;
    QCheckBox* Check(int id) const;
    QSpinBox* Spin(int id) const;
    QComboBox* Poly() const;
    QLabel* Readout(int id) const;
    BeatButton* Beat(int beat) const;
    int ShownBeats() const;

    // LDialog
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnHelp() override;
    // Hides the window and keeps its place: it is modeless and made once.
    void EndDialog(int result) override;
    void UpdateControls() override;

    // Everything from the session again.
    void Refresh();

private:
    void BuildControls();
    QSpinBox* AddSpin(int id, int least, int most);
    QCheckBox* AddCheck(int id, const QString& text);
    // The controls' values as a practice.
    PracticeSetup FromControls() const;
    void RefreshReadouts();
    void BrowsePolySound();

    PracticeSession& session_;
    MetronomeEngine& engine_;
    std::function<void(int)> stepTempo_;
    // M anywhere; Up and Down where the focused control has no use for them.
    class Keys : public LKeyHandler {
    public:
        explicit Keys(PracticeWindow& window) : window_(window) {}
        bool OnKeyDown(KeyCode key) override;
        bool OnKeyRepeat(KeyCode key) override;

    private:
        PracticeWindow& window_;
    };

    Keys keys_{*this};
    bool refreshing_ = false;
    bool shown_ = false;  // opened and not closed since
    QPointer<QComboBox> countIn_;
    QPointer<QComboBox> poly_;
    QPointer<QLabel> polySound_;
    std::array<QPointer<BeatButton>, kMaxPatternBeats> beats_{};
};

}  // namespace tactivo
