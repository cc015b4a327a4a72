#pragma once

#include <clocale>
#include <cstring>
#include <string>

namespace vorlanta::test {

// Switches the C library's locale (LC_ALL) for the life of the object, as a desktop's LANG does for a Qt
// program, and restores the previous one. ok() is false, and problem() says why, when the locale is not
// installed or has no comma as decimal separator; test with ASSERT_TRUE(guard.ok()) << guard.problem().
class CLocaleGuard {
public:
    explicit CLocaleGuard(const char* name) : name_(name) {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previous_ = current ? current : "C";
        ok_ = std::setlocale(LC_ALL, name) != nullptr &&
              std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CLocaleGuard() { std::setlocale(LC_ALL, previous_.c_str()); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

    bool ok() const { return ok_; }
    std::string problem() const {
        return "the locale " + name_ +
               " is not installed or has no decimal comma (Debian package locales-all, "
               "which tools/dev.sh installs)";
    }

private:
    std::string name_;
    std::string previous_;
    bool ok_ = false;
};

// The comma-decimal locales of the desktops numbers must not depend on.
inline constexpr const char* kCommaLocales[] = {"de_DE.UTF-8", "pl_PL.UTF-8"};

} // namespace vorlanta::test
