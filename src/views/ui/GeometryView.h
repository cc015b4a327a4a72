#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/ui/CanvasWidget.h"
#include "views/GeometryViews.h"

namespace vorlanta {

class PatternMemory;
struct SourceRecord;

namespace ui {

class SourceReportCommands;
struct WindowServices;

// How the views reach a source's pattern file when the project holds no embedded copy of it.
struct GeometryPatternFiles {
    // Looks the file up; may replace the name by the path found; with showMessage 1 a name found nowhere
    // is told to the user. False: not found.
    std::function<bool(QString& fileName, int showMessage)> find;
    // Reads a pattern library file's chart copies into the pattern. False: not read.
    std::function<bool(const QString& fileName, PatternMemory& pattern)> readForDisplay;
};

// The main window's picture of the geometry views (Picture1, 9700 x 8895 twips on the third tab): the top
// view and the side view of the current source with its patterns, kept until the next drawing. It also
// holds the printer of the print commands and the commands themselves (Reports()).
class GeometryView : public CanvasWidget {
    Q_OBJECT
public:
    explicit GeometryView(QWidget* parent = nullptr);
    ~GeometryView() override;

    // Draws both views of the open project's current source (the drawing of RysujGeom, after its field
    // repairs): the source's position, azimuth, heights and downtilt, the project's calculation line, the
    // window's MaxSourceHeight, and the source's pattern when it has one that can be loaded. With no
    // project or no current source the picture is left empty.
    void Redraw(WindowServices& services);
    // What the last drawing worked out (TopViewRange, TopViewScale, LineViewRotation, ...).
    const GeometryViewsResult& LastDrawing() const { return last_; }
    // Whether the last drawing showed the source's pattern.
    bool LastDrawingHadPattern() const { return lastHadPattern_; }

    // Replaces the lookup in the Library and project folders (FindPatternFile, ReadPatternForDisplay).
    void SetPatternFiles(GeometryPatternFiles files) { files_ = std::move(files); }
    // The lookup in the Library and project folders, with the not-found message shown on the window.
    static GeometryPatternFiles LibraryFiles(WindowServices& services);

    SourceReportCommands& Reports() { return *reports_; }

private:
    bool loadPattern(WindowServices& services, const SourceRecord& source);

    GeometryViewsResult last_;
    bool lastHadPattern_ = false;
    GeometryPatternFiles files_; // empty: LibraryFiles
    std::unique_ptr<SourceReportCommands> reports_;
};

} // namespace ui
} // namespace vorlanta
