#include "sandbox/report.h"

#include <cstdio>
#include <set>

namespace sandbox {
namespace {

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string cell(int value, bool shown) {
    return shown ? std::to_string(value) : "-";
}

}  // namespace

void printReport(const World& world, const RunFacts& facts, std::ostream& out) {
    const Scenario& scenario = world.scenario();
    char line[256];
    out << "flintcache sandbox: \"" << scenario.name << "\", " << facts.frames << " frames ("
        << static_cast<double>(facts.frames * World::kFrameNanos / 1000000) / 1000.0
        << " s of game time), seed " << facts.seed << "\n";
    out << "settings: " << facts.settings << "\n\n";
    std::snprintf(line, sizeof line, "%-8s %-10s %-6s %-10s %6s %7s %6s %6s %8s %9s %5s %6s\n",
                  "ped", "weapon", "listed", "kind", "grant", "refills", "ratio", "direct",
                  "fallback", "handovers", "drops", "ammo");
    out << line;
    int seen = 0;
    for (const PedState& ped : world.peds()) {
        const PedStats& s = ped.stats;
        std::string name = std::to_string(ped.spec.handle);
        if (ped.incarnation > 1) {
            name.append("#").append(std::to_string(ped.incarnation));
        }
        if (ped.spec.kind == 0xEA0BCD20) {
            name.append("*");
        }
        const std::string weapon = ped.spec.weapon == 0 ? "unarmed" : hex(ped.spec.weapon);
        const char* listed = ped.spec.weapon == 0                  ? ""
                             : isListedWeaponHash(ped.spec.weapon) ? "yes"
                                                                   : "no";
        const std::int32_t ammo = world.ammoOf(ped);
        const std::string grant = s.granted ? std::to_string(s.firstGrant) : "-";
        std::snprintf(line, sizeof line,
                      "%-8s %-10s %-6s %-10s %6s %7s %6s %6s %8s %9s %5s %6s%s\n", name.c_str(),
                      weapon.c_str(), listed, hex(ped.spec.kind).c_str(), grant.c_str(),
                      cell(s.refills, s.seen).c_str(), cell(s.ratioBursts, s.seen).c_str(),
                      cell(s.directBursts, s.seen).c_str(), cell(s.fallbacks, s.seen).c_str(),
                      cell(s.handovers, s.seen).c_str(), cell(s.drops, s.seen).c_str(),
                      ped.spec.weapon == 0 ? "-" : std::to_string(ammo).c_str(),
                      s.seen ? "" : "  (never handed to the rules)");
        out << line;
        seen += s.seen ? 1 : 0;
    }
    out << "\n* the doubled kind (0xEA0BCD20); #2 a later ped with a reused handle\n\n";
    const double perFrame =
        facts.frames > 0 ? static_cast<double>(world.nativeCalls()) / facts.frames : 0.0;
    std::snprintf(line, sizeof line,
                  "totals\n"
                  "  peds handed to the rules  %d of %zu\n"
                  "  ledger entries            %zu\n"
                  "  natives per frame         %.1f\n"
                  "  player hot-key drops      %d\n"
                  "  item sets                 %d created, %d released\n",
                  seen, world.peds().size(), world.ledgerEntries(), perFrame, world.playerDrops(),
                  world.setsCreated(), world.setsReleased());
    out << line;
}

}  // namespace sandbox
