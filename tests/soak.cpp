// A long run: 10^6 frame passes of the plug-in against a game that churns
// (peds come and go, handles are reused, weapons change, ammunition runs out)
// and answers with unusual values (negative counts, handles 0 and -1, hashes 0
// and 0xFFFFFFFF, NaN and infinities). Checks that every pass ends in one
// scriptWait(0), that every pass releases the item set it made, and that
// memory grows only with the ped ledger.
#include <malloc.h>

#include <array>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "host/natives.h"
#include "peds/frame_loop.h"
#include "peds/ped_ledger.h"
#include "peds/weapon_list.h"
#include "platform/posix_overrides.h"
#include "testhost/host_backend.h"

namespace {

using namespace natives;

// Exits from wherever it is called, even from inside a native call in the middle of a pass.
[[noreturn]] void fail(const char* what, long long pass) {
    std::fprintf(stderr, "soak: pass %lld: %s\n", pass, what);
    std::exit(1);
}

// A game that answers at random from values chosen to be awkward. It
// allocates nothing, so whatever memory the run gains is the plug-in's.
class ChurningGame : public testhost::HostBackend {
  public:
    // The loop in main counts with this field, so a failure found in onCall can name its pass.
    long long pass = 0;
    int waits = 0;
    // Stays true once any wait was other than 0.
    bool waitNotZero = false;
    std::uint32_t openSet = 0;
    int setsMade = 0;
    int setsReleased = 0;

    void onRegister(ModuleHandle, ScriptEntry) override {}
    void onUnregister(ModuleHandle) override {}
    void onWait(std::uint32_t waitMs) override {
        ++waits;
        waitNotZero = waitNotZero || waitMs != 0;
    }
    // A native call arrives as onInit, one onPush for each argument, then onCall. Resetting the
    // count makes the next argument word 0 again.
    void onInit(std::uint64_t hash) override {
        hash_ = hash;
        count_ = 0;
    }
    void onPush(std::uint64_t word) override {
        // Arguments past the eighth are counted but not stored.
        if (count_ < words_.size()) {
            words_[count_] = word;
        }
        ++count_;
    }
    std::uint64_t* onCall() override {
        // All three words start out random, so a case need set only what it wants to control. The
        // array is reused: the next call overwrites an answer.
        result_ = {next(), next(), next()};
        switch (hash_) {
            case CREATE_ITEMSET:
                // The low bit keeps the handle from being 0.
                openSet = static_cast<std::uint32_t>(next()) | 1U;
                ++setsMade;
                result_[0] = openSet;
                break;
            case DESTROY_ITEMSET:
                // Compares with the latest set made, in the 32 bits that a handle has.
                if (static_cast<std::uint32_t>(words_[0]) != openSet) {
                    fail("released a set it did not make", pass);
                }
                ++setsReleased;
                break;
            case GET_ENTITIES_NEAR_POINT: {
                static constexpr std::array<std::int32_t, 8> odd = {
                    -2147483647 - 1, -5, -1, 0, 0, 40, 1, 2};
                const std::uint64_t roll = next();
                // One roll serves twice: its low two bits choose the odd list a quarter of the
                // time, and the bits from 8 up choose the value. 0x304 gives odd[3], which is 0;
                // 0x305 gives a plain count of 3. The cast leaves the upper half of the word zero
                // for negative counts.
                result_[0] = static_cast<std::uint32_t>(
                    roll % 4 == 0 ? odd[(roll >> 8) % odd.size()]
                                  : static_cast<std::int32_t>((roll >> 8) % 12));
                break;
            }
            case GET_ENTITY_FROM_ITEM:
                result_[0] = static_cast<std::uint32_t>(pedHandle());
                break;
            case GET_CURRENT_PED_WEAPON:
                // Sometimes no weapon; otherwise one of a pool, odd hashes included.
                if (next() % 8 != 0) {
                    const std::uint32_t weapon = weaponHash();
                    std::memcpy(std::bit_cast<void*>(static_cast<std::uintptr_t>(words_[1])),
                                &weapon, sizeof weapon);
                    // One yes in sixteen is 0xFFFFFFFF, so code that compares with 1 instead of
                    // testing for nonzero behaves differently.
                    result_[0] = next() % 16 == 0 ? 0xFFFFFFFF : 1;
                } else {
                    result_[0] = 0;
                }
                break;
            case GET_PED_LAST_DAMAGE_BONE: {
                static constexpr std::array<std::uint32_t, 5> codes = {0x590E, 0xB3F1, 0xD3AB, 0,
                                                                       0xFFFFFFFF};
                const std::uint32_t code = codes[next() % codes.size()];
                // The code goes out through the second argument, while the returned word stays
                // random.
                std::memcpy(std::bit_cast<void*>(static_cast<std::uintptr_t>(words_[1])), &code,
                            sizeof code);
                break;
            }
            case GET_DEFAULT_PED_WEAPON_COLLECTION: {
                static constexpr std::array<std::uint32_t, 6> kinds = {0, 0xEA0BCD20, 0xFFFFFFFF,
                                                                       7, 8,          9};
                result_[0] = kinds[next() % kinds.size()];
                break;
            }
            case GET_ENTITY_SPEED: {
                // 50.000004F is the next float above 50, so the two sit on either side of a
                // comparison with 50. NaN makes every ordered comparison false.
                static constexpr std::array<float, 7> measures = {
                    0.0F,     50.0F,     50.000004F, std::numeric_limits<float>::quiet_NaN(),
                    INFINITY, -INFINITY, -0.0F};
                result_[0] = std::bit_cast<std::uint32_t>(measures[next() % measures.size()]);
                break;
            }
            case GET_RANDOM_INT_IN_RANGE: {
                static constexpr std::array<std::int32_t, 5> amounts = {2147483647, -2147483647 - 1,
                                                                        0, 20, 178956971};
                result_[0] = static_cast<std::uint32_t>(amounts[next() % amounts.size()]);
                break;
            }
            default:
                // Yes/no answers and values: mostly small, some extreme.
                result_[0] = edgeValue();
                break;
        }
        return result_.data();
    }

