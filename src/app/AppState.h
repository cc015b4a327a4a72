#pragma once

#include <QString>
#include <array>
#include <filesystem>
#include <vector>

#include "calc/CurrentPattern.h"
#include "calc/LimitTables.h"
#include "platform/Color.h"

namespace vorlanta {

// One colour of the source palette.
using PaletteColor = Rgb;

// The process-wide state of the program: settings read at start-up, the limits in force, the in-memory
// pattern, the all-sources totals and the registries that several windows share. Created once at
// start-up and handed on by reference; a test makes its own.
struct AppState {
    // --- Settings and start-up ---------------------------------------------------------------------
    std::filesystem::path WorkingDirectory; // holds Temp, Library, UserLimits.def, Vorlanta.ini
    int CsvSeparatorCode = 59;              // ";"
    QString NationalVariant = QStringLiteral("EN"); // "EN" or "PL"
    bool HideNearFieldResults = true;
    float PiValue = 0.0f; // float(4 * atan(1)), set at start-up
    // Database password of project and limits files; a setting, never logged or shown.
    QString DatabasePassword;
    std::array<PaletteColor, 41> SourcePalette{}; // entry 40 is black

    // --- Limits in force ------------------------------------------------------------------------------
    bool UseIcnirpLimits = true;
    std::vector<LimitRow> PublicLimitTable;
    std::vector<LimitRow> OccupationalLimitTable;
    int PublicLimitRows = 0;
    int OccupationalLimitRows = 0;

    // --- Calculation ----------------------------------------------------------------------------------
    PatternMemory CurrentPattern;
    // The four quotients of every source by its position in the source list (from 0), in percent:
    // [position][0] thermal public, [1] thermal occupational, [2] stimulation public, [3] stimulation
    // occupational. Written by main-tab calculations only; each all-sources total below is the sum of
    // its kind over the sources.
    std::vector<std::array<double, 4>> SourceQuotients = std::vector<std::array<double, 4>>(1);
    float TotalThermalPublic = 0.0f;           // %
    float TotalThermalOccupational = 0.0f;     // %
    float TotalStimulationPublic = 0.0f;       // %
    float TotalStimulationOccupational = 0.0f; // %
    // The thermal quotients of the source of the last main-tab calculation; 0 after any other one.
    float SourceThermalPublic = 0.0f;       // %
    float SourceThermalOccupational = 0.0f; // %

    // --- Project --------------------------------------------------------------------------------------
    QString ProjectPath; // "" until New or Open succeeds

    // --- Start-up -------------------------------------------------------------------------------------
    // dB levels of the rings of the polar pattern chart, index 1..9 (index 0 unused); set at start-up.
    std::array<int, 10> PatternRingLevelsDb{};
    int ChartMemoryCount = 0; // memorised distance-chart curves
    int LineTotalsRow = 0;    // row of LineTotals that a line run fills

    // Sets the defaults that do not depend on the command line or the settings file.
    AppState();
};

// The default database password, kept in this one place.
QString DefaultDatabasePassword();

} // namespace vorlanta
