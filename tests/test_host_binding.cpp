/*
 * Checks the two edges between the plug-in and its host: how invokeNative turns C++ arguments into
 * 64-bit words and results back into C++ values, and what dllEntry registers and unregisters. The
 * recording host keeps the words as they were pushed, so the tests compare bit patterns and not
 * converted numbers.
 */
#include <bit>
#include <cmath>

#include "host/invoke_native.h"
#include "host/natives.h"
#include "plugin/entry.h"
#include "tests/host_fixture.h"

namespace flintcache_test {
namespace {

using testhost::HostEvent;

class InvokeNativeTest : public HostTest {};

TEST_F(InvokeNativeTest, ArgumentsTravelAsZeroExtendedWords) {
    const char* text = "group_thrown";
    std::uint64_t slot = 0;
    // Negative zero tells a bit copy from a numeric conversion: its bits are 0x80000000, while
    // converting its value would give 0. Likewise -1 must fill the low half only, with no sign
    // extension.
    invokeNative<void>(0x1111111111111111, -1, 0xA07362E6U, 200.0F, -0.0F, &slot, text, 0, true,
                       false);
    ASSERT_EQ(host.calls().size(), 1U);
    const Call call = host.calls()[0];
    EXPECT_EQ(call.hash, 0x1111111111111111U);
    const std::vector<std::uint64_t> expected = {
        0x00000000FFFFFFFFULL,
        0x00000000A07362E6ULL,
        0x0000000043480000ULL,
        0x0000000080000000ULL,
        std::bit_cast<std::uintptr_t>(&slot),
        std::bit_cast<std::uintptr_t>(text),
        0,
        1,  // a game BOOL
        0,
    };
    EXPECT_EQ(call.words, expected);
}

TEST_F(InvokeNativeTest, NativeWithoutArgumentsIsInitThenCall) {
    game.set(natives::PLAYER_PED_ID, 0xFFFFFFFE);
    EXPECT_EQ(invokeNative<std::int32_t>(natives::PLAYER_PED_ID), -2);
    // A call without arguments leaves one event with no words.
    ASSERT_EQ(host.events.size(), 1U);
    EXPECT_TRUE(host.events[0].words.empty());
}

TEST_F(InvokeNativeTest, ResultsAreReadFromTheLowFourBytes) {
    // High halves hold garbage that a 32-bit reader must never see.
    game.set(0x2, 0xFFFFFFFF00000007ULL);
    game.set(0x3, 0x12345678'00000000ULL | std::bit_cast<std::uint32_t>(-2.5F));
    EXPECT_EQ(invokeNative<std::int32_t>(0x2), 7);
    EXPECT_EQ(invokeNative<std::uint32_t>(0x2), 7U);
    EXPECT_EQ(invokeNative<float>(0x3), -2.5F);
}

TEST_F(InvokeNativeTest, PaddedVectorTakesBytesZeroEightAndSixteen) {
    game.setVector(0x4, 1.5F, -2.25F, 1e30F);
    // The three floats lie eight bytes apart, so a packed vector type would take padding for y.
    const auto v = invokeNative<PaddedVector3>(0x4);
    EXPECT_EQ(v.x, 1.5F);
    EXPECT_EQ(v.y, -2.25F);
    EXPECT_EQ(v.z, 1e30F);
}

TEST_F(InvokeNativeTest, OutSlotReadsTheFirstFourBytes) {
    game.setOut(0x5, 9, 0xCAFEF00D);
    OutSlot slot;
    // With all bits set beforehand, a reader of the full eight bytes would return a wrong value.
    slot.word = 0xFFFFFFFF'FFFFFFFFULL;  // the native writes only four bytes
    invokeNative<std::int32_t>(0x5, 9, slot.pointer());
    EXPECT_EQ(slot.value(), 0xCAFEF00DU);
}

class DllEntryTest : public HostTest {};

TEST_F(DllEntryTest, AttachRegistersAndDetachUnregistersTheSameModule) {
    auto* module = std::bit_cast<ModuleHandle>(std::uintptr_t{0x7FF612340000});
    // By the Windows convention, reason 1 is process attach and 0 is process detach; 2 and 3 are
    // the thread notices.
    EXPECT_EQ(dllEntry(module, 1), 1);
    EXPECT_EQ(dllEntry(module, 0), 1);
    ASSERT_EQ(host.events.size(), 2U);
    EXPECT_EQ(host.events[0].kind, HostEvent::Kind::Register);
    EXPECT_EQ(host.events[0].module, module);
    EXPECT_EQ(host.events[0].entry, &scriptMain);
    EXPECT_EQ(host.events[1].kind, HostEvent::Kind::Unregister);
    EXPECT_EQ(host.events[1].module, module);
}

TEST_F(DllEntryTest, OtherReasonsCallNothingAndSucceed) {
    for (const std::uint32_t reason : {2U, 3U, 4U, 0xFFFFFFFFU}) {
        EXPECT_EQ(dllEntry(nullptr, reason), 1) << reason;
    }
    EXPECT_TRUE(host.events.empty());
}

}  // namespace
}  // namespace flintcache_test
