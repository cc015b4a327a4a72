#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

// Model tests run in the C library's locale of their environment, as the program does: a Qt program's
// QCoreApplication sets it from LANG / LC_ALL. VORLANTA_REQUIRE_DECIMAL_COMMA=1 (the test command's
// comma-locale runs) makes a run fail at once when that locale is not there, instead of passing in "C".
int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const char* required = std::getenv("VORLANTA_REQUIRE_DECIMAL_COMMA");
    if (required && std::strcmp(required, "1") == 0 &&
        std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        const char* all = std::getenv("LC_ALL");
        std::fprintf(
            stderr,
            "This run needs a locale with a decimal comma, but LC_ALL=%s is not installed or has none "
            "(Debian package locales-all, which tools/dev.sh installs).\n",
            all ? all : "");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
