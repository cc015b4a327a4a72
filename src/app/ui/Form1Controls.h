#pragma once

#include <array>
#include <cstddef>

#include "views/ui/GeometryView.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace vorlanta::ui {

// The controls of the main window that code reaches, filled once when the window is built; every one
// carries its program name as objectName. A control array is an array indexed by copy: copy k stands on
// tab k of SSTab1 ("Text1_0" on tab 0, "Text1_1", the read-only mirror, on tab 1, "Text12_2" on tab 2).
// Units are those the boxes show.
struct Form1Controls {
    template <std::size_t N> using Boxes = std::array<QLineEdit*, N>;

    QTabWidget* SSTab1 = nullptr;
    QTableView* DBGrid1 = nullptr;        // tab 0: the source list
    QTableView* DBGrid2 = nullptr;        // tab 1: the line results of the current source
    QTableView* DBGrid3 = nullptr;        // tab 2: the source names
    GeometryView* Picture1 = nullptr;     // tab 2: the top and side views
    QProgressBar* ProgressBar1 = nullptr; // tab 2: the line run
    QProgressBar* ProgressBar2 = nullptr; // tab 0: the total-exposure run
    QProgressBar* ProgressBar3 = nullptr; // the status bar: a long project command (Open, Save, ...)

    // --- The current source, copies 0 and 1 --------------------------------------------------------
    std::array<QComboBox*, 2> Combo1{}; // type of service
    std::array<QCheckBox*, 2> Check1{}; // reflection from the ground
    // Power budget and pattern values (Frame5).
    Boxes<2> Text1{};  // transmitter power [W]
    Boxes<2> Text2{};  // feeder attenuation [dB/100m]
    Boxes<2> Text3{};  // feeder length [m]
    Boxes<2> Text4{};  // additional attenuation [dB]
    Boxes<2> Text5{};  // total attenuation [dB]
    Boxes<2> Text30{}; // gain referred to the isotropic antenna [dBi]
    Boxes<2> Text6{};  // gain referred to the half-wave dipole [dBd]
    Boxes<2> Text39{}; // ERP [W]
    Boxes<2> Text7{};  // EIRP [W]
    Boxes<2> Text8{};  // EIRP after the type-of-service correction [W]
    Boxes<2> Text9{};  // HRP (phi) [dB]
    Boxes<2> Text10{}; // VRP (theta) [V/V]
    Boxes<2> Text11{}; // F (theta, phi) [V/V]
    // Placement and the observation point (Frame5; copy 2 on tab 2).
    Boxes<3> Text12{}; // antenna height [m]
    Boxes<3> Text13{}; // mechanical downtilt [deg]
    Boxes<3> Text14{}; // horizontal distance from the start to the point [m]
    Boxes<3> Text15{}; // elevation angle from the antenna to the point [deg]
    Boxes<3> Text16{}; // distance from the antenna to the point [m]
    Boxes<3> Text51{}; // azimuth from the antenna to the point [deg]
    // Fields at the point (Frame3 on tab 0, Frame9 on tab 1).
    Boxes<2> Text17{}; // electric field strength [V/m]
    Boxes<2> Text18{}; // power density [mW/m2]
    Boxes<2> Text28{}; // accompanying magnetic field strength [mA/m]
    // Reference levels and compliance distances (Frame2 on tab 0, Frame8 on tab 1): public, occupational.
    Boxes<2> Text31{}; // electric field limit, public [V/m]
    Boxes<2> Text33{}; // electric field limit, occupational [V/m]
    Boxes<2> Text32{}; // power density limit, public [W/m2]
    Boxes<2> Text34{}; // power density limit, occupational [W/m2]
    Boxes<2> Text19{}; // compliance distance, public [m]
    Boxes<2> Text20{}; // compliance distance, occupational [m]
    // Exposure quotients [%] (Frame6 on tab 0, Frame10 on tab 1): this source, all sources.
    Boxes<2> Text35{}; // thermal, public, this source
    Boxes<2> Text36{}; // thermal, public, all sources
    Boxes<2> Text37{}; // thermal, occupational, this source
    Boxes<2> Text38{}; // thermal, occupational, all sources
    Boxes<2> Text40{}; // stimulation, public, this source
    Boxes<2> Text41{}; // stimulation, public, all sources
    Boxes<2> Text42{}; // stimulation, occupational, this source
    Boxes<2> Text43{}; // stimulation, occupational, all sources
    // Frequency, antenna size and the field regions (Frame1 on tab 0, Frame11 on tab 1).
    Boxes<2> Text22{}; // frequency [MHz]
    Boxes<2> Text23{}; // maximum size of the antenna [m]
    Boxes<2> Text24{}; // reactive near field, to [m]
    Boxes<2> Text58{}; // radiating near field, from [m]
    Boxes<2> Text26{}; // radiating near field, to [m]
    Boxes<2> Text59{}; // far field, from [m]
    Boxes<2> Text25{}; // validity range, from [m]

