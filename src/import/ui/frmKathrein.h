#pragma once

#include "import/ui/MakerImportWindow.h"

namespace vorlanta::ui {

// "Import Kathrein VRP file": an azimuth and elevation CSV pair ("CSV file", the option at opening) or a
// Kathrein MSI file becomes a pattern library file.
class frmKathrein : public MakerImportWindow {
    Q_OBJECT
public:
    explicit frmKathrein(const WindowServices& services);

    void Option1_Click(); // "CSV file"
    void Option2_Click(); // "MSI file"

protected:
    MsiVariant Variant() const override { return MsiVariant::Kathrein; }
};

// The "New radiation pattern - Import Kathrein file" entry: the window, opened or brought forward.
frmKathrein& ShowKathreinWindow(const WindowServices& services);

} // namespace vorlanta::ui
