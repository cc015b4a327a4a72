#pragma once

// Source files of the pattern imports, written by the tests: CSV and MSI texts with values that tell
// every angle apart, in any of the three line-end forms.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace vorlanta::test {

enum class LineEnds { CrLf, Lf, Cr };

inline QByteArray LineEnd(LineEnds ends) {
    switch (ends) {
    case LineEnds::Lf:
        return "\n";
    case LineEnds::Cr:
        return "\r";
    case LineEnds::CrLf:
        break;
    }
    return "\r\n";
}

// Joins lines, each followed by its line end.
inline QByteArray JoinLines(const QList<QByteArray>& lines, LineEnds ends = LineEnds::CrLf) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + LineEnd(ends);
    return text;
}

inline QByteArray Number(double value) {
    return QByteArray::number(value, 'g', 9);
}

// Angle;HRP;VRP with a header line and 361 lines.
inline QList<QByteArray> HrpVrpCsvLines(const std::function<double(int)>& hrp,
                                        const std::function<double(int)>& vrp, char separator = ';') {
    QList<QByteArray> lines{QByteArray("Angle") + separator + "HRP" + separator + "VRP"};
    for (int i = 0; i <= 360; ++i)
        lines << QByteArray::number(i) + separator + Number(hrp(i)) + separator + Number(vrp(i));
    return lines;
}

// A title, the column line with "THETA", then 65,341 lines of THETA, PHI, F (PHI outer).
inline QList<QByteArray> ThreeDCsvLines(const std::function<double(int phi, int theta)>& f,
                                        char separator = ';') {
    QList<QByteArray> lines{"F(theta, phi) of a panel",
                            QByteArray("THETA") + separator + "PHI" + separator + "F"};
    lines.reserve(65343);
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            lines << QByteArray::number(theta) + separator + QByteArray::number(phi) + separator +
                         Number(f(phi, theta));
    return lines;
}

// A maker CSV file: 3 header lines (the third with the frequency), 360 lines angle,value,dB.
inline QList<QByteArray> MakerCsvLines(const std::function<double(int)>& value, char separator = ',') {
    QList<QByteArray> lines{"Antenna AB12", "Gain,Tilt,Unit", "Frequency 925 MHz"};
    for (int k = 0; k < 360; ++k)
        lines << QByteArray::number(k) + separator + Number(value(k)) + separator + "0";
    return lines;
}

// An MSI file with headerLines header lines (NAME, FREQUENCY, GAIN first), sections in dB.
inline QList<QByteArray> MsiLines(int headerLines, char separator,
                                  const std::function<double(int)>& horizontalDb,
                                  const std::function<double(int)>& verticalDb) {
    QList<QByteArray> lines{"NAME K742215", "FREQUENCY 925", "GAIN 15.85 dBd"};
    while (lines.size() < headerLines)
        lines << "COMMENT line " + QByteArray::number(lines.size() + 1);
    lines.resize(headerLines);
    for (int k = 0; k < 360; ++k)
        lines << QByteArray::number(k) + separator + Number(horizontalDb(k));
    lines << "VERTICAL 360";
    for (int k = 0; k < 360; ++k)
        lines << QByteArray::number(k) + separator + Number(verticalDb(k));
    return lines;
}

} // namespace vorlanta::test
