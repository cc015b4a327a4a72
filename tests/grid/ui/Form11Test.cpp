#include <gtest/gtest.h>

#include "grid/ui/Form11.h"

namespace vorlanta::ui {
namespace {

// Whether a web view would end the program: only as root with the sandbox on, as the web engine reads
// its switches.
TEST(WebEngineEndsTheProcess, OnlyAsRootWithTheSandboxOn) {
    const struct {
        bool root;
        bool switchSet;
        const char* flags;
        bool ends;
    } cases[] = {
        {false, false, "", false},
        {true, true, "", false},
        {true, false, "", true},
        {true, false, "--disable-gpu", true},
        {true, false, "--no-sandbox", false},
        {true, false, "--disable-gpu   --no-sandbox --single-process", false},
        {true, false, "-no-sandbox", false},
        {true, false, "--no-sandbox=1", false},
        {true, false, "--no-sandboxing", true},
        {true, false, "x--no-sandbox", true},
        {true, false, "--disable-gpu-sandbox", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebEngineEndsTheProcess(c.root, c.switchSet, QString::fromLatin1(c.flags)), c.ends)
            << c.root << " " << c.switchSet << " '" << c.flags << "'";
}

} // namespace
} // namespace vorlanta::ui