    // --- Single boxes ----------------------------------------------------------------------------------
    QLineEdit* Text61 = nullptr; // tab 0: the limits file
    QLineEdit* Text29 = nullptr; // tab 0: additional comments (Description)
    QLineEdit* Text53 = nullptr; // tab 0: the pattern file
    QLineEdit* Text48 = nullptr; // tab 2: source point X [m]
    QLineEdit* Text49 = nullptr; // tab 2: source point Y [m]
    QLineEdit* Text50 = nullptr; // tab 2: source azimuth [deg]
    QLineEdit* Text47 = nullptr; // tab 2: observation point height [m]
    QLineEdit* Text21 = nullptr; // tab 2: calculation line, start point X [m]
    QLineEdit* Text54 = nullptr; // tab 2: calculation line, start point Y [m]
    QLineEdit* Text55 = nullptr; // tab 2: calculation line, next point X [m]
    QLineEdit* Text56 = nullptr; // tab 2: calculation line, next point Y [m]
    QLineEdit* Text44 = nullptr; // tab 2: horizontal distance from [m]
    QLineEdit* Text45 = nullptr; // tab 2: horizontal distance to [m]
    QLineEdit* Text46 = nullptr; // tab 2: horizontal distance step [m]

    // --- Frames and notes ------------------------------------------------------------------------------
    std::array<QGroupBox*, 2> Frame5{}; // the source frame
    std::array<QGroupBox*, 2> Frame4{}; // note: levels calculated in the main beam
    std::array<QGroupBox*, 2> Frame7{}; // note: point in the radiating near field
    QGroupBox* Frame1 = nullptr;        // tab 0: frequency and field regions
    QGroupBox* Frame2 = nullptr;        // tab 0: exposure limits
    QGroupBox* Frame3 = nullptr;        // tab 0: fields
    QGroupBox* Frame6 = nullptr;        // tab 0: simultaneous exposure
    QGroupBox* Frame8 = nullptr;        // tab 1: exposure limits
    QGroupBox* Frame9 = nullptr;        // tab 1: fields
    QGroupBox* Frame10 = nullptr;       // tab 1: simultaneous exposure
    QGroupBox* Frame11 = nullptr;       // tab 1: frequency and field regions
    QGroupBox* Frame12 = nullptr;       // tab 0: note: point in the reactive near field
    QGroupBox* Frame13 = nullptr;       // tab 1: note: point in the reactive near field
    QGroupBox* Frame14 = nullptr;       // tab 2: orientation and the calculation line
    std::array<QLabel*, 2> Label20{};   // "Compliance distance(s) may be overestimated"
    QLabel* Label126 = nullptr;         // tab 2: "Execution of calculation is required"

    // --- Buttons -----------------------------------------------------------------------------------------
    QPushButton* Command1 = nullptr;  // tab 0: "Set VL3 file"
    QPushButton* Command14 = nullptr; // tab 0: "Show / Set VLP File"
    QPushButton* Command2 = nullptr;  // tab 1: "Show all charts"
    QPushButton* Command13 = nullptr; // tab 1: "Chart"
    QPushButton* Command15 = nullptr; // tab 1: "Export"
    QPushButton* Command12 = nullptr; // tab 2: "Line calculations"
    QPushButton* Command3 = nullptr;  // tab 2: "Grid calculations"

    // --- Menus, in the order of the menu bar ------------------------------------------------------------
    QMenu* eFile = nullptr; // "Project"
    QAction* eNew = nullptr;
    QAction* eOpen = nullptr;
    QAction* eSave = nullptr;
    QAction* eCopy = nullptr;
    QAction* mnuImportVRP = nullptr;
    QAction* mnuKathrein = nullptr;
    QAction* mnuAndrew = nullptr;
    QAction* mnuRFS = nullptr;
    QMenu* eOperating = nullptr; // "Radiating source"
    QAction* eAddSystem = nullptr;
    QAction* eDeleteSystem = nullptr;
    QAction* eCopySource = nullptr;
    QMenu* ePrintSystem = nullptr; // "Print"
    QAction* ePrint1 = nullptr;
    QAction* eprint2 = nullptr;
    QMenu* mnuChart = nullptr; // "Reference Limits"
    QAction* exposure_limits = nullptr;
    QAction* UserDefinedLimits = nullptr;
    QMenu* Sim_exp = nullptr; // "Total exposure"
    QAction* nmuSimExpPub = nullptr;
    QAction* nmuSimExpOcc = nullptr;
    QAction* nmuSimExpGrid = nullptr;
    QMenu* mnuCalc = nullptr; // "Calculations"
    QAction* mnuCalcLine = nullptr;
    QAction* mnuCalcGrid = nullptr;
    QMenu* mnuTools = nullptr; // "Tools"
    QAction* mnuOptions = nullptr;
    QAction* eAbout = nullptr; // "About", a command of the menu bar itself
};

// Builds the main window's controls into window (its central widget with the pictures and SSTab1, and its
// menu bar) and returns them; the window takes its size from them. Form1Layout.cpp.
Form1Controls BuildForm1Controls(QMainWindow& window);
// The menus, into the window's menu bar. Form1Menus.cpp.
void BuildForm1Menus(QMainWindow& window, Form1Controls& controls);

} // namespace vorlanta::ui
