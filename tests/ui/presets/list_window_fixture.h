#pragma once

#include <QAction>
#include <QMenuBar>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "presets/preset_rules.h"
#include "settings/scoped_folders.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/key_router.h"
#include "ui/framework/toolbar.h"
#include "ui/presets/record_list_view.h"
#include "ui/presets/record_list_window.h"

namespace tactivo::test {

// A list window over a shown owner on fresh settings. The delete question is answered by
// `deleteAnswer` and counted instead of shown.
struct ListWindowFixture : testing::Test {
    FreshSettingsFolders folders;
    QWidget owner;
    bool deleteAnswer = true;
    int questionsAsked = 0;

    void SetUp() override {
        KeyRouter::Install();
        owner.resize(400, 300);
        owner.show();
    }

    // A preset stored as the preset dialog stores it; its record name.
    static std::u16string AddPreset(std::u16string_view name, std::int32_t tempo,
                                    std::int32_t measure = 0, std::int32_t subdivision = 0) {
        const SaveResult saved = SavePreset(u"", PresetEntry{name, PresetValues{tempo, measure, subdivision}});
        EXPECT_TRUE(saved.Accepted());
        return saved.recordName;
    }

    // Runs the window over the owner and calls body once it is open; what body leaves open
    // is closed afterwards. The frame's result.
    int Run(RecordListWindow& window, const std::function<void()>& body) {
        window.SetDeleteQuestion([this](QWidget*) {
            ++questionsAsked;
            return deleteAnswer;
        });
        QTimer::singleShot(0, [&window, body] {
            body();
            if (window.Window()) window.SendCommand(kIdCancel);
        });
        return window.Run(&owner);
    }

    static QStringList Column(const RecordListWindow& window, int column) {
        QStringList texts;
        const RecordListView* list = window.List();
        for (int row = 0; row < list->RowCount(); ++row) texts << list->Text(row, column);
        return texts;
    }

    static void SelectRows(const RecordListWindow& window, std::initializer_list<int> rows) {
        RecordListView* list = window.List();
        list->clearSelection();
        for (const int row : rows) list->topLevelItem(row)->setSelected(true);
    }

    // The enabled state of a command's item in the menu bar and its toolbar button.
    struct CommandState {
        bool inMenu = false;
        bool onToolbar = false;
    };
    static CommandState StateOf(RecordListWindow& window, int command) {
        CommandState state;
        for (QAction* top : window.GetMenu()->actions()) {
            if (!top->menu()) continue;
            for (QAction* item : top->menu()->actions()) {
                if (ActionCommand(*item) == command) state.inMenu = item->isEnabled();
            }
        }
        for (QAction* button : window.Toolbar()->actions()) {
            if (ActionCommand(*button) == command) state.onToolbar = button->isEnabled();
        }
        return state;
    }

    static std::set<std::string> FilesIn(const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

}  // namespace tactivo::test
