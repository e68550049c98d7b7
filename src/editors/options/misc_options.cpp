/*
 * Builds and runs the "Miscellaneous Options" property sheet. Its eight pages share one prompter
 * and one value source: a FlagChoiceSource layered over a KeyStoreSource on the editor's store,
 * which is given the multi-fetch choice and its flags. Seven pages are plain BoundPage objects
 * laid out from their binding tables, and "Headers" and "System" also get rule functions.
 * "MultiFetch" subclasses BoundPage only to override layOut, so the choice's radio buttons and its
 * number rows share one grid.
 */
#include "editors/options/misc_options.h"

#include "editors/options/misc_option_pages.h"
#include "shell/bound_page.h"
#include "shell/my_property_sheet.h"
#include "store/flag_choice_source.h"
#include "store/key_store_source.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QVBoxLayout>

#include <memory>

namespace tv {

namespace {

// "MultiFetch": each number stands beside or under the choice that enables it, so the numbers
// join the radio buttons in the choice's own grid.
class MiscMultiFetch : public BoundPage {
  public:
    MiscMultiFetch(Prompter& prompter, ValueSource& source)
        : BoundPage(QStringLiteral("MultiFetch"), prompter, source, miscMultiFetchBindings()) {}

  protected:
    void layOut(const BoundControls& controls) override {
        const std::string_view choice = kMultiFetchCollection.name;
        QWidget* choices = controls.field(choice);
        // A widget holds only one layout, and a QGridLayout built on a widget that already has one
        // is not installed, so the old layout goes first.
        delete choices->layout();  // the buttons stay children of the choice's widget
        auto* grid = new QGridLayout(choices);
        grid->setContentsMargins(0, 0, 0, 0);
        // "AlwaysCheck" and "DynamicCheck" span every column, while "SometimesCheck" spans only
        // the radio columns. That leaves the last two columns of grid row 1 free for the
        // "Frequency" row added beside it.
        constexpr int kRadioColumns = BoundControls::kMaxDepth + 1;
        constexpr int kAllColumns = kRadioColumns + 2;
        grid->addWidget(controls.radio(choice, "AlwaysCheck"), 0, 0, 1, kAllColumns);
        grid->addWidget(controls.radio(choice, "SometimesCheck"), 1, 0, 1, kRadioColumns);
        controls.addRow(*grid, 1, "Frequency");
        grid->addWidget(controls.radio(choice, "DynamicCheck"), 2, 0, 1, kAllColumns);
        // Rows 3 and 4 sit under "DynamicCheck", the choice they belong to.
        controls.addRow(*grid, 3, "MaxCollectionsPerHour", 1);
        controls.addRow(*grid, 4, "MinutesBetweenChecks", 1);

        // The page's own layout holds the choice's widget at the top, and the stretch keeps it
        // there when the page is taller.
        auto* column = new QVBoxLayout(this);
        column->addWidget(choices);
        column->addStretch();
    }
};

}  // namespace

// Both sources are locals, so everything the pages do with them happens inside sheet.execute(),
// before they go out of scope.
bool openMiscOptions(EditorContext& context) {
    KeyStoreSource keys(context.store);
    FlagChoiceSource source(keys, kMultiFetchCollection, multiFetchFlags());
    Prompter& prompter = context.prompter;

    MyPropertySheet sheet(context.parent, QStringLiteral("Miscellaneous Options"));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Misc"), prompter, source,
                                              miscOptionsBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Headers"), prompter, source,
                                              miscHeadersBindings(), miscHeadersRules));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Fixes"), prompter, source,
                                              miscFixesBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("Servers"), prompter, source,
                                              miscServersBindings()));
    sheet.addPage(
        std::make_unique<BoundPage>(QStringLiteral("Disk"), prompter, source, miscDiskBindings()));
    sheet.addPage(std::make_unique<BoundPage>(QStringLiteral("System"), prompter, source,
                                              miscSystemBindings(), miscSystemRules));
    // MultiFetch names itself, so it takes no title here and comes seventh, between "System" and
    // "GUI".
    sheet.addPage(std::make_unique<MiscMultiFetch>(prompter, source));
    sheet.addPage(
        std::make_unique<BoundPage>(QStringLiteral("GUI"), prompter, source, miscGuiBindings()));
    return sheet.execute();
}

}  // namespace tv
