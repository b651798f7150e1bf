// Takes the manual's pictures of the real windows: opens the main window, then each window
// through the command or button a user would use, and saves a picture of every window that
// comes up. A command that opens no window in this build is reported and skipped, so the tool
// takes whatever windows exist. Run by tools/make_screenshots.sh under Xvfb.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/translations.h"
#include "base/clock.h"
#include "engine/metronome_engine.h"
#include "settings/settings_store.h"
#include "ui/framework/frame_product.h"
#include "ui/framework/key_router.h"
#include "ui/framework/l_dialog.h"
#include "engine/practice_setup.h"
#include "ui/frontpanel/beat_panel.h"
#include "ui/frontpanel/main_window.h"
#include "ui/practice/practice_session.h"
#include "ui/practice/practice_window.h"
#include "ui/maker/maker_frame_product.h"
#include "ui/qt_event_host.h"

namespace {

using namespace tactivo;

constexpr int kPollMs = 50;
constexpr int kSettleMs = 400;        // lets a window paint, load its list and lay out
constexpr int kGiveUpMs = 4000;       // a command that opens nothing by then opens nothing here

// A window that a step waits for: shown modally and not one of the windows already open.
QWidget* NewModalWindow(const std::vector<QPointer<QWidget>>& open) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return nullptr;
    for (const QPointer<QWidget>& window : open)
        if (window == modal) return nullptr;
    return modal;
}

QAbstractButton* ButtonNamed(QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisible()) return button;
    return nullptr;
}

void CloseWindow(QWidget* window) {
    if (LDialog* dialog = LDialog::FromWidget(window)) {
        dialog->PostCommand(kIdCancel);
    } else {
        QMetaObject::invokeMethod(window, "reject", Qt::QueuedConnection);
    }
}

class Photographer {
public:
    explicit Photographer(QString folder) : folder_(std::move(folder)) {}

    void Save(QWidget* window, const QString& name) {
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        if (window->grab().save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "make_screenshots: cannot write %s\n", qPrintable(path));
            failed_ = true;
        }
    }

    // Opens a window with open(), waits for it, then calls shown(window) after it settled.
    void Step(std::function<void()> open, QString what, std::function<void(QWidget*)> shown,
              std::function<void()> then) {
        open();
        Wait(std::move(what), 0, std::move(shown), std::move(then));
    }

    std::vector<QPointer<QWidget>> open_;
    bool failed_ = false;

private:
    void Wait(QString what, int waitedMs, std::function<void(QWidget*)> shown, std::function<void()> then) {
        QWidget* window = NewModalWindow(open_);
        if (!window) {
            if (waitedMs >= kGiveUpMs) {
                std::fprintf(stderr, "make_screenshots: no window for %s in this build; skipped\n",
                             qPrintable(what));
                open_.emplace_back();  // what the step closes afterwards: nothing
                then();
                return;
            }
            QTimer::singleShot(kPollMs, [=, this] { Wait(what, waitedMs + kPollMs, shown, then); });
            return;
        }
        // A window that passes on its way (the progress of loading a list) is not the one
        // the step waits for: only one still up and in front after settling is.
        QPointer<QWidget> guard(window);
        QTimer::singleShot(kSettleMs, [=, this] {
            if (!guard || QApplication::activeModalWidget() != guard) {
                Wait(what, waitedMs + kSettleMs, shown, then);
                return;
            }
            open_.push_back(guard);
            shown(guard);
            then();
        });
    }

    QString folder_;
};

// Closes the window the last step opened (if it opened one) and goes on with next.
void Finish(Photographer& camera, std::function<void()> next) {
    QPointer<QWidget> window = camera.open_.back();
    camera.open_.pop_back();
    if (!window) return next();
    CloseWindow(window);
    QTimer::singleShot(kSettleMs, std::move(next));
}

