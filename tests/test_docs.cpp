// The README names the 51 listed weapons as the plug-in's table does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "peds/weapon_list.h"

namespace {

TEST(Docs, ReadmeListsTheListedWeaponsByName) {
    std::ifstream in(FLINTCACHE_README);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    ASSERT_FALSE(readme.empty());
    for (const ListedWeapon& weapon : kListedWeapons) {
        if (weapon.name.empty()) {
            EXPECT_NE(readme.find("0xCFF731A2"), std::string::npos);
        } else {
            EXPECT_NE(readme.find("`" + std::string(weapon.name) + "`"), std::string::npos)
                << weapon.name;
        }
    }
}

}  // namespace
