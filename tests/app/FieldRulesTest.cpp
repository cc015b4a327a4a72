/*
 * Tables of box names pin down three rules about the input boxes: which box Enter leads to, which
 * field a box stores, and when a locked box may be edited. Each test walks its own table and
 * passes the box name, without a copy suffix, to one lookup function. No window is created and the
 * tests share no state, so a changed rule shows up as the row that names the box.
 */
#include <gtest/gtest.h>

#include "app/FieldRules.h"

namespace vorlanta {
namespace {

// The Enter chains of tab 0 (copy 0) and tab 2, box by box.
TEST(FieldRules, EnterChainsOfTabsZeroAndTwo) {
    // Targets with copies carry the copy as a suffix, so Text12 with copy 2 leads to Text13_2,
    // while others such as Text49 stand bare.
    struct Case {
        const char* box;
        int copy;
        // Empty where Enter leads to no further box, as for Text51 and Text53.
        const char* next;
        ChainState state = {};
    };
    // With Text9 hidden, Enter in Text8 skips Text10 as well and goes straight to Text11_0.
    ChainState threeD;
    threeD.text9Visible = false;
    // With tab 1 shown, Text26 passes over Text29_0 and goes to Combo1_0.
    ChainState otherTab;
    otherTab.shownTab = 1;
    // The copy matters as much as the name: Text13 leads to Text12_0 in copy 0 but to Text50 in
    // copy 2. Two side branches join the main chain of tab 0, one from Text15 at Text17_0 and one
    // from Text24 at Text29_0.
    const Case cases[] = {
        // Tab 0.
        {"Text1", 0, "Text2_0"},
        {"Text2", 0, "Text3_0"},
        {"Text3", 0, "Text4_0"},
        {"Text4", 0, "Text5_0"},
        {"Text5", 0, "Text30_0"},
        {"Text30", 0, "Text6_0"},
        {"Text6", 0, "Text39_0"},
        {"Text39", 0, "Text7_0"},
        {"Text7", 0, "Text8_0"},
        {"Text8", 0, "Text9_0"},
        {"Text8", 0, "Text11_0", threeD},
        {"Text9", 0, "Text10_0"},
        {"Text10", 0, "Text11_0"},
        {"Text11", 0, "Text13_0"},
        {"Text13", 0, "Text12_0"},
        {"Text12", 0, "Text14_0"},
        {"Text14", 0, "Text22_0"},
        {"Text22", 0, "Text23_0"},
        {"Text23", 0, "Text17_0"},
        {"Text17", 0, "Text18_0"},
        {"Text18", 0, "Text28_0"},
        {"Text28", 0, "Text31_0"},
        {"Text31", 0, "Text32_0"},
        {"Text32", 0, "Text33_0"},
        {"Text33", 0, "Text34_0"},
        {"Text34", 0, "Text19_0"},
        {"Text19", 0, "Text20_0"},
        {"Text20", 0, "Text35_0"},
        {"Text35", 0, "Text36_0"},
        {"Text36", 0, "Text37_0"},
        {"Text37", 0, "Text38_0"},
        {"Text38", 0, "Text29_0"},
        {"Text29", -1, "Combo1_0"},
        {"Text15", 0, "Text16_0"},
        {"Text16", 0, "Text17_0"},
        {"Text24", 0, "Text25_0"},
        {"Text25", 0, "Text26_0"},
        {"Text26", 0, "Text29_0"},
        {"Text26", 0, "Combo1_0", otherTab},
        {"Text51", 0, ""},
        {"Text53", -1, ""},
        // Tab 2.
        {"Text48", -1, "Text49"},
        {"Text49", -1, "Text12_2"},
        {"Text12", 2, "Text13_2"},
        {"Text13", 2, "Text50"},
        {"Text50", -1, "Text14_2"},
        {"Text14", 2, "Text47"},
        {"Text47", -1, "Text21"},
        {"Text21", -1, "Text54"},
        {"Text54", -1, "Text55"},
        {"Text55", -1, "Text56"},
        {"Text56", -1, "Text44"},
        {"Text44", -1, "Text45"},
        {"Text45", -1, "Text46"},
        {"Text46", -1, "Command12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnterTarget(QString::fromLatin1(c.box), c.copy, c.state), QString::fromLatin1(c.next))
            << c.box << " copy " << c.copy;
}

// The field each box stores and shows; boxes of computed values without a field store nothing.
TEST(FieldRules, EachBoxStoresItsOwnField) {
    // An empty second string means that the box has a rule but no field, which differs from a box
    // that is not found.
    const std::pair<const char*, const char*> cases[] = {
        {"Text1", "Pnad"},       {"Text2", "TluJed"},     {"Text3", "DlugFid"},
        {"Text4", "TluDod"},     {"Text5", "TluCalk"},    {"Text30", ""},
        {"Text6", "ZyskMax"},    {"Text39", ""},          {"Text7", "ERP"},
        {"Text8", "ERP_TV"},     {"Text9", "Hfi"},        {"Text10", "Vteta"},
        {"Text11", "FF"},        {"Text13", "Downtilt"},  {"Text12", "hant"},
        {"Text14", "OdlPoziom"}, {"Text16", "Odleglosc"}, {"Text15", "alfa"},
        {"Text51", "KierObl"},   {"Text22", "Fnad"},      {"Text23", "MaxSizeAntenna"},
        {"Text17", "FM_E"},      {"Text18", "FM_S"},      {"Text28", ""},
        {"Text31", ""},          {"Text19", "E_7V"},      {"Text20", "S_01W"},
        {"Text35", ""},          {"Text24", ""},          {"Text29", "Description"},
        {"Text53", "VRPfile"},   {"Text61", ""},          {"Text48", "OdlX"},
        {"Text49", "OdlY"},      {"Text50", "Azymut"},    {"Text47", "PointHeight"},
        {"Text21", "Pkt1X"},     {"Text56", "Pkt2Y"},     {"Text44", "PointFrom"},
        {"Text46", "PointStep"},
    };
    for (const auto& [box, field] : cases) {
        const FieldRule* rule = FindFieldRule(QString::fromLatin1(box));
        // Stops the test on a missing rule, because the next line reads through the pointer.
        ASSERT_NE(rule, nullptr) << box;
        EXPECT_EQ(rule->field, QString::fromLatin1(field)) << box;
    }
}

// Text9 is editable only in copy 0 with no file. Text30 in copy 0 also accepts a path ending in
// user.vlp in either letter case, and myuser.vlp passes too, so the match is not on the whole file
// name.
TEST(FieldRules, LockedBoxesAreEditableOnlyWithoutAFixedPattern) {
    struct Case {
        const char* box;
        int copy;
        const char* file;
        bool editable;
    };
    const Case cases[] = {
        {"Text9", 0, "", true},
        {"Text9", 1, "", false},
        {"Text9", 0, "panel.vlp", false},
        {"Text9", 0, "user.vlp", false},
        {"Text30", 0, "", true},
        {"Text30", 0, "C:\\lib\\User.VLP", true},
        {"Text30", 0, "/home/x/myuser.vlp", true},
        {"Text30", 0, "panel.vlp", false},
        {"Text30", 1, "user.vlp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockedBoxEditable(QString::fromLatin1(c.box), c.copy, QString::fromLatin1(c.file)),
                  c.editable)
            << c.box << " " << c.copy << " " << c.file;
}

} // namespace
} // namespace vorlanta