// Each step opens a window from the main window (or a button of the window it opened), saves
// it under the manual topic it illustrates and closes it again.
void RunSteps(Photographer& camera, MainWindow& main, std::function<void()> done) {
    auto command = [&main](int id) { return [&main, id] { main.PostCommand(id); }; };
    auto simple = [&camera](QString name) {
        return [&camera, name](QWidget* window) { camera.Save(window, name); };
    };
    auto closeLast = [&camera](std::function<void()> next) {
        return [&camera, next] { Finish(camera, next); };
    };

    auto library = [=, &camera] {
        camera.Step(command(frontpanel::kSoundLibrary), QStringLiteral("the sound library"),
                    simple(QStringLiteral("soundlibrary")), closeLast(done));
    };
    // The options sheet: the General page, the Studio page, then the Sound page with its scheme
    // buttons.
    auto options = [=, &camera] {
        camera.Step(
            command(frontpanel::kOptions), QStringLiteral("the options"),
            [&camera](QWidget* sheet) {
                camera.Save(sheet, QStringLiteral("general"));
                if (auto* tabs = sheet->findChild<QTabWidget*>(); tabs && tabs->count() > 2) {
                    tabs->setCurrentIndex(2);
                }
            },
            [=, &camera] {
                QPointer<QWidget> sheet = camera.open_.back();
                if (!sheet) return closeLast(library)();
                QTimer::singleShot(kSettleMs, [=, &camera] {
                    if (!sheet) return;
                    camera.Save(sheet, QStringLiteral("studio"));
                    if (auto* tabs = sheet->findChild<QTabWidget*>()) tabs->setCurrentIndex(1);
                });
                QTimer::singleShot(2 * kSettleMs, [=, &camera] {
                    if (sheet) camera.Save(sheet, QStringLiteral("sound"));
                    auto click = [sheet](const char* text) {
                        return [sheet, text] {
                            if (!sheet) return;
                            if (QAbstractButton* b = ButtonNamed(sheet, QCoreApplication::translate("SoundPage", text)))
                                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                        };
                    };
                    camera.Step(click("Save..."), QStringLiteral("the sound scheme dialog"),
                                simple(QStringLiteral("soundscheme")), closeLast([=, &camera] {
                                    camera.Step(click("Load..."), QStringLiteral("the sound scheme list"),
                                                simple(QStringLiteral("soundschemelist")),
                                                closeLast(closeLast(library)));
                                }));
                });
            });
    };
    auto presetList = [=, &camera] {
        camera.Step(command(frontpanel::kLoad), QStringLiteral("the preset list"),
                    simple(QStringLiteral("presetlist")), closeLast(options));
    };
    camera.Step(command(frontpanel::kSave), QStringLiteral("the preset dialog"),
                simple(QStringLiteral("userpreset")), closeLast(presetList));
}

// The Practice window with every trainer on, then the main window playing it, caught in a muted
// bar with its dim ball.
void PracticeShots(Photographer& camera, MainWindow& main, std::function<void()> done) {
    PracticeSetup drill;
    drill.countInBars = 1;
    drill.rampOn = true;
    drill.rampTo = 120;
    drill.gapOn = true;
    drill.pattern = u"X.xX";
    drill.polyClicks = 3;
    main.Practice().Change(drill);
    main.PostCommand(frontpanel::kPractice);
    QTimer::singleShot(kSettleMs * 2, [=, &camera, &main] {
        PracticeWindow* practice = main.PracticeTool();
        if (!practice || !practice->Window()) {
            std::fprintf(stderr, "make_screenshots: no Practice window in this build; skipped\n");
            return done();
        }
        camera.Save(practice->Window(), QStringLiteral("practice"));
        main.SendCommand(frontpanel::kPlay);
        auto waited = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [=, &camera, &main] {
            *waited += kPollMs;
            // Well into the muted bar, so that the picture is not the bar line.
            if (main.Beat()->ShownPicture().dimmed && *waited % 1000 == 0) {
                camera.Save(main.Window(), QStringLiteral("practicemuted"));
            } else if (*waited < 30000 || main.Beat()->ShownPicture().dimmed) {
                return QTimer::singleShot(kPollMs, *poll);
            } else {
                std::fprintf(stderr, "make_screenshots: no muted bar within 30 s\n");
                camera.failed_ = true;
            }
            main.SendCommand(frontpanel::kStop);
            main.Practice().Change(PracticeSetup{});
            done();
        };
        QTimer::singleShot(kPollMs, *poll);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tactivo"));
    InstallTranslations();  // LANG=de_DE.UTF-8 takes the German windows' pictures
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: tactivo-screenshots FOLDER\n");
        return 2;
    }
    WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Silent Output");

    KeyRouter::Install();
    SetFrameProduct(MakerFrameProduct());
    QtEventHost host;
    MetronomeEngine::SetInstanceUiQueue(host);
    MainWindow main(MetronomeEngine::Instance(), host, SystemClock());
    if (!main.Create(nullptr) || !main.EngineAttached()) {
        std::fprintf(stderr, "make_screenshots: the main window did not open\n");
        return 1;
    }
    main.Window()->show();

    Photographer camera(args[1]);
    camera.open_.push_back(main.Window());
    int status = 0;
    QTimer::singleShot(kSettleMs * 2, [&] {
        camera.Save(main.Window(), QStringLiteral("index"));
        RunSteps(camera, main, [&] {
            PracticeShots(camera, main, [&] {
                status = camera.failed_ ? 1 : 0;
                QApplication::quit();
            });
        });
    });
    QApplication::exec();
    return status;
}
