#pragma once

#include "import/ui/MakerImportWindow.h"

namespace vorlanta::ui {

// "Import Andrew VRP file": an Andrew MSI file (9 header lines, tab-separated) becomes a pattern library
// file; in RFS mode ("Import RFS files", set by the RFS entry until the window closes) an RFS MSI file (11
// header lines, blank-separated, the gain taken as it stands).
class frmAndrew : public MakerImportWindow {
    Q_OBJECT
public:
    explicit frmAndrew(const WindowServices& services);

    // Switches the window to RFS mode (caption "Import RFS files").
    void SetRfsMode();
    bool RfsMode() const { return rfsMode_; }

protected:
    MsiVariant Variant() const override { return rfsMode_ ? MsiVariant::Rfs : MsiVariant::Andrew; }

private:
    bool rfsMode_ = false;
};

// The "New radiation pattern - Import Andrew file" entry: the window, opened or brought forward unchanged
// (an open window in RFS mode stays so).
frmAndrew& ShowAndrewWindow(const WindowServices& services);
// The "New radiation pattern - Import RFS file" entry: the same window, in RFS mode.
frmAndrew& ShowRfsWindow(const WindowServices& services);

} // namespace vorlanta::ui
