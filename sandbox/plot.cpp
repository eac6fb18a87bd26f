/*
 * Draws the run as an SVG, built as text from top to bottom: heading, one lane per looked-after
 * ped, then the frame axis. Which peds get a lane comes from summarise, and which changes are
 * supplies or resupplies from SupplyLog, so the picture follows the same rules as the printed
 * report. Markers are gathered by ped first and drawn lane by lane afterwards.
 */
#include "sandbox/plot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "sandbox/report.h"

namespace sandbox {
namespace {

// Layout in SVG units. A lane and its gap take 46 + 6 = 52, so the third lane starts at 70 + 2 *
// 52 = 174.
constexpr double kLeft = 110.0;
constexpr double kWidth = 880.0;
constexpr double kTop = 70.0;
constexpr double kLane = 46.0;
constexpr double kGap = 6.0;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::string plotText(const World& world, std::int32_t frames) {
    const StreetSummary street = summarise(world);
    // Holds ped indexes: a lane's number and its ped's index differ once a ped is skipped.
    std::vector<std::size_t> lanes;
    for (std::size_t i = 0; i < world.peds().size(); ++i) {
        if (street.peds[i].lookedAfter) {
            lanes.push_back(i);
        }
    }
    // Markers from what changed, told apart as the report does.
    std::vector<std::vector<std::int32_t>> supplies(world.peds().size());
    std::vector<std::vector<std::int32_t>> resupplies(world.peds().size());
    std::vector<std::vector<std::int32_t>> drops(world.peds().size());
    // The log knows a first supply by its address, so the loop has to walk this same chronicle by
    // reference, not a copy.
    const SupplyLog log(world.chronicle());
    for (const Change& change : world.chronicle()) {
        if (log.isSupply(change)) {
            supplies[change.ped].push_back(change.frame);
        } else if (log.isResupply(change)) {
            resupplies[change.ped].push_back(change.frame);
        } else if (change.kind == Change::Kind::WeaponDropped) {
            drops[change.ped].push_back(change.frame);
        }
    }
    // Three lanes give 70 + 3 * 52 + 30 = 256; the last 30 hold the axis labels.
    const double height = kTop + static_cast<double>(lanes.size()) * (kLane + kGap) + 30.0;
    // At least 1, so that a run of zero frames does not divide by zero.
    const double span = std::max(frames, 1);
    // With a span of 600, frame 300 falls at 110 + 300 * 880 / 600 = 550.
    auto x = [span](double frame) { return kLeft + frame * kWidth / span; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1050\" height=\"" << number(height)
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"10\" y=\"22\" font-size=\"15\">flintcache sandbox: \""
        << world.scenario().name << "\", ammunition per ped over " << frames << " frames</text>\n"
        << "<text x=\"10\" y=\"44\"><tspan fill=\"#2a8a2a\">&#9650; supply</tspan>   "
           "<tspan fill=\"#1f5fbf\">&#9679; resupply</tspan>   "
           "<tspan fill=\"#c0392b\">| weapon dropped</tspan>   line: rounds carried for the "
           "ped's first weapon, scaled to the lane</text>\n";
    // Long runs are thinned to about two points per pixel.
    const std::size_t step =
        std::max<std::size_t>(1, static_cast<std::size_t>(span / (2 * kWidth)));
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        const std::size_t index = lanes[lane];
        const PedState& ped = world.peds()[index];
        const double top = kTop + static_cast<double>(lane) * (kLane + kGap);
        const double bottom = top + kLane;
        std::string name = std::to_string(ped.spec.handle);
        if (ped.incarnation > 1) {
            name.append(" #").append(std::to_string(ped.incarnation));
        }
        svg << "<rect x=\"" << kLeft << "\" y=\"" << number(top) << "\" width=\"" << kWidth
            << "\" height=\"" << kLane << "\" fill=\"#f4f4f4\"/>\n"
            << "<text x=\"10\" y=\"" << number(top + kLane / 2 + 4) << "\">ped " << name
            << "</text>\n";
        const std::vector<std::int32_t>& ammo = world.history()[index];
        // The history is empty when no frame was run, and max_element would then give an end
        // iterator that must not be read.
        const std::int32_t most = ammo.empty() ? 0 : *std::max_element(ammo.begin(), ammo.end());
        // Without rounds there is no line to draw, and the scaling below would divide by zero.
        if (most > 0) {
            svg << "<polyline fill=\"none\" stroke=\"#555\" stroke-width=\"1\" points=\"";
            // The step is 1 below 3520 frames; at 17600 frames it is 17600 / 1760 = 10.
            for (std::size_t frame = 0; frame < ammo.size(); frame += step) {
                // Leaves 4 units free above and below. With a most of 60, 60 rounds lie 42 above
                // the bottom, 30 rounds 23 and none 4.
                const double y = bottom - 4.0 - (kLane - 8.0) * ammo[frame] / most;
                svg << number(x(static_cast<double>(frame))) << "," << number(y) << " ";
            }
            svg << "\"/>\n<text x=\"" << kLeft + kWidth + 4 << "\" y=\"" << number(top + 10)
                << "\">" << most << "</text>\n";
        }
        // Drops hang from the lane's top edge and the other markers sit near the bottom, so a drop
        // and a supply in one frame both stay visible. Supplies come last and lie over resupplies.
        for (const std::int32_t frame : drops[index]) {
            svg << "<line x1=\"" << number(x(frame)) << "\" x2=\"" << number(x(frame)) << "\" y1=\""
                << number(top) << "\" y2=\"" << number(top + 9) << "\" stroke=\"#c0392b\"/>\n";
        }
        for (const std::int32_t frame : resupplies[index]) {
            svg << "<circle cx=\"" << number(x(frame)) << "\" cy=\"" << number(bottom - 6)
                << "\" r=\"4\" fill=\"#1f5fbf\"/>\n";
        }
        for (const std::int32_t frame : supplies[index]) {
            const double cx = x(frame);
            svg << "<polygon points=\"" << number(cx - 5) << "," << number(bottom - 1) << " "
                << number(cx + 5) << "," << number(bottom - 1) << " " << number(cx) << ","
                << number(bottom - 10) << "\" fill=\"#2a8a2a\"/>\n";
        }
    }
    svg << "<text x=\"" << kLeft << "\" y=\"" << number(height - 10) << "\">frame 0</text>\n"
        << "<text x=\"" << kLeft + kWidth - 60 << "\" y=\"" << number(height - 10) << "\">frame "
        << frames << "</text>\n</svg>\n";
    return svg.str();
}

}  // namespace sandbox
