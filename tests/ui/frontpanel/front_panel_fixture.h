#pragma once

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "base/event_loop.h"
#include "engine/metronome_engine.h"
#include "settings/scoped_folders.h"
#include "settings/settings_store.h"
#include "ui/framework/info_bar.h"
#include "ui/frontpanel/main_window.h"

namespace tactivo::test {

// A main window on fresh settings, with the engine's timers on a manual clock and the output
// on "Silent Output". Message boxes are collected instead of shown.
struct FrontPanelFixture : testing::Test {
    FreshSettingsFolders folders;
    ManualClock clock{100000};
    EventLoop loop{clock};
    std::unique_ptr<MetronomeEngine> engine;
    std::unique_ptr<MainWindow> window;
    QStringList errors;

    void Open() {
        WriteSettingText(u"Settings", u"SoundOutDevice", u"[MME] Silent Output");
        engine = std::make_unique<MetronomeEngine>(loop);
        window = std::make_unique<MainWindow>(*engine, loop, clock);
        window->SetErrorReport([this](QWidget*, const QString& text) { errors << text; });
        ASSERT_TRUE(window->Create(nullptr));
    }

    void TearDown() override {
        window.reset();
        engine.reset();
    }
};

}  // namespace tactivo::test
