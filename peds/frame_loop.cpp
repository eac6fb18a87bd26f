#include "peds/frame_loop.h"

#include <array>

#include "host/natives.h"
#include "peds/process_ped.h"
#include "peds/weapon_list.h"
#include "platform/platform.h"
#include "settings/settings.h"

std::int64_t lastDropTime = platform::monotonicNanos();

namespace {

constexpr float kNearbyRadius = 200.0F;  // game units: metres, by our reading
constexpr std::int64_t kDropCooldownNanos = 200000000;
// Config flags set on every ped the rules have handled.
constexpr std::array<std::int32_t, 1> kPedConfigFlags = {PCF_DisableReloadMultiplier};

// Lives for the whole loop: a pass in which the query writes nothing reads
// the player's weapon of an earlier pass.
OutSlot playerWeapon;

bool keyDown(std::int32_t virtualKey) {
    return (static_cast<std::uint16_t>(platform::asyncKeyState(virtualKey)) & 0x8000U) != 0;
}

// Both keys held: the player drops the weapon in hand, but never a knife,
// and at most once per 200 ms.
void handleDropHotKey(Ped player, Hash weaponInHand) {
    if (!keyDown(DropKey1) || !keyDown(DropKey2)) {
        return;
    }
    const std::int64_t now = platform::monotonicNanos();
    if (now - lastDropTime < kDropCooldownNanos) {
        return;
    }
    if (isWeaponKnife(weaponInHand)) {
        return;
    }
    makePedDropWeapon(player, true, kPrimaryHand, true, true);
    lastDropTime = now;
}

bool isHumanPed(Entity entity) {
    return doesEntityExist(entity) && isEntityAPed(entity) && isPedHuman(entity);
}

void handleItem(std::int32_t index, ItemSet itemSet, Ped player) {
    const Ped ped = getEntityFromItem(getIndexedItemInItemset(index, itemSet));
    if (!isHumanPed(ped) || ped == player) {
        return;
    }
    OutSlot weapon;  // processPed asks again; only "armed or not" counts here
    if (!getCurrentPedWeapon(ped, weapon, true, kPrimaryHand, false)) {
        return;
    }
    // A weapon that leaves the ped's hand falls to the ground as an object.
    activatePhysics(getCurrentPedWeaponEntityIndex(ped, kPrimaryHand));
    setEntityHasGravity(getCurrentPedWeaponEntityIndex(ped, kPrimaryHand), true);
    setPedCanPlayGestureAnims(ped, 0, 0);
    const bool pedFlag = isPedOnMount(ped);
    processPed(ped, AmmoMin, AmmoMax, pedFlag);
    for (const std::int32_t flag : kPedConfigFlags) {
        setPedConfigFlag(ped, flag, true);
    }
}

}  // namespace

void runFramePass() {
    fillWeaponList();
    const Ped player = playerPedId();
    const PaddedVector3 position = getEntityCoords(player, true, false);
    getCurrentPedWeapon(player, playerWeapon, true, kPrimaryHand, false);
    const ItemSet itemSet = createItemset(true);
    const std::int32_t count =
        getEntitiesNearPoint(position.x, position.y, position.z, kNearbyRadius, itemSet, 1);
    handleDropHotKey(player, playerWeapon.value());
    for (std::int32_t index = 0; index < count; ++index) {
        handleItem(index, itemSet, player);
    }
    destroyItemset(itemSet);
    scriptWait(0);
}

void runFrameLoop() {
    for (;;) {
        runFramePass();
    }
}
