#pragma once

#include <QString>
#include <exception>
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

// The description the user sees for any failure: an Error's own, another exception's text, else
// "Unexpected failure.".
inline QString DescriptionOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected failure.");
    }
}

} // namespace vorlanta
