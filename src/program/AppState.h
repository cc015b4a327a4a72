#pragma once

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "charts/ChartMemory.h"
#include "grid/MapPage.h"
#include "grid/ScaleColors.h"
#include "line/LineTotals.h"
#include "patterns/PatternChartLevels.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternWindowState.h"
#include "platform/RunGuard.h"
#include "program/ProgramSettings.h"
#include "project/ProjectState.h"
#include "totalexp/TotalExposureState.h"

namespace vorlanta {

// The process-wide state of the program, gathered from the parts that the subsystems own. Created once
// at start-up and handed on by reference; a model function takes only the part it reads or writes, and
// a test makes its own state.
struct AppState {
    ProgramSettings Settings;
    CalculationSettings Calculation;
    LimitsInForce Limits;
    PatternMemory CurrentPattern; // the pattern loaded last, shared by the whole program
    ExposureTotals Totals;
    ProjectState Project;
    LineTotals Line;
    ChartMemory Charts;
    PatternChartLevels PatternChart;
    PatternHeaderTexts PatternTexts;                // PatternHeaderText, PatternHeaderSaved
    PatternWindowState PatternWindow;               // PatternInfoTexts, VrpPlotValues
    ScaleColorTable ScaleColors;                    // the colours of the grid's scale in force
    MapSettings Map = MapSettingsFromEnvironment(); // the online map's addresses and key
    TotalExposureState TotalExposure;               // the last run and the curve memory
    RunGuard Runs;                                  // the run under way, which the other commands wait for
};

} // namespace vorlanta
