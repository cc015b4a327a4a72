#pragma once

#include <QPrinter>
#include <functional>

#include "views/SourceReport.h"

namespace vorlanta {
class PainterCanvas;
}

namespace vorlanta::ui {

class Form1;

// The print commands of the main window's menu "Print": "Project ..." (one page for every source, each
// computed afresh for the main tab) and "Radiating source ..." (the current source as the first tab shows
// it), printed on the printer as the print dialog left it. Each page is a printer document of its own,
// except when the printer writes into a file: there a project is one document of a page per source.
//
// Cancelling the print dialog ends a command without a word; any other failure (the printer, the
// calculation, a page) ends it as a vorlanta::Error for the handler to show, with the pages already
// ended printed.
class SourceReportCommands {
public:
    SourceReportCommands();
    ~SourceReportCommands();

    // "Project ...": every source in the order of the source list, each selected in turn (its pattern
    // loaded), computed at its own observation point for the main tab whatever tab is shown, and
    // printed; then the first source is current again and the source list has the focus.
    void PrintProject(Form1& form);
    // "Radiating source ...": one page of the first-tab boxes as they stand, without a recalculation.
    void PrintCurrentSource(Form1& form);

    // The printer the print dialog sets up (its choice and settings are kept between commands).
    QPrinter& Printer() { return printer_; }

    // Told of every page once it is drawn, with the values it printed.
    using PagePrinted = std::function<void(const SourceReportValues& page)>;
    void SetPagePrinted(PagePrinted observer) { pagePrinted_ = std::move(observer); }

    // The values of the current source as the main tab shows them: its record and the results of the
    // main tab's last recalculation, through the same texts as the project's pages.
    static SourceReportValues ValuesAsShown(Form1& form);
    // The values of the current source computed afresh for the main tab (its results stored into its
    // row as the main tab's recalculation stores them, and the totals moved).
    static SourceReportValues ValuesFromCalculation(Form1& form);

private:
    // PrintSource: one page on the printer, ended as a document.
    void PrintSource(Form1& form, const SourceReportValues& values);
    // One page of values on the page (of a document) in progress.
    static void DrawPage(PainterCanvas& page, Form1& form, const SourceReportValues& values);

    QPrinter printer_;
    PagePrinted pagePrinted_;
};

} // namespace vorlanta::ui
