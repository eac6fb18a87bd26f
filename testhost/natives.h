// Readable names for the natives that the plug-in calls, for the test and
// sandbox programs. The plug-in itself names each native only by its hash.
#pragma once

#include <cstdint>

namespace natives {

// Each value is the full 64-bit hash that nativeInit hands to onInit. CollectingBackend keeps it
// in pendingHash_, where a subclass can compare it with these names in onCall. A mistyped digit
// still compiles and merely stops matching.
inline constexpr std::uint64_t kRatioNumerator = 0x82368787EA73C0F7;
inline constexpr std::uint64_t kRatioDenominator = 0x15D757606D170C3C;
inline constexpr std::uint64_t kAmmoTypeOf = 0x5C2EA6C44F515F34;
inline constexpr std::uint64_t kPair1 = 0x695D7C26DE65C423;
inline constexpr std::uint64_t kPair2 = 0x9934E9C42D52D87E;
// The unsigned type matters: this value is above 0x7FFFFFFFFFFFFFFF, the signed 64-bit maximum, so
// a signed constant would turn negative and print differently.
inline constexpr std::uint64_t kMeasure = 0xFB6BA510A533DF81;
// The digit ending such a name only tells entries apart: the hashes of a numbered group are not
// consecutive, so one cannot be reached by adding to another.
inline constexpr std::uint64_t kRatioTerm1 = 0xEF3A8772F085B4AA;
inline constexpr std::uint64_t kRatioTerm2 = 0x3BDFCF25B58B0415;
inline constexpr std::uint64_t kRatioTerm3 = 0x0E99E3BF11BB6367;
inline constexpr std::uint64_t kDirectTerm1 = 0x3317DEDB88C95038;
inline constexpr std::uint64_t kDirectTerm2 = 0xD839450756ED5A80;
inline constexpr std::uint64_t kBurstPrelude = 0x78030C7867D8B9B6;
inline constexpr std::uint64_t kDropCall = 0xCEF4C65DE502D367;
inline constexpr std::uint64_t kKindOf = 0xDA76A9F39210D365;
inline constexpr std::uint64_t kKindKeyOf = 0xD42514C182121C23;
inline constexpr std::uint64_t kAmount = 0xD53343AA4FB7DD28;
inline constexpr std::uint64_t kGrantAmmoType = 0xB6CFEC32E3742779;
inline constexpr std::uint64_t kGrantWeaponAmmo = 0xDCD2A934D65CB497;
inline constexpr std::uint64_t kAddAmmo = 0x5FD1E1F011E76D7E;
inline constexpr std::uint64_t kEquip = 0x3EDCB0505123623B;
inline constexpr std::uint64_t kClose = 0xFBAA1E06B6BCA741;
inline constexpr std::uint64_t kAmmoTest = 0x39D22031557946C1;
inline constexpr std::uint64_t kPedFlag = 0x460BC76A0E10655E;
inline constexpr std::uint64_t kFallbackStep = 0xA21C51255B205245;
// The leading zero counts among the sixteen digits. Printed as hex without padding this becomes
// 556E9D2ECF39D01, fifteen digits; kRatioTerm3 and kPlayerPed shorten the same way.
inline constexpr std::uint64_t kWeaponTest = 0x0556E9D2ECF39D01;
inline constexpr std::uint64_t kGroupWeapon = 0x9F67929D98E7C6E8;
inline constexpr std::uint64_t kGiveWeapon = 0xADF692B254977C0C;
inline constexpr std::uint64_t kKindTest1 = 0x705BE297EEBDB95D;
inline constexpr std::uint64_t kKindTest2 = 0x959383DCD42040DA;
inline constexpr std::uint64_t kKindTest3 = 0x30E7C16B12DA8211;
inline constexpr std::uint64_t kKindStep1 = 0xF25DF915FA38C5F3;
inline constexpr std::uint64_t kKindStep2 = 0x899A04AFCC725D04;
inline constexpr std::uint64_t kPlayerPed = 0x096275889B8E0EE0;
inline constexpr std::uint64_t kPosition = 0xA86D5F069399F44D;
inline constexpr std::uint64_t kNewItemSet = 0xA1AF16083320065A;
inline constexpr std::uint64_t kReleaseItemSet = 0x712BC69F10549B92;
inline constexpr std::uint64_t kDropForbidden = 0x792E3EF76C911959;
// Being compile-time constants, these can serve as case labels, and two equal hashes in one switch
// are then a compile error.
inline constexpr std::uint64_t kValid1 = 0xD42BD6EB2E0F1677;
inline constexpr std::uint64_t kValid2 = 0xCF8176912DDA4EA5;
inline constexpr std::uint64_t kValid3 = 0xB980061DA992779D;
inline constexpr std::uint64_t kIdentifier = 0x1913FE4CBF41C463;
inline constexpr std::uint64_t kAreaQuery = 0x59B57C4B06531E1E;
inline constexpr std::uint64_t kPedOfItem = 0xEE04C0AFD4EFAF0E;
inline constexpr std::uint64_t kWeaponQuery = 0x3A87E44BB9A01D54;
inline constexpr std::uint64_t kCodeQuery = 0xD75960F6BD9EA49C;
inline constexpr std::uint64_t kItemAtIndex = 0x275A2E2C0FAB7612;
// Because these are inline, a new constant needs no definition in a source file, however many
// files include the header.
inline constexpr std::uint64_t kGroupNameHash = 0xFD340785ADF8CFB7;

}  // namespace natives
