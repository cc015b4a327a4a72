#include "views/ui/SourceReportCommands.h"

#include <QWidget>

#include "calc/SourceRules.h"
#include "platform/Error.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "project/RunPreparation.h"

namespace vorlanta::ui {

SourceReportCommands::SourceReportCommands() : printer_(QPrinter::HighResolution) {}

SourceReportCommands::~SourceReportCommands() = default;

SourceReportValues SourceReportCommands::ValuesAsShown(const WindowServices& services,
                                                       const ResultTexts* shown) {
    // The main tab shows the texts of its last recalculation; before one its boxes are empty.
    const ProjectSession& session = services.Session;
    return ReportValuesFor(session.CurrentSource(), session.General(), shown ? *shown : ResultTexts{},
                           services.Main.DecimalSeparator());
}

SourceReportValues SourceReportCommands::ValuesFromCalculation(WindowServices& services,
                                                               PreparedSource& source,
                                                               bool groundReflection) {
    AppState& state = services.State;
    ProjectSession& session = services.Session;
    // A source without a pattern, or whose pattern is missing, is computed with a memory that holds no
    // source's pattern: what needs one reads "n/a", typed factors stand for none.
    const PatternMemory noPattern;
    PointCalculationContext context(state.Calculation, state.Limits,
                                    source.pattern ? *source.pattern : noPattern, state.Totals,
                                    source.position);
    const GeneralDataRecord general = session.General();
    const PointOutcome outcome =
        ComputePointExposure(context, source.record, general, CalculationTab::Sources, groundReflection);
    // The row holds what the calculation read and what it stored, as after the main tab's recalculation.
    session.MoveTo(source.position);
    session.RepairEmptyPlacementFields();
    session.StoreComputedFields(source.record, outcome);
    return ReportValuesFromCalculation(source.record, general, outcome,
                                       state.Calculation.HideNearFieldResults,
                                       services.Main.DecimalSeparator());
}

void SourceReportCommands::DrawPage(PainterCanvas& page, const WindowServices& services,
                                    const SourceReportValues& values) {
    page.SetAntialiasing(true);
    DrawSourceReport(page, values, services.State.Calculation.NationalVariant, QDate::currentDate());
}

void SourceReportCommands::PrintSource(const WindowServices& services, const SourceReportValues& values) {
    PainterCanvas page(printer_);
    page.SetOutputFile(printer_.outputFileName());
    DrawPage(page, services, values);
    page.Finish();
    if (pagePrinted_)
        pagePrinted_(values);
}

void SourceReportCommands::PrintProject(WindowServices& services, bool groundReflection,
                                        QWidget& sourceList) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen())
        return;
    QWidget& window = services.Main.Widget();
    if (!services.Dialogs.print(&window, printer_, QStringLiteral("Print project")))
        return;
    const int selectedBefore = services.Main.SelectedSourceRow();
    // The sources as every run takes them. A missing pattern does not stop the print (its pages read
    // "n/a"): each source whose pattern is missing is named in a message of its own, as its selection
    // names it.
    RunSources prepared = PrepareRunSources(
        session, RunPatternLookupOf(session, services.Main.QuietProjectParts()), RunPatterns::EachOwn);
    for (const UnavailablePattern& missing : prepared.missingPatterns)
        services.Dialogs.message(&window, PatternsNotFoundMessage({missing}),
                                 ProgramTitle(services.State.Calculation.NationalVariant),
                                 UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
    int printing = -1; // the source whose page is in hand
    try {
        // A printer that writes into a file starts the file afresh with every document, so there the whole
        // job is one document with a page for each source; a real printer takes a document per source.
        if (printer_.outputFileName().isEmpty()) {
            for (PreparedSource& source : prepared.sources) {
                printing = source.position;
                PrintSource(services, ValuesFromCalculation(services, source, groundReflection));
            }
        } else {
            PainterCanvas job(printer_);
            job.SetOutputFile(printer_.outputFileName());
            for (PreparedSource& source : prepared.sources) {
                printing = source.position;
                const SourceReportValues values = ValuesFromCalculation(services, source, groundReflection);
                if (source.position > 0 && !printer_.newPage())
                    throw Error(QStringLiteral("The printer cannot start a new page."));
                DrawPage(job, services, values);
                if (pagePrinted_)
                    pagePrinted_(values);
            }
            job.Finish();
        }
    } catch (...) {
        // A failed job leaves the source whose page was in hand current, in the source list as well.
        if (printing >= 0)
            services.Main.SelectSourceRow(printing);
        else if (selectedBefore >= 0)
            services.Main.SelectSourceRow(selectedBefore);
        throw;
    }
    // The first source current again, shown with the totals the pages moved.
    if (session.RowCount() > 0) {
        services.Main.SelectSourceRow(0);
        if (selectedBefore == 0) {
            services.Main.Recalculate();
            services.Main.RedrawGeometry();
        }
    }
    sourceList.setFocus(Qt::OtherFocusReason);
}

void SourceReportCommands::PrintCurrentSource(WindowServices& services, const ResultTexts* shown) {
    const ProjectSession& session = services.Session;
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    if (!services.Dialogs.print(&services.Main.Widget(), printer_, QStringLiteral("Print radiating source")))
        return;
    PrintSource(services, ValuesAsShown(services, shown));
}

} // namespace vorlanta::ui
