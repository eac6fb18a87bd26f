// The plug-in's own constants against the public record of the game
// (facts/*.tsv): its listed weapons by name and hash, the attach points its
// drops reach, the config flag it sets, and the right-arm bones. The plug-in keeps its constants
// written out, so that its code does not depend on these tables; here they
// must agree.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "facts/facts.h"
#include "host/natives.h"
#include "peds/weapon_list.h"

namespace {

TEST(GameFacts, ListedWeaponsAreTheGamesWeaponsByNameAndHash) {
    for (const ListedWeapon& listed : kListedWeapons) {
        const facts::Weapon* known = facts::weapon(listed.hash);
        if (listed.name.empty()) {
            // The one listed weapon no public table names.
            EXPECT_EQ(known, nullptr) << std::hex << "0x" << listed.hash
                                      << " is now in facts/weapons.tsv: give it its name";
            continue;
        }
        ASSERT_NE(known, nullptr) << listed.name << " is not in facts/weapons.tsv";
        EXPECT_EQ(known->name, listed.name);
    }
}

TEST(GameFacts, DropsReachTheHandsHolstersAndSlingsByTheirNames) {
    ASSERT_NE(facts::attachPoint(kPrimaryHand), nullptr);
    EXPECT_EQ(facts::attachPoint(kPrimaryHand)->shortName(), "HAND_PRIMARY");
    // The points flintcache's drops reach, as the community names them.
    const std::string expected =
        "HAND_PRIMARY HAND_SECONDARY PISTOL_R PISTOL_L KNIFE LASSO THROWER BOW BOW_ALTERNATE "
        "RIFLE RIFLE_ALTERNATE LANTERN TEMP_LANTERN MELEE";
    std::string reached;
    for (std::int32_t point = 0; point < kAttachPointCount; ++point) {
        const facts::AttachPoint* known = facts::attachPoint(point);
        ASSERT_NE(known, nullptr) << point;
        reached += (reached.empty() ? "" : " ") + std::string(known->shortName());
    }
    EXPECT_EQ(reached, expected);
    ASSERT_NE(facts::attachPoint(kAttachPointCount), nullptr);
    EXPECT_EQ(facts::attachPoint(kAttachPointCount)->shortName(), "HIP") << "the first one missed";
}

TEST(GameFacts, ConfigFlagIsCalledByItsCommunityName) {
    const facts::PedConfigFlag* flag = facts::pedConfigFlag(PCF_DisableReloadMultiplier);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->name, "PCF_DisableReloadMultiplier");
    EXPECT_EQ(PCF_DisableReloadMultiplier, 515);
}

// The bones whose hit lets a badly wounded ped drop its weapon, as the
// community's bone list has them.
TEST(GameFacts, RightArmBonesAreTheCommunitysIds) {
    const std::pair<const char*, std::int32_t> plugin[] = {
        {"SKEL_R_Hand", SKEL_R_Hand},
        {"SKEL_R_Forearm", SKEL_R_Forearm},
        {"SKEL_R_UpperArm", SKEL_R_UpperArm},
    };
    for (const auto& [name, id] : plugin) {
        const facts::Bone* known = facts::bone(name);
        ASSERT_NE(known, nullptr) << name << " is not in facts/bones.tsv";
        EXPECT_EQ(known->id, id) << name;
    }
}

}  // namespace
