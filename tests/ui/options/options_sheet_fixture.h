#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "audio/fake_wave_out.h"
#include "base/clock.h"
#include "base/event_loop.h"
#include "engine/event_loop_window.h"
#include "engine/metronome_engine.h"
#include "settings/scoped_folders.h"
#include "ui/framework/recording_frame.h"
#include "ui/options/options_sheet.h"
#include "ui/presets/modal_driver.h"

namespace tactivo::test {

// Fresh settings, two output devices of a fake layer, an attached engine and a sheet to run.
// Pages the sheet would open in a browser are recorded instead.
struct OptionsSheetFixture : testing::Test {
    FreshSettingsFolders folders;
    FakeWaveOutLayer layer{{"Speakers", "USB Headset"}};
    ScopedWaveOutLayer useLayer{layer};
    ManualClock clock{100000};
    EventLoop loop{clock};
    EventLoopWindow engineWindow{loop};
    std::unique_ptr<MetronomeEngine> engine;
    UrlRecorder urls;

    void SetUp() override {
        engine = std::make_unique<MetronomeEngine>(loop);
        ASSERT_TRUE(engine->Attach(engineWindow));
    }
    void TearDown() override {
        engine->Detach();
        engine.reset();
    }

    // Runs the sheet; `during` acts on it once it is up and must close it.
    int Run(OptionsSheet& sheet, const std::function<void(OptionsSheet&)>& during) {
        QTimer::singleShot(0, [&] { during(sheet); });
        return sheet.Run(nullptr);
    }

    // OK (1), Cancel (2) or Help (9) of the sheet.
    static QPushButton* SheetButton(OptionsSheet& sheet, int id) {
        return qobject_cast<QPushButton*>(sheet.Control(id));
    }
    static void Press(OptionsSheet& sheet, int id) {
        QPushButton* button = SheetButton(sheet, id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

}  // namespace tactivo::test
