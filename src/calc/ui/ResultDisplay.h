#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "calc/PointCalculation.h"
#include "calc/ResultTexts.h"
#include "platform/Color.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vorlanta {

// The background colour of a compliance-distance box (Text19 or Text20) of the main window's copy `copy`
// (0 main tab, 1 selected-source tab) after a calculation: orange where the distance was raised to its
// floor, else the copy's own colour (the pale yellow of the read-only mirror on tab 1, grey on tab 0).
Rgb ComplianceBoxColor(int copy, bool raised);

namespace ui {

struct WindowServices;

// Shows text in a box so that it is never misread: the start of the text stays in view when it is longer
// than the box, and then the whole text is the box's tool tip.
void ShowBoxText(QLineEdit* box, const QString& text);
// Keeps the start of every text that code (a binding, a command) sets into box in view, as ShowBoxText.
void KeepStartInView(QLineEdit* box);

// The boxes, frames and notes of the main window that the recalculation fills, by their program names; copy
// k of an array stands on tab k (Text15 and Text16 have a copy on tab 2 as well).
struct ResultBoxes {
    template <std::size_t N> using Boxes = std::array<QLineEdit*, N>;

    QCheckBox* Check1 = nullptr; // reflection from the ground, tab 0
    Boxes<3> Text15{}, Text16{};
    Boxes<2> Text5{}, Text7{}, Text8{}, Text9{}, Text10{}, Text11{}, Text30{}, Text39{};
    Boxes<2> Text17{}, Text18{}, Text28{};
    Boxes<2> Text19{}, Text20{}, Text31{}, Text32{}, Text33{}, Text34{};
    Boxes<2> Text35{}, Text36{}, Text37{}, Text38{}, Text40{}, Text41{}, Text42{}, Text43{};
    Boxes<2> Text24{}, Text25{}, Text26{}, Text58{}, Text59{};
    QLineEdit* Text53 = nullptr; // tab 0: the pattern file
    std::array<QGroupBox*, 2> Frame4{}, Frame7{};
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame6 = nullptr;  // tab 0's result frames
    QGroupBox *Frame8 = nullptr, *Frame9 = nullptr, *Frame10 = nullptr; // tab 1's result frames
    QGroupBox *Frame12 = nullptr, *Frame13 = nullptr;                   // the reactive near-field notes
    std::array<QLabel*, 2> Label20{};
};

// What the recalculation tells the main window's source list, and asks of it.
class ResultDisplayProject {
public:
    virtual ~ResultDisplayProject() = default;
    // The fields of the current source (sourceFields) and of the current line point (pointFields) that a
    // recalculation stored: the grids and bound boxes show them again.
    virtual void ShowComputedFields(const QStringList& sourceFields, const QStringList& pointFields) = 0;
    // Whether the pattern of the source with order number `order` was available at its main-tab calculation.
    virtual void NotePatternAvailability(int order, bool available) = 0;
    // The names of the sources, in list order, whose pattern was unavailable at their last calculation.
    virtual QStringList SourcesWithoutPattern() const = 0;
};

// The recalculation of the main window's current source (ObliczStrefy): computes it at the observation
// point of the tab in view and shows the results in that tab's copy of the result boxes, with their
// units, the field-region, near-field and main-beam notes, the compliance indicators and the pattern
// boxes that the source's kind of pattern calls for.
//
// A source whose pattern file is named but not loaded shows "n/a" in every box that depends on the
// pattern (the tool tip names the file), and the all-sources boxes show the sum of the others in red
// with the tool tip "Without: <names>". Field values that the calculation suppresses in the reactive
// near field are shown as the near-field note, not as zeros.
class ResultDisplay {
public:
    // The boxes and the project view belong to the main window, whose labels (Label37_0, ...) are found by
    // their names under services.Main.Widget(); all of them outlive the display.
    ResultDisplay(WindowServices& services, const ResultBoxes& boxes, ResultDisplayProject& project);
    ~ResultDisplay();
    ResultDisplay(const ResultDisplay&) = delete;
    ResultDisplay& operator=(const ResultDisplay&) = delete;

    void ObliczStrefy();

    // The texts the main tab's copy of the boxes shows, from its last recalculation; nullptr before one.
    const ResultTexts* MainTabTexts() const;

private:
    struct Labels;
    void showResults(int tab, const SourceRecord& source, const PointFields& point, const PointOutcome& p,
                     const ResultTexts& texts);
    QLabel* label(const char* name, int copy) const;

    WindowServices& services_;
    ResultBoxes boxes_;
    ResultDisplayProject& project_;
    std::unique_ptr<PointCalculationContext> context_;
    std::optional<ResultTexts> mainTab_;
    // The unit and caption labels by name, found once: every recalculation shows a dozen of them.
    mutable QHash<QString, QPointer<QLabel>> labels_;
};

} // namespace ui
} // namespace vorlanta
