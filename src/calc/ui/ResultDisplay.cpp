#include "calc/ui/ResultDisplay.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QTabWidget>

#include "calc/NumberEntry.h"
#include "calc/ResultFormats.h"
#include "calc/ResultTexts.h"
#include "calc/SourceRules.h"
#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "program/AppState.h"
#include "program/ui/WindowServices.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "project/RunPreparation.h"

namespace vorlanta {

Rgb ComplianceBoxColor(int copy, bool raised) {
    if (raised)
        return {255, 192, 128};
    return copy == 1 ? Rgb{255, 255, 192} : Rgb{224, 224, 224};
}

namespace ui {

namespace {

const QColor kGrey(224, 224, 224);
const QColor kYellow(255, 255, 192);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

QColor WindowBackground() {
    return QApplication::palette().color(QPalette::Base);
}

QColor ToColor(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

void SetBackground(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

void SetTextColour(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

QColor Background(const QLineEdit* box) {
    return box->palette().color(QPalette::Base);
}

bool Fits(const QLineEdit* box, const QString& text) {
    const QMargins margins = box->textMargins();
    // The frame and the box's own padding take a few pixels on each side.
    const int room = box->width() - margins.left() - margins.right() - 6;
    return QFontMetrics(box->font()).horizontalAdvance(text) <= room;
}

using SourceMember = float SourceRecord::*;
using PointMember = float PointFields::*;

// The fields a calculation may store into the source's row (besides the point fields of its own point).
const std::pair<const char*, SourceMember> kSourceResultFields[] = {
    {"hodb", &SourceRecord::hodb},     {"TluCalk", &SourceRecord::TluCalk},
    {"ERP_TV", &SourceRecord::ERP_TV}, {"ZyskMax", &SourceRecord::ZyskMax},
    {"ERP", &SourceRecord::ERP},
};
// The fields a calculation may store into its point.
const std::pair<const char*, PointMember> kPointResultFields[] = {
    {"Hfi", &PointFields::Hfi},
    {"Vteta", &PointFields::Vteta},
    {"FF", &PointFields::FF},
    {"alfa", &PointFields::alfa},
    {"Odleglosc", &PointFields::Odleglosc},
    {"FM_E", &PointFields::FM_E},
    {"FM_S", &PointFields::FM_S},
    {"E_7V", &PointFields::E_7V},
    {"S_01W", &PointFields::S_01W},
    {"ThermalPub", &PointFields::ThermalPub},
    {"ThermalOcc", &PointFields::ThermalOcc},
    {"KierObl", &PointFields::KierObl},
};

// The names of the source fields a calculation changed (the record before and after it).
QStringList ChangedSourceFields(const SourceRecord& before, const SourceRecord& after) {
    QStringList changed;
    for (const auto& [name, member] : kSourceResultFields)
        if (before.*member != after.*member)
            changed << QString::fromLatin1(name);
    if (before.MaxSizeAntenna != after.MaxSizeAntenna)
        changed << QStringLiteral("MaxSizeAntenna");
    return changed;
}

QStringList ChangedPointFields(const PointFields& before, const PointFields& after) {
    QStringList changed;
    for (const auto& [name, member] : kPointResultFields)
        if (before.*member != after.*member)
            changed << QString::fromLatin1(name);
    return changed;
}

} // namespace

void ShowBoxText(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
    box->setToolTip(Fits(box, text) ? QString() : text);
}

void KeepStartInView(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        if (box->hasFocus())
            return; // the user is in the box: the cursor stays where they put it
        box->setCursorPosition(0);
        box->setToolTip(Fits(box, text) ? QString() : text);
    });
}

ResultDisplay::ResultDisplay(WindowServices& services, const ResultBoxes& boxes,
                             ResultDisplayProject& project)
    : services_(services), boxes_(boxes), project_(project) {}

ResultDisplay::~ResultDisplay() = default;

QLabel* ResultDisplay::label(const char* name, int copy) const {
    const QString control = ControlName(QString::fromLatin1(name), copy);
    QPointer<QLabel>& found = labels_[control];
    if (!found)
        found = services_.Main.Widget().findChild<QLabel*>(control);
    return found;
}

void ResultDisplay::ObliczStrefy() {
    const int tab = services_.Main.ShownTab();
    if (tab < 0 || tab > 2)
        return;
    const ResultBoxes& c = boxes_;
    if (tab < 2) {
        for (QLineEdit* box : {c.Text17[tab], c.Text18[tab], c.Text28[tab]})
            SetBackground(box, kGrey);
    }
    ProjectSession& session = services_.Session;
    AppState& state = services_.State;
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    session.RepairEmptyPlacementFields();
    // Browsing patterns for display may have replaced the tables since the source was selected: its own
    // pattern comes back first, without a message (its selection has told the user of a missing file).
    // A source whose pattern cannot be had is named as a run names it, with the load's own verdict on a
    // file that states no readable gain.
    std::optional<UnavailablePattern> unavailable;
    {
        const SourceRecord current = session.CurrentSource();
        if (!current.VRPfile.isEmpty() &&
            !state.CurrentPattern.HoldsPatternOf(current.Kolejnosc, current.VRPfile)) {
            const QByteArray key = ToWindows1252(state.Settings.PatternScrambleKey);
            bool withoutGain = false;
            const PatternFileLoader quietFiles = [&](const QString& fileName, int,
                                                     const PatternPlaces& places, PatternMemory& pattern) {
                QString name = fileName; // the lookup may replace it by the path where it found the file
                if (!FindPatternFile(name, 0, places))
                    return false;
                const PatternFileLoad load =
                    TryLoadPatternFile(name, 0, pattern, state.PatternTexts, places, key);
                withoutGain = load == PatternFileLoad::WithoutGain;
                return load == PatternFileLoad::Loaded;
            };
            const RunPatternLookup lookup{
                quietFiles, PatternPlaces{state.Settings.WorkingDirectory, state.Project.ProjectPath}, key};
            if (!LoadRunSourcePattern(session, lookup, current, state.CurrentPattern))
                unavailable = UnavailablePattern{session.CurrentPosition(), current.SystemName,
                                                 current.VRPfile, withoutGain};
        }
    }
    // Tab 1 computes the line point selected in DBGrid2; without line points there is nothing to show.
    const bool linePoint = tab == 1;
    if (linePoint && (!session.LineResults() || session.LineResults()->RecordCount() == 0 ||
                      session.LineResults()->AbsolutePosition() < 0))
        return;
    if (tab == 0) {
        for (QLineEdit* box : {c.Text9[0], c.Text10[0], c.Text30[0]})
            SetBackground(box, WindowBackground());
    }

    if (!context_)
        context_ = std::make_unique<PointCalculationContext>(state.Calculation, state.Limits,
                                                             state.CurrentPattern, state.Totals);
    context_->sourcePosition = session.CurrentPosition();
    const SourceRecord before = session.CurrentSource();
    SourceRecord source = before;
    const PointRecord pointBefore = linePoint ? session.CurrentLinePoint() : PointRecord{};
    PointRecord point = pointBefore;
    const GeneralDataRecord general = session.General();
    const bool groundReflection = c.Check1->checkState() != Qt::Unchecked;
    const PointOutcome p = linePoint
                               ? ComputePointExposure(*context_, source, point, general,
                                                      CalculationTab::SelectedSource, groundReflection)
                               : ComputePointExposure(*context_, source, general,
                                                      static_cast<CalculationTab>(tab), groundReflection);
    // Writing only what changed keeps the working copy as it is when a recalculation finds nothing new;
    // the grids and bound boxes of what changed show it before the boxes get their display texts.
    const QStringList sourceFields = ChangedSourceFields(before, source);
    const QStringList pointFields =
        linePoint ? ChangedPointFields(pointBefore, point) : ChangedPointFields(before, source);
    if (linePoint) {
        if (!sourceFields.isEmpty())
            session.StoreComputedSourceFields(source, p);
        if (!pointFields.isEmpty())
            session.StoreLinePointFields(point, p);
        project_.ShowComputedFields(sourceFields, pointFields);
    } else {
        if (!sourceFields.isEmpty() || !pointFields.isEmpty())
            session.StoreComputedFields(source, p);
        project_.ShowComputedFields(sourceFields + pointFields, {});
    }
    if (tab == 0)
        project_.NotePatternAvailability(source.Kolejnosc, p.patternAvailable);

    ResultTexts texts =
        ResultTextsFor(source, linePoint ? static_cast<const PointFields&>(point) : source, p,
                       {state.Calculation.HideNearFieldResults, services_.Main.DecimalSeparator()});
    // A pattern file that is there but states no readable gain is named for what it is, not as missing.
    if (texts.patternUnavailable && unavailable && unavailable->withoutGain)
        texts.unavailableTip =
            QStringLiteral("Pattern file states no readable antenna gain: ") + source.VRPfile;
    ShowBoxText(c.Text15[tab], texts.Text15);
    ShowBoxText(c.Text16[tab], texts.Text16);
    if (tab == 2)
        return;
    if (tab == 0)
        mainTab_ = texts;
    if (linePoint)
        showResults(tab, source, point, p, texts);
    else
        showResults(tab, source, source, p, texts);
}

const ResultTexts* ResultDisplay::MainTabTexts() const {
    return mainTab_ ? &*mainTab_ : nullptr;
}

void ResultDisplay::showResults(int tab, const SourceRecord& source, const PointFields& point,
                                const PointOutcome& p, const ResultTexts& texts) {
    const ResultBoxes& c = boxes_;
    const PointResult& r = p.result;
    // Every box of the copy with its text, in the order they are filled.
    using Text = QString ResultTexts::*;
    const std::pair<QLineEdit*, Text> boxes[] = {
        {c.Text5[tab], &ResultTexts::Text5},   {c.Text7[tab], &ResultTexts::Text7},
        {c.Text8[tab], &ResultTexts::Text8},   {c.Text9[tab], &ResultTexts::Text9},
        {c.Text10[tab], &ResultTexts::Text10}, {c.Text11[tab], &ResultTexts::Text11},
        {c.Text17[tab], &ResultTexts::Text17}, {c.Text18[tab], &ResultTexts::Text18},
        {c.Text19[tab], &ResultTexts::Text19}, {c.Text20[tab], &ResultTexts::Text20},
        {c.Text24[tab], &ResultTexts::Text24}, {c.Text58[tab], &ResultTexts::Text24},
        {c.Text25[tab], &ResultTexts::Text25}, {c.Text26[tab], &ResultTexts::Text26},
        {c.Text59[tab], &ResultTexts::Text26}, {c.Text28[tab], &ResultTexts::Text28},
        {c.Text30[tab], &ResultTexts::Text30}, {c.Text31[tab], &ResultTexts::Text31},
        {c.Text32[tab], &ResultTexts::Text32}, {c.Text33[tab], &ResultTexts::Text33},
        {c.Text34[tab], &ResultTexts::Text34}, {c.Text35[tab], &ResultTexts::Text35},
        {c.Text36[tab], &ResultTexts::Text36}, {c.Text37[tab], &ResultTexts::Text37},
        {c.Text38[tab], &ResultTexts::Text38}, {c.Text39[tab], &ResultTexts::Text39},
        {c.Text40[tab], &ResultTexts::Text40}, {c.Text41[tab], &ResultTexts::Text41},
        {c.Text42[tab], &ResultTexts::Text42}, {c.Text43[tab], &ResultTexts::Text43},
    };
    for (const auto& [box, text] : boxes)
        ShowBoxText(box, texts.*text);
    const std::pair<const char*, const QString*> units[] = {
        {"Label80", &texts.Label80}, {"Label29", &texts.Label29}, {"Label37", &texts.Label37},
        {"Label38", &texts.Label38}, {"Label54", &texts.Label54}, {"Label28", &texts.Label28},
    };
    for (const auto& [name, caption] : units)
        if (QLabel* unit = label(name, tab))
            unit->setText(*caption);
    if (QLabel* square = label("Label56", tab))
        square->move(Twips(PowerDensitySquareLeft(texts.densityInMilliwatts)), square->y());
    // What needs the unavailable pattern names its file in the tool tip.
    if (texts.patternUnavailable) {
        const std::vector<Text>& dependent = PatternDependentTexts();
        for (const auto& [box, text] : boxes)
            if (std::find(dependent.begin(), dependent.end(), text) != dependent.end())
                box->setToolTip(texts.unavailableTip);
    }
    // The all-sources totals of the main tab lack the sources whose pattern is unavailable.
    const QStringList without = tab == 0 ? project_.SourcesWithoutPattern() : QStringList();
    for (QLineEdit* all : {c.Text36[tab], c.Text38[tab], c.Text41[tab], c.Text43[tab]}) {
        SetTextColour(all, without.isEmpty() ? kBlack : kRed);
        if (!without.isEmpty())
            all->setToolTip(QStringLiteral("Without: ") + without.join(QStringLiteral(", ")));
    }

    // The compliance-distance indicators of the calculation.
    if (p.indicators.copy == tab) {
        SetBackground(c.Text19[tab], ToColor(ComplianceBoxColor(tab, p.indicators.publicRaised)));
        SetBackground(c.Text20[tab], ToColor(ComplianceBoxColor(tab, p.indicators.occupationalRaised)));
        c.Label20[tab]->setVisible(p.indicators.noteShown);
    }

    // Main beam, as far as the shown decimals tell.
    QString hrpText = c.Text9[tab]->text();
    QString vrpText = c.Text10[tab]->text();
    c.Frame4[tab]->setVisible(InMainBeam(ParseNumber(hrpText), ParseNumber(vrpText)));

    // Field regions, from the antenna's size and frequency and the wavelength as shown.
    QString wavelengthText = c.Text24[tab]->text();
    const RegionDistances regions =
        RegionDistancesFor(source.MaxSizeAntenna.value_or(0.0f), source.Fnad, ParseNumber(wavelengthText));
    const FieldRegionNote note = RegionNoteFor(point.Odleglosc, regions);
    c.Frame7[tab]->setVisible(note != FieldRegionNote::None);
    if (note != FieldRegionNote::None)
        if (QLabel* caption = label("Label81", tab))
            caption->setText(RegionNoteText(note));

    // Pattern values fixed by a pattern file.
    const QString patternFile = c.Text53->text();
    if (tab == 0 && !patternFile.isEmpty() && !patternFile.toUpper().contains(QLatin1String("USER.VLP"))) {
        for (QLineEdit* box : {c.Text9[0], c.Text10[0], c.Text30[0]})
            SetBackground(box, kGrey);
    }

    // The reactive near field, from the distance as shown; values the calculation suppressed there are
    // never shown as if computed.
    QString distanceText = c.Text16[tab]->text();
    const bool hide = services_.State.Calculation.HideNearFieldResults;
    const bool suppressed = texts.fieldsSuppressed;
    QGroupBox* notePanel = tab == 0 ? c.Frame12 : c.Frame13;
    if (!InReactiveNearField(ParseNumber(distanceText), regions) && !suppressed) {
        const std::array<QGroupBox*, 3> panels =
            tab == 0 ? std::array<QGroupBox*, 3>{c.Frame2, c.Frame3, c.Frame6}
                     : std::array<QGroupBox*, 3>{c.Frame8, c.Frame9, c.Frame10};
        for (QGroupBox* panel : panels)
            panel->show();
        notePanel->hide();
        for (QLineEdit* box : {c.Text17[tab], c.Text18[tab], c.Text28[tab]})
            SetBackground(box, tab == 0 ? kGrey : kYellow);
    } else {
        notePanel->setVisible(hide);
        Place(notePanel, {7230, 320, 5055, 5700});
        if (QLabel* caption = label("Label98", tab))
            Place(caption, {150, 5700 / 2 - 500, 5055 - 300, 1000});
        notePanel->raise();
        for (QLineEdit* box : {c.Text17[tab], c.Text18[tab], c.Text28[tab]})
            SetBackground(box, kRed);
    }

    // A horizontal pattern of 0 towards the point: its values are written in their background colour.
    for (QLineEdit* box : {c.Text9[tab], c.Text11[tab], c.Text18[tab]})
        SetTextColour(box, r.HrpAttenuation > -100.0 ? kBlack : Background(box));

    // The kind of pattern: a three-dimensional one has no cut values to show.
    const bool cutsShown = source.VRPfile.isEmpty() || IsTwoCutPatternFile(source.VRPfile);
    for (QWidget* control : {static_cast<QWidget*>(c.Text9[tab]), static_cast<QWidget*>(c.Text10[tab])})
        control->setVisible(cutsShown);
    for (const char* name : {"Label9", "Label10", "Label30", "Label31", "Label65", "Label66"})
        if (QLabel* l = label(name, tab))
            l->setVisible(cutsShown);
}

} // namespace ui
} // namespace vorlanta
