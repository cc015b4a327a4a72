#include "views/ui/GeometryView.h"

#include "app/AppState.h"
#include "app/ui/Form1.h"
#include "calc/ProjectPattern.h"
#include "project/ui/ProjectCommands.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {

GeometryView::GeometryView(QWidget* parent)
    : CanvasWidget(parent), reports_(std::make_unique<SourceReportCommands>()) {}

GeometryView::~GeometryView() = default;

void GeometryView::Redraw(Form1& form) {
    Canvas& picture = canvas();
    ProjectSession& session = form.Project().Session();
    if (!session.IsOpen() || !session.HasCurrent()) {
        picture.Cls();
        lastSourceKey_.clear();
        lastHadPattern_ = false;
        update();
        return;
    }
    const SourceRecord source = session.CurrentSource();
    const GeneralDataRecord general = session.General();
    AppState& state = form.State();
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
    in.MaxSourceHeight = form.MaxSourceHeight;
    in.PiValue = state.Calculation.PiValue;

    lastHadPattern_ = loadPattern(form, source);
    const PatternMemory& pattern = state.CurrentPattern;
    const GeometryPattern cuts{pattern.HrpChartAngles, pattern.HrpChartValues, pattern.VrpChartAngles,
                               pattern.VrpChartValues};
    last_ = DrawGeometryViews(picture, in, lastHadPattern_ ? &cuts : nullptr);
    update();
}

bool GeometryView::loadPattern(Form1& form, const SourceRecord& source) {
    ProjectSession& session = form.Project().Session();
    const QString key = form.State().Project.ProjectPath + QLatin1Char('|') +
                        QString::number(source.Kolejnosc) + QLatin1Char('|') + source.VRPfile;
    const bool becameCurrent = key != lastSourceKey_;
    lastSourceKey_ = key;
    if (source.VRPfile.isEmpty())
        return false;
    PatternMemory& pattern = form.State().CurrentPattern;
    if (LoadProjectPattern(pattern, session.PatternHeaders(), session.PatternPoints(), source.VRPfile,
                           source.Kolejnosc))
        return true;
    QString fileName = source.VRPfile;
    if (!files_.find || !files_.find(fileName, becameCurrent ? 1 : 0))
        return false;
    if (IsTwoCutPatternFile(source.VRPfile))
        return files_.readForDisplay && files_.readForDisplay(fileName, pattern);
    // A three-dimensional file is drawn from the table in memory, and only when that table is this
    // source's own pattern: never another source's in its place.
    if (!pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile))
        return false;
    ChartCutsFrom3DTable(pattern);
    return true;
}

} // namespace vorlanta::ui
