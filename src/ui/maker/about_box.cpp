/*
 * Builds a small modal dialog as one vertical column and ties its buttons to command numbers.
 * ShowAboutBox keeps the dialog object on the stack for the length of DoModal; OnInitDialog
 * creates the widgets and binds the buttons, and OnCommand acts on the home page id bound there.
 * The widgets are parented to the dialog's window, so Qt frees them with it.
 */
#include "ui/maker/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/framework/command_bridge.h"
#include "ui/framework/frame_commands.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/product_info.h"
#include "ui/framework/qt_settings.h"
#include "ui/framework/web_links.h"
#include "base/product_version.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
constexpr int kMarkSize = 72;
constexpr int kHomePageButton = 100;

QString Text(const char16_t* text) { return QString::fromUtf16(text); }
}  // namespace

void LAboutBox::OnInitDialog() {
    QDialog* window = Window();
    window->setWindowTitle(Tr("AboutBox", "About %1").arg(Text(kProductName)));
    window->setWindowIcon(ProgramIcon());

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(Units().X(10), Units().Y(8), Units().X(10), Units().Y(7));
    layout->setSpacing(Units().Y(3));

    auto* mark = new QLabel(window);
    mark->setPixmap(PaintedIcon(kMarkSize, PaintProgramMark).pixmap(kMarkSize, kMarkSize));
    mark->setAlignment(Qt::AlignCenter);
    layout->addWidget(mark);

    auto* name = new QLabel(TrText("ProductInfo", kProductFullNameText), window);
    QFont big = name->font();
    // Scaling the label's own font keeps the name in proportion to the user's setting: 10 points
    // become 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    // Hands back the label so that a caller can restyle it, as the licence line does.
    auto addLine = [&](const QString& text) {
        auto* label = new QLabel(text, window);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    addLine(Tr("AboutBox", "Version %1").arg(QString::fromLatin1(ProductVersion())));
    addLine(QStringLiteral("\u00A9 %1").arg(Text(kMakerName)));
    // The empty default stands for a machine that names no distributor; the line is then left out
    // entirely.
    const QString distributor = ReadMachineString(u"Distributor", u"Name", QString());
    if (!distributor.isEmpty()) addLine(Tr("AboutBox", "Distributed by %1").arg(distributor));
    layout->addSpacing(Units().Y(3));
    QLabel* licence = addLine(TrText("ProductInfo", kLicenceLine));
    licence->setForegroundRole(QPalette::PlaceholderText);

    auto* buttons = new QDialogButtonBox(window);
    // ActionRole makes the button neither accept nor reject, so only its command binding gives it
    // an effect.
    QPushButton* home = buttons->addButton(Tr("AboutBox", "Home Page"), QDialogButtonBox::ActionRole);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setDefault(true);
    BindCommand(*this, home, kHomePageButton);
    BindCommand(*this, ok, kIdOk);
    layout->addSpacing(Units().Y(4));
    layout->addWidget(buttons);
    // Must come last, because the size hint depends on everything added above. The width has a
    // floor of 200 units, while the height follows the content.
    window->setFixedSize(std::max(window->sizeHint().width(), Units().X(200)), window->sizeHint().height());
}

void LAboutBox::OnCommand(int id, int) {
    // Other ids, kIdOk included, cause nothing here.
    if (id == kHomePageButton) OpenLinkCommand(cmd::kHomePage);
}

void ShowAboutBox(QWidget* owner) {
    LAboutBox box;
    box.DoModal(owner);
}

}  // namespace tactivo
