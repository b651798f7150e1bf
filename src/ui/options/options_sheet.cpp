/*
 * Runs the modal options dialog: one tab per page above a row of OK, Cancel and Help buttons, with
 * the tab index doubling as the page index. Building the sheet creates only empty, fixed-size
 * containers; a page's window is made inside its container when PageChanged first brings that page
 * to the front. Help goes to the page in front, while OK and the question whether the sheet may
 * close go only to pages that have been opened. After the modal run the engine reloads its sound
 * settings.
 */
#include "ui/options/options_sheet.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/metronome_engine.h"
#include "ui/framework/command_bridge.h"
#include "ui/framework/framework_icons.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

namespace {
constexpr int kMarginDlu = 4;
constexpr int kButtonWidthDlu = 50;
}  // namespace

OptionsSheet::OptionsSheet(MetronomeEngine& engine, PageIndex startPage)
    : engine_(engine), startPage_(startPage) {}

OptionsSheet::~OptionsSheet() {
    // The pages' windows sit inside the sheet's: they go first, while their objects are alive.
    studio_.DestroyWindow();
    sound_.DestroyWindow();
    general_.DestroyWindow();
    DestroyWindow();
}

QTabWidget* OptionsSheet::Tabs() const { return tabs_; }

// Any index other than the two tested gives the General page, so callers keep the index in range
// themselves.
OptionsPage& OptionsSheet::Page(int index) {
    if (index == kSoundPage) return sound_;
    if (index == kStudioPage) return studio_;
    return general_;
}

int OptionsSheet::Run(QWidget* parent) {
    const int result = DoModal(parent);
    // Needed after Cancel too, because the Sound page stores a chosen sound at once, without
    // waiting for OK.
    engine_.ReloadSoundSettings();
    return result;
}

void OptionsSheet::OnInitDialog() {
    QDialog* window = Window();
    window->setWindowTitle(Tr("OptionsSheet", "Tactivo Options"));
    window->setWindowIcon(ProgramIcon());
    const DialogUnits units = Units();

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(units.X(kMarginDlu), units.Y(kMarginDlu), units.X(kMarginDlu),
                               units.Y(kMarginDlu));
    layout->setSpacing(units.Y(kMarginDlu));
    tabs_ = new QTabWidget(window);
    // The titles must stand in the order of PageIndex, since a tab's index is used directly to
    // look up its page.
    const std::array<QString, kPageCount> titles = {Tr("OptionsSheet", "General"), Tr("OptionsSheet", "Sound"),
                                                    Tr("OptionsSheet", "Studio")};
    for (int i = 0; i < kPageCount; ++i) {
        auto* container = new QWidget(tabs_);
        const QSize size = Page(i).SizeDlu();
        container->setFixedSize(units.X(size.width()), units.Y(size.height()));
        containers_[static_cast<std::size_t>(i)] = container;
        tabs_->addTab(container, titles[static_cast<std::size_t>(i)]);
    }
    layout->addWidget(tabs_);

    auto* buttons = new QDialogButtonBox(window);
    QPushButton* ok = buttons->addButton(Tr("OptionsSheet", "OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(Tr("OptionsSheet", "Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(Tr("OptionsSheet", "Help"), QDialogButtonBox::HelpRole);
    for (QPushButton* button : {ok, cancel, help}) button->setMinimumWidth(units.X(kButtonWidthDlu));
    ok->setDefault(true);
    BindCommand(*this, ok, kIdOk);
    BindCommand(*this, cancel, kIdCancel);
    BindCommand(*this, help, kIdHelp);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    tabs_->setCurrentIndex(startPage_);
    // Called by hand because setCurrentIndex emits nothing when the start page is tab 0, which is
    // already current. The signal is connected only afterwards, so the start page is announced
    // once.
    PageChanged(startPage_);
    QObject::connect(tabs_, &QTabWidget::currentChanged, window, [this](int index) { PageChanged(index); });
}

void OptionsSheet::ShowPage(int index) {
    if (tabs_ && index >= 0 && index < tabs_->count()) tabs_->setCurrentIndex(index);
}

void OptionsSheet::PageChanged(int index) {
    // The test against current_ keeps the page in front from being left and shown again.
    if (index < 0 || index >= kPageCount || index == current_) return;
    if (current_ >= 0) Page(current_).OnPageLeft();
    current_ = index;
    OptionsPage& page = Page(index);
    if (!page.Window()) page.Open(containers_[static_cast<std::size_t>(index)]);
    page.OnPageShown();
    page.UpdateControls();
}

// Asks the pages in tab order and stops at the first refusal, bringing that page to the front.
// Pages before it have stored their values by then.
bool OptionsSheet::OnOK() {
    for (int i = 0; i < kPageCount; ++i) {
        OptionsPage& page = Page(i);
        if (!page.WasShown()) continue;
        if (!page.OnOK()) {
            ShowPage(i);
            return false;
        }
    }
    return true;
}

bool OptionsSheet::CanClose() {
    for (int i = 0; i < kPageCount; ++i) {
        OptionsPage& page = Page(i);
        if (page.WasShown() && !page.CanClose()) return false;
    }
    return true;
}

void OptionsSheet::OnHelp() {
    if (current_ >= 0) Page(current_).OnHelp();
}

int ShowOptionsSheet(QWidget* parent, OptionsSheet::PageIndex startPage, MetronomeEngine& engine) {
    OptionsSheet sheet(engine, startPage);
    return sheet.Run(parent);
}

}  // namespace tactivo
