/*
 * Plays one scripted game against the plug-in and judges each step by the events the host
 * recorded. load() gives the session the registered entry, so it comes before frame(), and
 * unload() comes last. A failed ASSERT leaves only the method it stands in; the caller runs on.
 */
#include "e2e/scene.h"

#include <gtest/gtest.h>

#include <string>

#include "host/natives.h"

namespace e2e {

using testhost::HostEvent;

Scene::Scene() {
    host.responder = game.responder();
    host.onWaitHook = [this] { session.yieldToDriver(); };
    game.set(natives::PLAYER_PED_ID, kPlayer);
    game.setVector(natives::GET_ENTITY_COORDS, 1.0F, 2.0F, 3.0F);
    game.set(natives::CREATE_ITEMSET, 0x55);
    game.setItems(0, {});
}

void Scene::load() {
    std::string error;
    ASSERT_TRUE(session.load(error)) << error;
    ScriptEntry entry = nullptr;
    ModuleHandle module = nullptr;
    for (const HostEvent& event : host.events) {
        if (event.kind == HostEvent::Kind::Register) {
            entry = event.entry;
            module = event.module;
        }
    }
    ASSERT_NE(entry, nullptr) << "flintcache.asi registered no script";
    EXPECT_EQ(module, reinterpret_cast<ModuleHandle>(session.pluginModule()));
    session.setEntry(entry);
}

void Scene::frame() {
    // The event list keeps growing over the scene, so only events from this index on belong to
    // this frame; earlier waits would break the count of one.
    const std::size_t before = host.events.size();
    session.frame();
    std::vector<std::uint32_t> waits;
    for (std::size_t i = before; i < host.events.size(); ++i) {
        if (host.events[i].kind == HostEvent::Kind::Wait) {
            waits.push_back(host.events[i].waitMs);
        }
    }
    EXPECT_EQ(waits, std::vector<std::uint32_t>{0});
    EXPECT_EQ(host.events.back().kind, HostEvent::Kind::Wait);
}

void Scene::unload() {
    // Taken before the unload, because the Unregister event is compared with it afterwards.
    const auto module = reinterpret_cast<ModuleHandle>(session.pluginModule());
    session.unload();
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(host.events.back().kind, HostEvent::Kind::Unregister);
    EXPECT_EQ(host.events.back().module, module);
}

std::vector<std::uint64_t> supplyRangeOfOneStart() {
    Scene scene;
    scene.load();
    scene.game.armPed(100, 0x12345678);
    scene.game.setItems(1, {100});
    scene.frame();
    const std::vector<testhost::Call> draws = scene.host.callsOf(natives::GET_RANDOM_INT_IN_RANGE);
    scene.unload();
    EXPECT_EQ(draws.size(), 1U);
    // EXPECT_EQ does not stop the function, so no draw at all must still answer something: an
    // empty range, which never equals kBuiltInRange.
    return draws.empty() ? std::vector<std::uint64_t>{} : draws[0].words;
}

}  // namespace e2e
