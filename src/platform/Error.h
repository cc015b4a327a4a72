#pragma once

#include <QString>
#include <stdexcept>

namespace vorlanta {

// The one failure type of model code. Its text is the description the user sees after "Error - ".
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString& description() const { return description_; }

private:
    QString description_;
};

} // namespace vorlanta
