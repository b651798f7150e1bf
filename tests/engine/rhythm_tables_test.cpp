/*
 * Pins down the lookup tables for measures, subdivisions and tempo markings, and the limits of the
 * tempo. Names are found by index or tempo, and a value outside a table gets a harmless answer: an
 * empty name, or for a tempo the marking "Largo". ClampTempo brings a requested tempo into 10 to
 * 280.
 */
#include "engine/rhythm_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace tactivo {
namespace {

TEST(RhythmTablesTest, ListsShowTheNamesInStoredIndexOrder) {
    // Presets store these indices, so the order is as binding as the names.
    const char16_t* const measures[] = {u"None", u"2", u"3", u"4", u"5", u"5(3+2)",
                                        u"5(2+3)", u"6", u"7", u"7(4+3)", u"7(3+4)", u"8"};
    // The loop runs to the table's own count, so an added measure needs its name in the list above
    // too, or the loop reads past its end. The string view makes the comparison go by text and not
    // by pointer.
    for (std::int32_t i = 0; i < kMeasureCount; ++i) {
        EXPECT_EQ(MeasureName(i), std::u16string_view(measures[i])) << "measure " << i;
    }
    const char16_t* const subdivisions[] = {u"None", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};
    for (std::int32_t i = 0; i < kSubdivisionCount; ++i) {
        EXPECT_EQ(SubdivisionName(i), std::u16string_view(subdivisions[i])) << "subdivision " << i;
    }
}

TEST(RhythmTablesTest, NamesOutsideTheTablesAreEmpty) {
    // The count itself is the first index past the end, and -1 is tried because the index is
    // signed.
    for (std::int32_t index : {-1, kMeasureCount, 1000}) {
        EXPECT_TRUE(MeasureName(index).empty()) << index;
    }
    for (std::int32_t index : {-1, kSubdivisionCount}) {
        EXPECT_TRUE(SubdivisionName(index).empty()) << index;
    }
}

TEST(RhythmTablesTest, TempoMarkingAtTheEdgesOfEachRange) {
    struct Case {
        std::int32_t bpm;
        const char16_t* marking;
    } cases[] = {
        {0, u"Largo"},          {10, u"Largo"},       {39, u"Largo"},      {40, u"Largo"},
        {59, u"Largo"},         {60, u"Larghetto"},   {65, u"Larghetto"},  {66, u"Adagio"},
        {75, u"Adagio"},        {76, u"Andante"},     {107, u"Andante"},   {108, u"Moderato"},
        {119, u"Moderato"},     {120, u"Allegro"},    {167, u"Allegro"},   {168, u"Presto"},
        {199, u"Presto"},       {200, u"Prestissimo"}, {280, u"Prestissimo"},
        {281, u"Largo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TempoMarkingName(c.bpm), std::u16string_view(c.marking)) << c.bpm << " bpm";
    }
}

TEST(RhythmTablesTest, TempoIsClampedToTheRange) {
    // Both limits are tried on the spot and one step outside: 9 becomes 10 and 281 becomes 280,
    // while 10 and 280 stay.
    struct Case {
        std::int32_t requested, clamped;
    } cases[] = {{-5, 10}, {0, 10}, {9, 10}, {10, 10}, {92, 92}, {280, 280}, {281, 280}};
    for (const auto& c : cases) EXPECT_EQ(ClampTempo(c.requested), c.clamped) << c.requested;
}

}  // namespace
}  // namespace tactivo
