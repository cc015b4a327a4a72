#pragma once

#include <QString>

namespace vorlanta {

// The pattern header texts of the program: PatternHeaderSaved keeps the header line (second line of the
// first record's text) of the pattern file last read for display; PatternHeaderText is the work text the
// header parsers take apart, which the loader leaves equal to PatternHeaderSaved.
struct PatternHeaderTexts {
    QString PatternHeaderText;
    QString PatternHeaderSaved;
};

} // namespace vorlanta
