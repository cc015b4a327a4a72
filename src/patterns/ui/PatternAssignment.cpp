#include "patterns/ui/PatternAssignment.h"

#include <QApplication>
#include <QWidget>

#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "patterns/ui/Form3.h"
#include "platform/Error.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"
#include "project/ProjectSession.h"

namespace vorlanta::ui {

namespace {

// The source takes its gain from the file's header unless the file is a user pattern ("USER.VLP"), whose
// gain is the user's: a header without a number there would compute it with 0 dBi. A file that cannot be
// read at all goes on to the load, which reports it.
void RefuseFileWithoutGain(const QString& path, const PatternPlaces& places, const QByteArray& key) {
    if (!GainComesFromHeader(path))
        return;
    std::optional<PatternHeaderScan> header;
    try {
        header = ReadPatternFileHeader(path, places, key);
    } catch (const Error&) {
        return;
    }
    if (header && !header->gainIsNumber)
        throw Error(QStringLiteral(
                        "The pattern file %1 states no readable antenna gain, so it is not assigned to the "
                        "source. Import the pattern again with its gain in dBi.")
                        .arg(path));
}

// A pattern window left open shows the pattern the source holds now.
void RenewPatternWindow(const WindowServices& services) {
    if (services.Windows.find<Form3>(QStringLiteral("Form3")))
        OpenPatternWindow(services);
}

} // namespace

void AssignPatternFile(const WindowServices& services, const QString& path, PatternAssignment how,
                       QWidget* window) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen() || session.IsEof())
        throw Error(QStringLiteral("No source is selected."));
    AppState& state = services.State;
    const PatternPlaces places{state.Settings.WorkingDirectory, state.Project.ProjectPath};
    const QByteArray key = state.Settings.PatternScrambleKey.toLatin1();
    RefuseFileWithoutGain(path, places, key);

    // The source names the file (Text53 follows the field); the session counts it as a change.
    services.Main.WriteSelectedSourceField(QStringLiteral("VRPfile"), db::Value(path));
    session.MarkChanged();
    if (window)
        window->close();

    const int order = session.Field(QStringLiteral("Kolejnosc")).toInt();
    const QString title = ProgramTitle(state.Calculation.NationalVariant);
    QString name = path;
    const bool found = FindPatternFile(name, 1, places, [&](const QString& text) {
        services.Dialogs.message(&services.Main.Widget(), text, title);
    });

    std::exception_ptr failure;
    if (found) {
        try {
            WaitCursor wait;
            if (LoadPatternFile(name, order, state.CurrentPattern, state.PatternTexts, places, key,
                                &session.Database()))
                state.CurrentPattern.SetSource(order, path);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (found || how == PatternAssignment::SetVl3File)
        session.RequeryPatterns();
    if (found && !failure && how == PatternAssignment::Select)
        services.Main.RedrawGeometry();
    services.Main.Recalculate();
    if (failure)
        std::rethrow_exception(failure);
}

void SetVl3File(const WindowServices& services) {
    if (!services.Session.IsOpen())
        return;
    const std::optional<QString> chosen = services.Dialogs.openFile(
        &services.Main.Widget(), QStringLiteral("Open file"),
        QString::fromStdString((services.State.Settings.WorkingDirectory / "Library").string()),
        QStringLiteral("F(THETA,PHI) file - VL3|*.vl3"));
    if (!chosen || chosen->isEmpty())
        return;
    AssignPatternFile(services, *chosen, PatternAssignment::SetVl3File);
    RenewPatternWindow(services);
}

} // namespace vorlanta::ui
