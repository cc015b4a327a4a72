#pragma once

class QLabel;
class QLineEdit;

namespace vorlanta::ui {

class Form1;
class SourceFields;

// The two pairs of boxes that show one stored quantity in two units: the ERP (Text39) and the EIRP
// (Text7) over the source's ERP field, which holds the EIRP in W; the gain in dBi (Text30) and in dBd
// (Text6) over ZyskMax, in dBd. Each converts into the other while the user types.
//
// A power is read back in the unit its label shows: a box that shows mW is read as mW.
class PowerGainFields {
public:
    PowerGainFields(Form1& form, const SourceFields& fields);

private:
    int erpKey(int copy, int key) const;
    int eirpKey(int copy, int key) const;
    void eirpLeft(int copy) const;
    void dbiLeft(int copy) const;
    void dbdLeft(int copy) const;
    bool showsMilliwatts(const char* unitLabel, int copy) const;
    void showPower(QLineEdit* box, const char* unitLabel, int copy, double watts) const;
    void bindPowerBox(QLineEdit* box, const char* unitLabel) const;

    Form1& form_;
    const SourceFields& fields_;
};

} // namespace vorlanta::ui
