#include "peds/frame_loop.h"

#include <array>

#include "host/invoke_native.h"
#include "peds/process_ped.h"
#include "peds/weapon_list.h"
#include "platform/platform.h"
#include "settings/settings.h"

std::int64_t lastDropTime = platform::monotonicNanos();

namespace {

constexpr float kRadius = 200.0F;
constexpr std::int64_t kDropCooldownNanos = 200000000;
constexpr std::array<std::uint32_t, 1> kPedIdentifiers = {515};

constexpr std::uint64_t kWeaponQuery = 0x3A87E44BB9A01D54;

// Lives for the whole loop: a pass in which the query writes nothing reads
// the player's weapon of an earlier pass.
OutSlot playerWeaponSlot;

bool keyDown(std::int32_t virtualKey) {
    return (static_cast<std::uint16_t>(platform::asyncKeyState(virtualKey)) & 0x8000U) != 0;
}

void handleDropHotKey(std::int32_t player, std::uint32_t playerWeapon) {
    if (!keyDown(DropKey1) || !keyDown(DropKey2)) {
        return;
    }
    const std::int64_t now = platform::monotonicNanos();
    if (now - lastDropTime < kDropCooldownNanos) {
        return;
    }
    if (invokeNative<std::int32_t>(0x792E3EF76C911959, playerWeapon) != 0) {
        return;
    }
    invokeNative<void>(0xCEF4C65DE502D367, player, 1, 0, 1, 1);
    lastDropTime = now;
}

bool isValidPed(std::int32_t ped) {
    return invokeNative<std::int32_t>(0xD42BD6EB2E0F1677, ped) != 0 &&
           invokeNative<std::int32_t>(0xCF8176912DDA4EA5, ped) != 0 &&
           invokeNative<std::int32_t>(0xB980061DA992779D, ped) != 0;
}

void handleItem(std::int32_t index, std::int32_t itemSet, std::int32_t player) {
    const auto item = invokeNative<std::int32_t>(0x275A2E2C0FAB7612, index, itemSet);
    const auto ped = invokeNative<std::int32_t>(0xEE04C0AFD4EFAF0E, item);
    if (!isValidPed(ped) || ped == player) {
        return;
    }
    OutSlot weaponSlot;
    if (invokeNative<std::int32_t>(kWeaponQuery, ped, weaponSlot.pointer(), 1, 0, 0) == 0) {
        return;
    }
    invokeNative<void>(0x710311ADF0E20730, invokeNative<std::int32_t>(0x3B390A939AF0B5FC, ped, 0));
    invokeNative<void>(0x0CEDB728A1083FA7, invokeNative<std::int32_t>(0x3B390A939AF0B5FC, ped, 0),
                       1);
    invokeNative<void>(0xBAF20C5432058024, ped, 0, 0);
    const bool pedFlag = invokeNative<std::int32_t>(0x460BC76A0E10655E, ped) != 0;
    processPed(ped, AmmoMin, AmmoMax, pedFlag);
    for (const std::uint32_t identifier : kPedIdentifiers) {
        invokeNative<void>(0x1913FE4CBF41C463, ped, identifier, 1);
    }
}

}  // namespace

void runFramePass() {
    fillWeaponList();
    const auto player = invokeNative<std::int32_t>(0x096275889B8E0EE0);
    const auto position = invokeNative<PaddedVector3>(0xA86D5F069399F44D, player, 1, 0);
    invokeNative<std::int32_t>(kWeaponQuery, player, playerWeaponSlot.pointer(), 1, 0, 0);
    const auto itemSet = invokeNative<std::int32_t>(0xA1AF16083320065A, 1);
    const auto count = invokeNative<std::int32_t>(0x59B57C4B06531E1E, position.x, position.y,
                                                  position.z, kRadius, itemSet, 1);
    handleDropHotKey(player, playerWeaponSlot.value());
    for (std::int32_t index = 0; index < count; ++index) {
        handleItem(index, itemSet, player);
    }
    invokeNative<void>(0x712BC69F10549B92, itemSet);
    scriptWait(0);
}

void runFrameLoop() {
    for (;;) {
        runFramePass();
    }
}
