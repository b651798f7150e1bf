/*
 * Holds the constant tables of measures, subdivisions and tempo markings, and finds names in them.
 * The first two are looked up by index and the markings by range, so only an index can miss and
 * give an empty name.
 */
#include "engine/rhythm_tables.h"

namespace tactivo {

namespace {
// E also fills up the rows that have fewer than eight beats.
constexpr MeasureMark E = kMarkEnd;
constexpr MeasureMark A = kMarkAccent;
constexpr MeasureMark B = kMarkBeat;
}  // namespace

// Grouped meters accent the first beat of each group. The order of the grouped entries
// ("5(3+2)" before "5(2+3)") is part of every stored preset, so it must not change.
const std::array<MeasureEntry, kMeasureCount> MeasureTable = {{
    {u"None", {E, E, E, E, E, E, E, E}},
    {u"2", {A, B, E, E, E, E, E, E}},
    {u"3", {A, B, B, E, E, E, E, E}},
    {u"4", {A, B, B, B, E, E, E, E}},
    {u"5", {A, B, B, B, B, E, E, E}},
    {u"5(3+2)", {A, B, B, A, B, E, E, E}},
    {u"5(2+3)", {A, B, A, B, B, E, E, E}},
    {u"6", {A, B, B, B, B, B, E, E}},
    {u"7", {A, B, B, B, B, B, B, E}},
    {u"7(4+3)", {A, B, B, B, A, B, B, E}},
    {u"7(3+4)", {A, B, B, A, B, B, B, E}},
    {u"8", {A, B, B, B, B, B, B, B}},
}};

const std::array<std::u16string_view, kSubdivisionCount> SubdivisionTable = {
    u"None", u"2", u"3", u"4", u"5", u"6", u"7", u"8",
};

const std::array<TempoMarking, kTempoMarkingCount> TempoMarkingTable = {{
    {u"Largo", 40, 59},
    {u"Larghetto", 60, 65},
    {u"Adagio", 66, 75},
    {u"Andante", 76, 107},
    {u"Moderato", 108, 119},
    {u"Allegro", 120, 167},
    {u"Presto", 168, 199},
    {u"Prestissimo", 200, 280},
}};

std::u16string_view MeasureName(std::int32_t index) {
    // Tested while still signed, because a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= kMeasureCount) return {};
    return MeasureTable[static_cast<std::size_t>(index)].name;
}

std::u16string_view SubdivisionName(std::int32_t index) {
    if (index < 0 || index >= kSubdivisionCount) return {};
    return SubdivisionTable[static_cast<std::size_t>(index)];
}

std::u16string_view TempoMarkingName(std::int32_t bpm) {
    for (const TempoMarking& marking : TempoMarkingTable) {
        // The ranges join without gaps from 40 to 280: 119 is still Moderato, 120 is Allegro.
        if (marking.fromBpm <= bpm && bpm <= marking.toBpm) return marking.name;
    }
    return TempoMarkingTable.front().name;
}

}  // namespace tactivo
