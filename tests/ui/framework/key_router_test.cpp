/*
 * Checks that shortcuts are taken ahead of the widget that has the focus. KeyRouter::Install sets
 * up the routing, the dialog is given a handler that looks keys up in a table, and the tests send
 * key events to a text box inside the dialog. A key in the table shows up as a command in the
 * dialog's log, another key as text in the box.
 */
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/framework/accelerator_table.h"
#include "ui/framework/key_router.h"
#include "ui/framework/l_dialog.h"
#include "ui/framework/recording_frame.h"

namespace tactivo {
namespace {

// A window whose Space and Ctrl+S are shortcuts, with a text box that has the focus.
class ShortcutWindow : public testing::Test {
protected:
    void SetUp() override {
        KeyRouter::Install();
        ASSERT_TRUE(dialog.Create(nullptr));
        dialog.SetKeyHandler(&handler);
        // The client widget is the parent and deletes the box.
        edit = new QLineEdit(dialog.Client());
        dialog.Window()->show();
        edit->setFocus();
        dialog.log.clear();
    }

    test::Recording<LDialog> dialog;
    AcceleratorTable table{{vk::kSpace, 104}, {kKeyCtrl | 'S', 1003}};
    // Members are initialised in declaration order, so this one has to follow the dialog and the
    // table it is built from.
    AcceleratorKeyHandler handler{dialog, table};
    QLineEdit* edit = nullptr;
};

TEST_F(ShortcutWindow, AShortcutIsTakenBeforeTheFocusedTextBoxSeesIt) {
    QTest::keyClick(edit, Qt::Key_Space);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // A click is a press and a release, yet each shortcut gives one command.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"command 104 0", "update", "update",
                                                    "command 1003 0", "update", "update"}));
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(ShortcutWindow, OtherKeysReachTheWidget) {
    // The table holds S with Ctrl, so a plain s is ordinary text.
    QTest::keyClicks(edit, QStringLiteral("5s"));
    EXPECT_EQ(edit->text().toStdString(), "5s");
    EXPECT_TRUE(dialog.log.empty());
}

TEST_F(ShortcutWindow, ARepeatedKeyIsNotLookedUp) {
    QTest::keyPress(edit, Qt::Key_Space);
    // The last argument marks the event as an auto-repeat; the one command counted below comes
    // from the first press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(edit, &repeat);
    QTest::keyRelease(edit, Qt::Key_Space);
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "command 104 0"), 1);
}

TEST_F(ShortcutWindow, AMessageBoxOverTheWindowKeepsItsKeys) {
    // The shortcut window is the box's parent, and even so the box's keys must not reach its
    // handler.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Sure?"),
                    QMessageBox::Yes | QMessageBox::No, dialog.Window());
    box.show();
    QTest::keyClick(&box, Qt::Key_Space);
    QTest::keyClick(&box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialog.log.empty());
}

}  // namespace
}  // namespace tactivo
