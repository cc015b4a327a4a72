/*
 * Checks the steps from a field value to its colour: the scale maximum is rounded up, the value
 * becomes a per-mille index of it, and the index picks an entry from a table that BuildScaleColors
 * has filled.
 */
#include <gtest/gtest.h>

#include "grid/ScaleColors.h"

namespace vorlanta {
namespace {

// An exact 2 or 20 moves on to 5 or 50, while 1, 5, 10 and 100 stay. The tolerance is relative, so
// it fits 0.002 as well as 5000.
TEST(ScaleColors, NiceScaleMaximumRaisesToTwoFiveOrTen) {
    const struct {
        float value;
        double nice;
    } cases[] = {{0.001f, 0.002}, {0.002f, 0.005}, {0.01f, 0.01}, {0.02f, 0.02}, {0.05f, 0.05}, {0.1f, 0.2},
                 {0.2f, 0.5},     {0.3f, 0.5},     {0.51f, 1},    {1, 1},        {1.5f, 2},     {2, 5},
                 {5, 5},          {5.5f, 10},      {10, 10},      {12, 20},      {20, 50},      {37.2f, 50},
                 {100, 100},      {101, 200},      {2000, 5000}};
    for (const auto& c : cases)
        EXPECT_NEAR(NiceScaleMaximum(c.value), c.nice, c.nice * 1e-12) << "value " << c.value;
}

// Entries on both sides of a band's edge are taken where a shifted boundary would show, such as 99
// and 100 in the first scale.
TEST(ScaleColors, ScalesGiveTheirTellingEntries) {
    const struct {
        int scale;
        int k;
        Rgb colour;
    } cases[] = {
        {0, 0, {255, 255, 255}},  {0, 99, {255, 255, 255}}, {0, 100, {0, 255, 255}}, {0, 350, {0, 150, 200}},
        {0, 650, {255, 150, 0}},  {0, 850, {150, 50, 50}},  {0, 999, {120, 0, 0}},   {0, 1000, {120, 0, 0}},
        {1, 29, {255, 255, 255}}, {1, 31, {252, 255, 255}}, {1, 99, {4, 255, 255}},  {1, 150, {0, 255, 228}},
        {1, 258, {0, 255, 172}},  {1, 358, {0, 195, 178}},  {1, 499, {255, 255, 2}}, {1, 501, {255, 254, 0}},
        {1, 729, {227, 14, 14}},  {1, 758, {198, 28, 28}},  {1, 899, {121, 1, 1}},   {1, 1000, {70, 0, 0}},
        {2, 0, {1, 1, 250}},      {2, 249, {1, 250, 250}},  {2, 250, {1, 250, 250}}, {2, 499, {1, 250, 1}},
        {2, 500, {1, 250, 1}},    {2, 749, {250, 250, 1}},  {2, 750, {250, 250, 1}}, {2, 1000, {250, 0, 0}},
    };
    for (const auto& c : cases) {
        // A new table for each case, so no colour can be left over from another scale.
        ScaleColorTable table;
        BuildScaleColors(table, c.scale);
        EXPECT_EQ(table[c.k], c.colour) << "scale " << c.scale + 1 << " entry " << c.k;
    }
}

// The table is filled first, so that an unknown index would have something to overwrite.
TEST(ScaleColors, AnotherIndexChangesNothing) {
    ScaleColorTable table;
    BuildScaleColors(table, 2);
    const ScaleColorTable before = table;
    BuildScaleColors(table, 3);
    BuildScaleColors(table, -1);
    EXPECT_EQ(table.colours, before.colours);
}

// The fraction is cut off, not rounded: 4.9999 of 10 is 499.99 and gives 499. Only the upper end
// is capped, so negative indices come through.
TEST(ScaleColors, CellIndexIsThePerMilleCappedAtTheMaximum) {
    const struct {
        double value, maximum;
        int index;
    } cases[] = {{0, 10, 0},     {10, 10, 1000}, {20, 10, 1000}, {4.9999, 10, 499},
                 {-1, 10, -100}, {5, -10, -500}, {-1, -10, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(CellColourIndex(c.value, c.maximum), c.index) << c.value << " of " << c.maximum;
    ScaleColorTable table;
    BuildScaleColors(table, 0);
    // A cell of -1 is a mark, not a value: its index would be -100, outside the table, so the
    // colour passed in is returned.
    EXPECT_EQ(CellColour(table, -1, 10, kNearFieldGrey), kNearFieldGrey);
}

} // namespace
} // namespace vorlanta
