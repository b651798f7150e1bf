/*
 * Lists the companion programs in a grid, one row each, and starts the one whose button is
 * pressed. OnInitDialog gives each button its program's own command number, so OnCommand can pass
 * the id straight to the launcher without a mapping of its own.
 */
#include "ui/maker/suite_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/framework/command_bridge.h"
#include "ui/framework/framework_icons.h"
#include "ui/maker/companion_programs.h"
#include "ui/framework/qt_text.h"

namespace tactivo {

void LSuiteDialog::OnInitDialog() {
    QDialog* window = Window();
    window->setWindowTitle(Tr("SuiteDialog", "Orvalle Software Suite"));
    window->setWindowIcon(ProgramIcon());
    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(Units().X(8), Units().Y(7), Units().X(8), Units().Y(7));
    grid->setHorizontalSpacing(Units().X(8));
    grid->setVerticalSpacing(Units().Y(4));
    auto* heading = new QLabel(Tr("SuiteDialog", "Audio"), window);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 2);
    int row = 1;
    for (const CompanionProgram& program : CompanionPrograms()) {
        auto* text = new QLabel(Tr("SuiteDialog", "<b>%1</b><br>%2")
                                    .arg(QString::fromUtf16(program.title),
                                         TrText("CompanionPrograms", program.description)),
                                window);
        // Checked once while the dialog is built, and used only for the caption. The launcher
        // resolves the program again on a press, so a program installed meanwhile still starts.
        const bool installed = CompanionCommandLine(program, {}).has_value();
        auto* start = new QPushButton(installed ? Tr("SuiteDialog", "Start") : Tr("SuiteDialog", "Get..."), window);
        // Keeps Enter from pressing a start button merely because it has the focus.
        start->setAutoDefault(false);
        BindCommand(*this, start, program.command);
        grid->addWidget(text, row, 0);
        grid->addWidget(start, row, 1, Qt::AlignVCenter);
        ++row;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    BindCommand(*this, buttons->button(QDialogButtonBox::Close), kIdCancel);
    // After the loop, row is the first free one, below the last program.
    grid->addWidget(buttons, row, 0, 1, 2);
}

void LSuiteDialog::OnCommand(int id, int) {
    // The lookup filters out ids that belong to no program, such as kIdCancel.
    if (FindCompanionProgram(id)) StartCompanionProgram(id, {}, Window());
}

void ShowSuiteDialog(QWidget* owner) {
    LSuiteDialog dialog;
    dialog.DoModal(owner);
}

}  // namespace tactivo
