/*
 * Checks that ProgramStyle keeps stock icons off dialog buttons even when the style it wraps asks
 * for them. The same icon-loving style is installed first alone and then inside ProgramStyle, and
 * OkHasIcon looks at a fresh OK button each time. The style belongs to the whole application, so
 * AppStyle puts the former one back when its scope ends.
 */
#include "ui/framework/program_style.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace tactivo {
namespace {

// A platform style of the kind that puts stock icons on dialog buttons.
class IconButtonsStyle : public QProxyStyle {
public:
    // A fixed base style makes the outcome independent of the desktop the test runs on.
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The application's style for the test's lifetime.
struct AppStyle {
    // The name is kept and not the pointer, because setStyle deletes the style it replaces. The
    // initialiser reads it before the body does that.
    explicit AppStyle(QStyle* style) : previous(QApplication::style()->name()) { QApplication::setStyle(style); }
    ~AppStyle() { QApplication::setStyle(QStyleFactory::create(previous)); }
    QString previous;
};

bool OkHasIcon() {
    QDialogButtonBox box(QDialogButtonBox::Ok);
    const bool boxIcon = !box.button(QDialogButtonBox::Ok)->icon().isNull();
    QMessageBox message(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Text"), QMessageBox::Ok);
    const bool messageIcon = !message.button(QMessageBox::Ok)->icon().isNull();
    EXPECT_EQ(boxIcon, messageIcon);
    return boxIcon || messageIcon;
}

TEST(ProgramStyle, DialogButtonsCarryNoStockIcons) {
    {
        AppStyle platform(new IconButtonsStyle);
        // Without this the final check would also pass where no style shows icons at all.
        ASSERT_TRUE(OkHasIcon()) << "the platform style alone puts an icon on OK";
    }
    AppStyle program(new ProgramStyle(new IconButtonsStyle));
    EXPECT_FALSE(OkHasIcon());
}

}  // namespace
}  // namespace tactivo
