#pragma once

#include <QPrinter>
#include <functional>

#include "views/SourceReport.h"

class QWidget;

namespace vorlanta {
class PainterCanvas;
struct PreparedSource;
struct ResultTexts;
} // namespace vorlanta

namespace vorlanta::ui {

struct WindowServices;

// The print commands of the main window's menu "Print": "Project ..." (one page for every source, each
// computed afresh for the main tab from the sources as every run prepares them) and "Radiating source ..."
// (the current source as the first tab shows it), printed on the printer as the print dialog left it. Each
// page is a printer document of its own, except when the printer writes into a file: there a project is one
// document of a page per source.
//
// Cancelling the print dialog ends a command without a word; any other failure (the printer, the
// calculation, a page) ends it as a vorlanta::Error for the handler to show, with the pages already
// ended printed.
class SourceReportCommands {
public:
    SourceReportCommands();
    ~SourceReportCommands();

    // "Project ...": every source in the order of the source list, repaired and with its own pattern as
    // every run prepares them (each source whose pattern is missing named in a message, its page printed
    // with "n/a"), computed at its own observation point for the main tab whatever tab is shown
    // (the results stored into its row, the totals moved) and printed; then the first source is current
    // again and sourceList (the main window's source list) has the focus. groundReflection: the main
    // window's ground-reflection box is ticked.
    void PrintProject(WindowServices& services, bool groundReflection, QWidget& sourceList);
    // "Radiating source ...": one page of the first-tab boxes as they stand, without a recalculation;
    // shown: the texts of the main tab's last recalculation (nullptr before one).
    void PrintCurrentSource(WindowServices& services, const ResultTexts* shown);

    // The printer the print dialog sets up (its choice and settings are kept between commands).
    QPrinter& Printer() { return printer_; }

    // Told of every page once it is drawn, with the values it printed.
    using PagePrinted = std::function<void(const SourceReportValues& page)>;
    void SetPagePrinted(PagePrinted observer) { pagePrinted_ = std::move(observer); }

    // The values of the current source as the main tab shows them: its record and `shown`, the results
    // of the main tab's last recalculation (empty before one), through the same texts as the project's
    // pages.
    static SourceReportValues ValuesAsShown(const WindowServices& services, const ResultTexts* shown);
    // The values of a prepared source computed afresh for the main tab (its results stored into its
    // row as the main tab's recalculation stores them, and the totals moved).
    static SourceReportValues ValuesFromCalculation(WindowServices& services, PreparedSource& source,
                                                    bool groundReflection);

private:
    // PrintSource: one page on the printer, ended as a document.
    void PrintSource(const WindowServices& services, const SourceReportValues& values);
    // One page of values on the page (of a document) in progress.
    static void DrawPage(PainterCanvas& page, const WindowServices& services,
                         const SourceReportValues& values);

    QPrinter printer_;
    PagePrinted pagePrinted_;
};

} // namespace vorlanta::ui
