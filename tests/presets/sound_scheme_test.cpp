/*
 * Takes sound schemes, named sets of three sound files, from saving to the engine that plays them.
 * ApplySoundScheme copies the paths from a scheme's record to the current sounds in Options.dat,
 * and LoadSounds takes them from there and puts a default in place of a file it cannot use.
 * Scheme, current sounds and engine paths are thus three separate states, which the later tests
 * compare. The base fixture needs only records; the derived one adds a fake output layer and an
 * event loop for the engine.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "audio/fake_wave_out.h"
#include "base/event_loop.h"
#include "engine/metronome_engine.h"
#include "presets/current_sounds.h"
#include "presets/record_names.h"
#include "presets/sound_scheme_record.h"
#include "presets/sound_scheme_rules.h"
#include "settings/data_folder.h"
#include "settings/full_disk.h"
#include "settings/record_file.h"
#include "settings/scoped_folders.h"
#include "base/text_encoding.h"
#include "support/file_text.h"
#include "support/wave_fixture.h"

namespace tactivo {
namespace {

namespace fs = std::filesystem;

// Built in the form in which the engine reports its paths, so a fallback can be checked by plain
// equality.
std::u16string DefaultSound(const char* name) {
    return Utf16FromPath(DataSubfolder(kMetronomeFolder) / name);
}

class SoundSchemeTest : public testing::Test {
protected:
    // Writes a real wave file, a tenth of a second long (4410 samples at 44100 per second),
    // because the engine falls back to a default if it cannot load the sound.
    std::u16string Tone(const char* name) {
        const fs::path path = folders.root / name;
        test::WriteWave16(path, 44100, 1, test::ToneSamples(4410, 44100));
        return Utf16FromPath(path);
    }

    test::FreshSettingsFolders folders;
};

TEST_F(SoundSchemeTest, NewSchemeKeepsItsKeysInOrderAndPathsAsTyped) {
    // The test creates none of these files: saving does not ask whether they exist, and it makes
    // neither the relative nor the empty path absolute.
    const SoundFileSet files{u"/sounds/a b.wav", u"", u"relative/c.wav"};
    const SaveResult saved = SaveSoundScheme(u"", u" Drums ", files);
    ASSERT_TRUE(saved.Accepted());
    EXPECT_EQ(saved.recordName, u"1");
    EXPECT_EQ(test::ReadFileText(SoundSchemeFolder() / "1.dat"),
              "Name=Drums&AccentFile=%2Fsounds%2Fa%20b.wav&BeatFile=&ClickFile=relative%2Fc.wav");
}

TEST_F(SoundSchemeTest, NamesAreRequiredAndUniqueIgnoringCapitalsOfAToZ) {
    ASSERT_TRUE(SaveSoundScheme(u"", u"Drums", {}).Accepted());
    ASSERT_TRUE(SaveSoundScheme(u"", u"Wood", {}).Accepted());
    struct Case {
        std::u16string_view oldName;
        std::u16string_view name;
        std::optional<std::u16string_view> message;
    } cases[] = {
        {u"", u"   ", kSchemeNameMissing},
        {u"", u"DRUMS", kSchemeNameTaken},
        {u"Wood", u"drums", kSchemeNameTaken},
        {u"Wood", u"WOOD", std::nullopt},
    };
    for (const auto& c : cases) {
        const SaveResult saved = SaveSoundScheme(c.oldName, c.name, {});
        if (c.message) {
            ASSERT_TRUE(saved.refusal) << Utf8FromUtf16(c.name);
            EXPECT_EQ(saved.refusal->field, EntryField::kName);
            EXPECT_EQ(saved.refusal->message, *c.message);
        } else {
            EXPECT_TRUE(saved.Accepted()) << Utf8FromUtf16(c.name);
            // "Wood" was saved second, so an accepted change must come back with its record name
            // and not a new one.
            EXPECT_EQ(saved.recordName, u"2");
        }
    }
    const std::vector<SoundSchemeSummary> schemes = ListSoundSchemes();
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_EQ(schemes[0].name, u"Drums");
    EXPECT_EQ(schemes[1].name, u"WOOD");
}

TEST_F(SoundSchemeTest, CurrentSoundOperationsWriteTheOptionsRecordAtOnce) {
    SetCurrentSound(SoundSlot::kBeat, u"/x/beat.wav");
    SetCurrentSound(SoundSlot::kClick, u"/x/click.wav");
    SoundFileSet current = ReadCurrentSounds();
    // Never set in this test: a sound without a stored path reads as empty.
    EXPECT_EQ(current.accent, u"");
    EXPECT_EQ(current.beat, u"/x/beat.wav");
    EXPECT_EQ(current.click, u"/x/click.wav");

    UseDefaultSounds();
    // Default sounds are stored as empty values, not as the paths of the default files. "Beat" and
    // "Click" stand in the order the calls above set them, and "Accent", which had no value until
    // now, comes last.
    EXPECT_EQ(test::ReadFileText(DataSubfolder(kMiscFolder) / "Options.dat"),
              "Beat=&Click=&Accent=");
}

TEST_F(SoundSchemeTest, ApplyingAnUnreadableSchemeChangesNothing) {
    SetCurrentSound(SoundSlot::kAccent, u"/x/accent.wav");
    // No scheme has been saved here, so there is no record 4 to read.
    EXPECT_EQ(ApplySoundScheme(u"4"), SchemeApplied::kUnreadable);
    EXPECT_EQ(ReadCurrentSounds().accent, u"/x/accent.wav");
}

TEST_F(SoundSchemeTest, ApplyingASchemeOnAFullDiskSaysSoAndKeepsTheCurrentSounds) {
    SetCurrentSound(SoundSlot::kAccent, u"/x/accent.wav");
    const fs::path options = DataSubfolder(kMiscFolder) / "Options.dat";
    const std::string before = test::ReadFileText(options);
    // Saved while there is still room, so that on the full disk only the writing of the options
    // can fail.
    const SaveResult saved = SaveSoundScheme(u"", u"Other", {u"/y/accent.wav", u"", u""});
    ASSERT_TRUE(saved.Accepted());
    {
        test::ScopedFullDisk full(5);
        // Cleared so that the ENOSPC checked below can come only from this call. It is checked
        // before the next two, which may set errno themselves.
        errno = 0;
        EXPECT_EQ(ApplySoundScheme(saved.recordName), SchemeApplied::kNotWritten);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_FALSE(UseDefaultSounds());
        EXPECT_FALSE(SetCurrentSound(SoundSlot::kBeat, u"/y/beat.wav"));
    }
    EXPECT_EQ(test::ReadFileText(options), before);
    // With room again, the same call succeeds: the failed attempts have left nothing behind that
    // stands in its way.
    EXPECT_EQ(ApplySoundScheme(saved.recordName), SchemeApplied::kApplied);
    EXPECT_EQ(ReadCurrentSounds().accent, u"/y/accent.wav");
}

class SchemeOnEngineTest : public SoundSchemeTest {
protected:
    SchemeOnEngineTest() { layer.RefreshDevices(); }

    // Declared before useFake, which refers to it, so it is destroyed after it. Engines are local
    // to the test bodies and go before the layer and the loop.
    FakeWaveOutLayer layer;
    ScopedWaveOutLayer useFake{layer};
    EventLoop loop;
};

TEST_F(SchemeOnEngineTest, SchemeWithEmptyFieldsRestoresTheDefaultSounds) {
    SetCurrentSound(SoundSlot::kAccent, Tone("own-accent.wav"));
    SetCurrentSound(SoundSlot::kClick, Tone("own-click.wav"));
    // All three paths are empty, which stands for the default sounds. Accent and click have files
    // of their own at this point, so applying must clear them and not skip empty fields.
    const SaveResult saved = SaveSoundScheme(u"", u"Plain", {});
    ASSERT_TRUE(saved.Accepted());

    ASSERT_EQ(ApplySoundScheme(saved.recordName), SchemeApplied::kApplied);
    MetronomeEngine engine(loop);
    ASSERT_TRUE(engine.LoadSounds());
    EXPECT_EQ(engine.SoundPath(SoundSlot::kAccent), DefaultSound("accent.wav"));
    EXPECT_EQ(engine.SoundPath(SoundSlot::kBeat), DefaultSound("beat.wav"));
    EXPECT_EQ(engine.SoundPath(SoundSlot::kClick), DefaultSound("click.wav"));
}

TEST_F(SchemeOnEngineTest, SchemeWithADeletedFileAppliesAndTheEngineFallsBack) {
    const std::u16string accent = Tone("accent-gone.wav");
    const std::u16string beat = Tone("beat-kept.wav");
    const SaveResult saved = SaveSoundScheme(u"", u"Mixed", {accent, beat, u""});
    ASSERT_TRUE(saved.Accepted());
    // Removed only after the scheme was saved. The beat file stays, which shows that the fallback
    // works for each sound separately.
    fs::remove(PathFromUtf16(accent));

    ASSERT_EQ(ApplySoundScheme(saved.recordName), SchemeApplied::kApplied);
    // Applying copies the path without looking for the file; the loss is noticed only when the
    // engine loads.
    EXPECT_EQ(ReadCurrentSounds().accent, accent);
    MetronomeEngine engine(loop);
    ASSERT_TRUE(engine.LoadSounds());
    EXPECT_EQ(engine.SoundPath(SoundSlot::kAccent), DefaultSound("accent.wav"));
    EXPECT_EQ(engine.SoundPath(SoundSlot::kBeat), beat);
    // LoadSounds has also cleared the unusable path from the current sounds, while the beat's path
    // is kept.
    EXPECT_EQ(ReadCurrentSounds().accent, u"");
    EXPECT_EQ(ReadCurrentSounds().beat, beat);

    // The scheme keeps its path.
    RecordFile scheme;
    ASSERT_TRUE(scheme.Open(SoundSchemeFolder(), saved.recordName));
    EXPECT_EQ(scheme.GetText(kSchemeAccentKey), accent);
}

}  // namespace
}  // namespace tactivo
