/*
 * Puts a SoundPlayer on a new object under links.parent and hands it its four sources as they
 * come, null ones included, before returning it.
 */
#include "city/SoundsBuilder.h"

#include "feedback/SoundPlayer.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace Orv::Wardhopper {

SoundPlayer& BuildSounds(Kiln::Scene& scene, const SoundsLinks& links)
{
    auto& player = scene.CreateObject("Sounds", links.parent).AddComponent<SoundPlayer>();
    player.SetStacker(links.stacker);
    player.SetHospital(links.hospital);
    player.SetMoneyView(links.moneyView);
    player.SetDoors(links.doors);
    return player;
}

} // namespace Orv::Wardhopper
