#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "calc/PointCalculation.h"
#include "calc/ResultTexts.h"
#include "platform/Color.h"

class QLabel;
class QLineEdit;

namespace vorlanta {

// The background colour of a compliance-distance box (Text19 or Text20) of the main window's copy `copy`
// (0 main tab, 1 selected-source tab) after a calculation: orange where the distance was raised to its
// floor, else the copy's own colour (the pale yellow of the read-only mirror on tab 1, grey on tab 0).
Rgb ComplianceBoxColor(int copy, bool raised);

namespace ui {

class Form1;

// Shows text in a box so that it is never misread: the start of the text stays in view when it is longer
// than the box, and then the whole text is the box's tool tip.
void ShowBoxText(QLineEdit* box, const QString& text);
// Keeps the start of every text that code (a binding, a command) sets into box in view, as ShowBoxText.
void KeepStartInView(QLineEdit* box);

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
    explicit ResultDisplay(Form1& form);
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

    Form1& form_;
    std::unique_ptr<PointCalculationContext> context_;
    std::optional<ResultTexts> mainTab_;
};

} // namespace ui
} // namespace vorlanta
