#include "views/ui/GeometryView.h"

#include "calc/ProjectPattern.h"
#include "patterns/PatternLoading.h"
#include "platform/Text.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"
#include "project/ProjectSession.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {

GeometryView::GeometryView(QWidget* parent)
    : CanvasWidget(parent), reports_(std::make_unique<SourceReportCommands>()) {}

GeometryView::~GeometryView() = default;

GeometryPatternFiles GeometryView::LibraryFiles(WindowServices& services) {
    AppState& state = services.State;
    const PatternPlaces places{state.Settings.WorkingDirectory, state.Project.ProjectPath};
    GeometryPatternFiles files;
    files.find = [&services, places](QString& fileName, int showMessage) {
        return FindPatternFile(fileName, showMessage, places, [&services](const QString& text) {
            services.Dialogs.message(&services.Main.Widget(), text,
                                     ProgramTitle(services.State.Calculation.NationalVariant),
                                     UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
        });
    };
    files.readForDisplay = [&state, places](const QString& fileName, PatternMemory& pattern) {
        return ReadPatternForDisplay(fileName, pattern, state.PatternTexts, places,
                                     ToWindows1252(state.Settings.PatternScrambleKey));
    };
    return files;
}

void GeometryView::Redraw(WindowServices& services) {
    Canvas& picture = canvas();
    ProjectSession& session = services.Session;
    if (!session.IsOpen() || !session.HasCurrent()) {
        picture.Cls();
        lastHadPattern_ = false;
        update();
        return;
    }
    const SourceRecord source = session.CurrentSource();
    const GeneralDataRecord general = session.General();
    AppState& state = services.State;
    GeometryInputs in;
    in.OdlX = source.OdlX;
    in.OdlY = source.OdlY;
    in.Azymut = source.Azymut;
    in.hant = source.hant;
    in.hodb = source.hodb;
    in.Downtilt = source.Downtilt;
    in.Pkt1X = general.Pkt1X;
    in.Pkt1Y = general.Pkt1Y;
    in.Pkt2X = general.Pkt2X;
    in.Pkt2Y = general.Pkt2Y;
    in.MaxSourceHeight = state.Project.MaxSourceHeight;
    in.PiValue = state.Calculation.PiValue;

    lastHadPattern_ = loadPattern(services, source);
    const PatternMemory& pattern = state.CurrentPattern;
    const GeometryPattern cuts{pattern.HrpChartAngles, pattern.HrpChartValues, pattern.VrpChartAngles,
                               pattern.VrpChartValues};
    last_ =
        DrawGeometryViews(picture, in, lastHadPattern_ ? &cuts : nullptr, &state.PatternWindow.VrpPlotValues);
    update();
}

bool GeometryView::loadPattern(WindowServices& services, const SourceRecord& source) {
    ProjectSession& session = services.Session;
    if (source.VRPfile.isEmpty())
        return false;
    PatternMemory& pattern = services.State.CurrentPattern;
    // A three-dimensional pattern that memory holds as this source's own (the selection loaded it) is cut
    // again from the table: reading its 65,341 rows from the project at every redraw takes about a second.
    if (!IsTwoCutPatternFile(source.VRPfile) && pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile)) {
        ChartCutsFrom3DTable(pattern);
        return true;
    }
    if (LoadProjectPattern(pattern, session.PatternHeaders(), session.PatternPoints(), source.VRPfile,
                           source.Kolejnosc))
        return true;
    const GeometryPatternFiles files = files_.find ? files_ : LibraryFiles(services);
    QString fileName = source.VRPfile;
    // The selection of the source has told of a file found nowhere; a redraw says nothing more.
    if (!files.find(fileName, 0))
        return false;
    if (IsTwoCutPatternFile(source.VRPfile))
        return files.readForDisplay && files.readForDisplay(fileName, pattern);
    // A three-dimensional file is drawn from the table in memory, and only when that table is this
    // source's own pattern: never another source's in its place.
    if (!pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile))
        return false;
    ChartCutsFrom3DTable(pattern);
    return true;
}

} // namespace vorlanta::ui
