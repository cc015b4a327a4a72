#include "views/ui/SourceReportCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "app/AppState.h"
#include "app/ui/Form1.h"
#include "calc/SourceRules.h"
#include "patterns/PatternLoading.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/UserDialogs.h"
#include "project/ProjectCommands.h"
#include "project/ui/ProjectCommands.h"

namespace vorlanta::ui {

namespace {

QString LabelText(Form1& form, const char* name) {
    const QLabel* label = form.findChild<QLabel*>(ControlName(QString::fromLatin1(name), 0));
    return label ? label->text() : QString();
}

} // namespace

SourceReportCommands::SourceReportCommands() : printer_(QPrinter::HighResolution) {}

SourceReportCommands::~SourceReportCommands() = default;

SourceReportValues SourceReportCommands::ValuesFromBoxes(Form1& form) {
    const Form1Controls& c = form.Controls();
    const ProjectSession& session = form.Project().Session();
    const SourceRecord source = session.CurrentSource();
    SourceReportValues v;
    v.SystemName = source.SystemName;
    v.TypeSystem = source.TypeSystem;
    const std::pair<QString*, QLineEdit*> boxes[] = {
        {&v.Text1, c.Text1[0]},   {&v.Text2, c.Text2[0]},   {&v.Text3, c.Text3[0]},
        {&v.Text4, c.Text4[0]},   {&v.Text5, c.Text5[0]},   {&v.Text30, c.Text30[0]},
        {&v.Text6, c.Text6[0]},   {&v.Text7, c.Text7[0]},   {&v.Text8, c.Text8[0]},
        {&v.Text9, c.Text9[0]},   {&v.Text10, c.Text10[0]}, {&v.Text11, c.Text11[0]},
        {&v.Text12, c.Text12[0]}, {&v.Text47, c.Text47},    {&v.Text14, c.Text14[0]},
        {&v.Text15, c.Text15[0]}, {&v.Text16, c.Text16[0]}, {&v.Text22, c.Text22[0]},
        {&v.Text17, c.Text17[0]}, {&v.Text18, c.Text18[0]}, {&v.Text28, c.Text28[0]},
        {&v.Text31, c.Text31[0]}, {&v.Text32, c.Text32[0]}, {&v.Text33, c.Text33[0]},
        {&v.Text34, c.Text34[0]}, {&v.Text19, c.Text19[0]}, {&v.Text20, c.Text20[0]},
        {&v.Text35, c.Text35[0]}, {&v.Text37, c.Text37[0]}, {&v.Text36, c.Text36[0]},
        {&v.Text38, c.Text38[0]}, {&v.Text23, c.Text23[0]}, {&v.Text24, c.Text24[0]},
        {&v.Text25, c.Text25[0]}, {&v.Text26, c.Text26[0]}, {&v.Text29, c.Text29},
    };
    for (const auto& [text, box] : boxes)
        *text = box ? box->text() : QString();
    v.Label80 = LabelText(form, "Label80");
    v.Label29 = LabelText(form, "Label29");
    v.Label37 = LabelText(form, "Label37");
    v.Label38 = LabelText(form, "Label38");
    v.Label54 = LabelText(form, "Label54");
    return v;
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
    PrintSource(form, ValuesFromBoxes(form));
}

} // namespace vorlanta::ui
