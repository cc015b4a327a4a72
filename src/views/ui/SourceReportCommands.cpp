#include "views/ui/SourceReportCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/AppState.h"
#include "app/ui/Form1.h"
#include "calc/SourceRules.h"
#include "calc/ui/ResultDisplay.h"
#include "patterns/PatternLoading.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/UserDialogs.h"
#include "project/ProjectCommands.h"
#include "project/ui/ProjectPresenter.h"

namespace vorlanta::ui {

SourceReportCommands::SourceReportCommands() : printer_(QPrinter::HighResolution) {}

SourceReportCommands::~SourceReportCommands() = default;

SourceReportValues SourceReportCommands::ValuesAsShown(Form1& form) {
    const ProjectSession& session = form.Project().Session();
    // The main tab shows the texts of its last recalculation; before one its boxes are empty.
    const ResultTexts* shown = form.Results().MainTabTexts();
    return ReportValuesFor(session.CurrentSource(), session.General(), shown ? *shown : ResultTexts{},
                           form.Project().SourcesModel().decimalSeparator());
}

SourceReportValues SourceReportCommands::ValuesFromCalculation(Form1& form) {
    AppState& state = form.State();
    ProjectSession& session = form.Project().Session();
    // The selection loaded the source's pattern; a pattern browsed since is replaced by its own again
    // (silently: the selection has told of a missing file).
    ProjectParts parts = form.Project().Parts(/*quietLookup=*/true);
    LoadSourcePattern(session, parts, 0);
    PointCalculationContext context(state.Calculation, state.Limits, state.CurrentPattern, state.Totals,
                                    session.CurrentPosition());
    SourceRecord source = session.CurrentSource();
    RepairEmptyPlacementFields(source);
    const GeneralDataRecord general = session.General();
    const bool groundReflection = form.Controls().Check1[0]->checkState() != Qt::Unchecked;
    const PointOutcome outcome =
        ComputePointExposure(context, source, general, CalculationTab::Sources, groundReflection);
    session.StoreComputedFields(source, outcome);
    return ReportValuesFromCalculation(source, general, outcome, state.Calculation.HideNearFieldResults,
                                       form.Project().SourcesModel().decimalSeparator());
}

void SourceReportCommands::DrawPage(PainterCanvas& page, Form1& form, const SourceReportValues& values) {
    page.SetAntialiasing(true);
    DrawSourceReport(page, values, form.State().Calculation.NationalVariant, QDate::currentDate());
}

void SourceReportCommands::PrintSource(Form1& form, const SourceReportValues& values) {
    PainterCanvas page(printer_);
    page.SetOutputFile(printer_.outputFileName());
    DrawPage(page, form, values);
    page.Finish();
    if (pagePrinted_)
        pagePrinted_(values);
}

void SourceReportCommands::PrintProject(Form1& form) {
    ProjectSession& session = form.Project().Session();
    if (!session.IsOpen())
        return;
    if (!form.Dialogs().print(&form, printer_, QStringLiteral("Print project")))
        return;
    RecordsetTableModel& sources = form.Project().SourcesModel();
    const int count = session.RowCount();
    // A printer that writes into a file starts the file afresh with every document, so there the whole
    // job is one document with a page for each source; a real printer takes a document per source.
    if (printer_.outputFileName().isEmpty()) {
        for (int position = 0; position < count; ++position) {
            sources.setCurrentRow(position);
            PrintSource(form, ValuesFromCalculation(form));
        }
    } else {
        PainterCanvas job(printer_);
        job.SetOutputFile(printer_.outputFileName());
        for (int position = 0; position < count; ++position) {
            sources.setCurrentRow(position);
            const SourceReportValues values = ValuesFromCalculation(form);
            if (position > 0 && !printer_.newPage())
                throw Error(QStringLiteral("The printer cannot start a new page."));
            DrawPage(job, form, values);
            if (pagePrinted_)
                pagePrinted_(values);
        }
        job.Finish();
    }
    sources.setCurrentRow(0);
    form.Controls().DBGrid1->setFocus(Qt::OtherFocusReason);
}

void SourceReportCommands::PrintCurrentSource(Form1& form) {
    const ProjectSession& session = form.Project().Session();
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    if (!form.Dialogs().print(&form, printer_, QStringLiteral("Print radiating source")))
        return;
    PrintSource(form, ValuesAsShown(form));
}

} // namespace vorlanta::ui
