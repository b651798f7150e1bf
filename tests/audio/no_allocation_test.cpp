// Read must not allocate on the audio path: counts every operator new while armed.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio/mp3_source.h"
#include "audio/sound_file.h"
#include "audio/wave_bytes.h"
#include "support/temp_dir.h"

namespace {
// Both are atomic because operator new serves the whole process, so a thread other than the test's
// may pass through it while counting is on.
std::atomic<bool> g_armed{false};
std::atomic<int> g_allocations{0};
}  // namespace

// GCC sees malloc and free across the replaced pair and warns of a mismatch that is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_armed.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a zero-size request with null, while operator new has to return a usable
    // pointer or throw, so zero is raised to one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc, so both forms of delete have to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace tactivo {
namespace {

// Counts the allocations of `work`.
template <class F>
int AllocationsOf(F&& work) {
    // The order matters: the count is cleared before arming and read after disarming, so work done
    // around the call, such as building a failure message, stays out of it.
    g_allocations = 0;
    g_armed = true;
    work();
    g_armed = false;
    return g_allocations;
}

// Backs up the other tests: a zero from them means something only if the counter sees a plain
// vector allocation.
TEST(NoAllocationTest, TheCounterSeesAllocations) {
    EXPECT_GE(AllocationsOf([] { std::vector<int> v(10); (void)v; }), 1);
}

TEST(NoAllocationTest, ReadNeverAllocates) {
    test::TempDir dir;
    const std::vector<std::int16_t> ramp(4000, 1234);
    test::WriteFile(dir / "pcm.wav", test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.channels = 2, .blockAlign = 4})),
                                                     test::Chunk("data", test::Le16Samples(ramp))}));
    test::WriteFile(dir / "float.wav", test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = 3, .blockAlign = 4, .bits = 32})),
                                                       test::Chunk("data", test::Bytes(8000, 0x3E))}));
    test::WriteFile(dir / "alaw.wav", test::RiffWave({test::Chunk("fmt ", test::FormatRecord({.code = 6, .blockAlign = 1, .bits = 8})),
                                                      test::Chunk("data", test::Bytes(3000, 0x12))}));
    const std::u16string paths[] = {
        test::U16(dir / "pcm.wav"),
        test::U16(dir / "float.wav"),
        test::U16(dir / "alaw.wav"),
        test::U16(test::Fixture("ima_adpcm_stereo.wav")),
        test::U16(test::Fixture("ms_adpcm_stereo.wav")),
        test::U16(test::Fixture("gsm610_mono.wav")),
        test::U16(test::Fixture("mp3_in_wave.wav")),
    };
    // Sized for the largest read in two channels, and allocated before counting starts.
    std::vector<Sample> buffer(static_cast<std::size_t>(kMaxReadFrames) * 2);
    // Read from the file, and decoded in memory.
    for (const std::size_t keepDecodedUpTo : {std::size_t{0}, kMaxDecodedSoundBytes}) {
        for (const std::u16string& path : paths) {
            SourceRef source = OpenSoundFile(path, keepDecodedUpTo);
            ASSERT_EQ(source->Status(), kSourceUsable);
            // Opening and seeking stay outside the counted part, so the result covers Read alone.
            // The requested start lies 100 frames before the beginning.
            source->Seek(-100);
            EXPECT_EQ(AllocationsOf([&] {
                          for (std::int32_t frames : {333, kMaxReadFrames, kMaxReadFrames, 17}) source->Read(buffer.data(), frames);
                      }),
                      0)
                << std::string(path.begin(), path.end()) << " kept decoded up to " << keepDecodedUpTo;
        }
    }
}

TEST(NoAllocationTest, Mp3SeekNeverAllocatesEither) {
    for (const char* name : {"cbr_info.mp3", "vbr_xing.mp3", "vbri.mp3"}) {
        LMp3Source source(test::U16(test::Fixture(name)));
        std::vector<Sample> buffer(static_cast<std::size_t>(kMaxReadFrames) * 2);
        EXPECT_EQ(AllocationsOf([&] {
                      // Seek is counted here as well. After 5000 and a read of 2000 the position
                      // is 7000, so 100 goes backwards, 15000 forwards again and -3 before the
                      // start.
                      for (std::int32_t target : {5000, 100, 15000, -3}) {
                          source.Seek(target);
                          source.Read(buffer.data(), 2000);
                      }
                  }),
                  0)
            << name;
    }
}

}  // namespace
}  // namespace tactivo