  private:
    // A xorshift generator. From a nonzero state it never reaches 0, and the fixed start makes
    // each run draw the same sequence as long as the calls are the same.
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    std::uint64_t edgeValue() {
        static constexpr std::array<std::uint64_t, 8> edges = {
            0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFFFFFFFFFF, 0x7FC00000, 0x7F800000};
        const std::uint64_t roll = next();
        // A third of the answers come from the edge list; the rest are 0 or 1.
        return roll % 3 == 0 ? edges[(roll >> 8) % edges.size()] : (roll >> 8) % 2;
    }
    std::int32_t pedHandle() {
        const std::uint64_t roll = next();
        switch (roll % 64) {
            case 0:
                return 0;
            case 1:
                return -1;
            case 2:
                return std::numeric_limits<std::int32_t>::max();
            case 3:
                return std::numeric_limits<std::int32_t>::min();
            default:
                // 60 rolls in 64 land here and give 2 to 301. With only 300 ordinary handles, a
                // long run meets the same ones again and again.
                return static_cast<std::int32_t>((roll >> 8) % 300) + 2;
        }
    }
    // Of 16 rolls, two give the extreme hashes, five a listed weapon, and nine one of 24 values
    // from 0x1000 to 0x1017.
    std::uint32_t weaponHash() {
        const std::uint64_t roll = next();
        switch (roll % 16) {
            case 0:
                return 0;
            case 1:
                return 0xFFFFFFFF;
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                return kListedWeaponHashes[(roll >> 8) % kListedWeaponHashes.size()];
            default:
                return 0x1000U + static_cast<std::uint32_t>((roll >> 8) % 24);
        }
    }

    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash_ = 0;
    std::array<std::uint64_t, 8> words_{};
    std::size_t count_ = 0;
    std::array<std::uint64_t, 3> result_{};
};

std::int64_t fakeClock = 0;

// Heap in use: small blocks plus the large ones glibc maps on their own.
std::size_t heapInUse() {
    // Blocks already freed are not counted, even when the allocator keeps them for reuse.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
    // The first argument is the number of passes, the second the time limit in seconds.
    const long long passes = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const double limitSeconds = argc > 2 ? std::atof(argv[2]) : 900.0;
    ChurningGame game;
    testhostAttach(&game);
    platform::Overrides overrides;
    overrides.monotonicNanos = [] { return fakeClock; };
    overrides.asyncKeyState = [](std::int32_t) -> std::int16_t {
        // The top bit is set for every key, so each one reads as held down throughout the run.
        return static_cast<std::int16_t>(0x8000);
    };
    platform::setOverrides(overrides);

    const auto started = std::chrono::steady_clock::now();
    std::size_t entriesAtSample = 0;
    std::size_t bytesAtSample = 0;
    std::size_t firstEntries = 0;
    std::size_t firstBytes = 0;
    long long lastGrowth = 0;
    int flatSamples = 0;
    std::size_t bytesAtLastGrowth = 0;
    for (game.pass = 0; game.pass < passes; ++game.pass) {
        // The counters run on through all passes, so each pass is judged by its difference.
        const int waitsBefore = game.waits;
        const int releasedBefore = game.setsReleased;
        // The plug-in's clock moves only here, 16.7 ms a pass. A million passes cover 16,700
        // seconds, over four and a half hours of game time.
        fakeClock += 16'700'000;
        runFramePass();
        if (game.waits != waitsBefore + 1 || game.waitNotZero) {
            fail("did not end in exactly one scriptWait(0)", game.pass);
        }
        // The totals were equal before the pass, so one release and equal totals again mean that
        // exactly one set was made.
        if (game.setsReleased != releasedBefore + 1 || game.setsMade != game.setsReleased) {
            fail("did not release its item set", game.pass);
        }
        if (game.pass % 10000 == 0) {
            const std::size_t bytes = heapInUse();
            const std::size_t entries = PedLedger.size();
            // The baseline is taken here rather than at pass 0, so what is allocated while
            // starting up stays out of the bytes per entry.
            if (game.pass == 10000) {
                firstEntries = entries;
                firstBytes = bytes;
            }
            // More memory is accepted when the ledger's size has changed since the last sample.
            // With the same size, any growth ends the run; the samples at 0 and 10000 are exempt,
            // as memory is still settling.
            if (entries != entriesAtSample) {
                lastGrowth = game.pass;
                bytesAtLastGrowth = bytes;
            } else if (game.pass > 10000 && bytes > bytesAtSample) {
                // No new entry, yet more memory: a leak.
                std::fprintf(stderr,
                             "soak: memory grew by %zu bytes between passes %lld and %lld without "
                             "a new ledger entry\n",
                             bytes - bytesAtSample, game.pass - 10000, game.pass);
                return 1;
            }
            if (entries == entriesAtSample && game.pass > 10000) {
                ++flatSamples;
            }
            // Stored only after the comparisons above, which need the previous sample.
            entriesAtSample = entries;
            bytesAtSample = bytes;
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // Looked at only when a sample is taken, so a run may go over by up to 10000 passes.
            if (elapsed > limitSeconds) {
                std::fprintf(stderr, "soak: over the time limit of %.0f s after %lld passes\n",
                             limitSeconds, game.pass);
                return 1;
            }
        }
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::size_t endBytes = heapInUse();
    const std::size_t newEntries = PedLedger.size() - firstEntries;
    std::printf("soak: %lld passes in %.1f s (%.1f us a pass), %d item sets made and released\n",
                passes, elapsed, elapsed * 1e6 / static_cast<double>(passes), game.setsMade);
    std::printf(
        "soak: ledger %zu entries (%zu after 10000 passes, last grew by pass %lld), heap %zu bytes "
        "in use\n",
        PedLedger.size(), firstEntries, lastGrowth, endBytes);
    std::printf("soak: %d samples 10000 passes apart without a new entry, none with more memory\n",
                flatSamples);
    // Guards the division. 6400 more bytes for 100 new entries would print 64.0.
    if (newEntries > 0) {
        std::printf(
            "soak: %.1f bytes of heap per new ledger entry (passes 10000 to %lld)\n",
            static_cast<double>(bytesAtLastGrowth - firstBytes) / static_cast<double>(newEntries),
            lastGrowth);
    }
    std::printf("soak: 1 passed, 0 failed\n");
    // Detached while `game` still exists, so the host is not left with a pointer to a destroyed
    // object.
    testhostAttach(nullptr);
    return 0;
}
