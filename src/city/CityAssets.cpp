/*
 * Makes the patient kinds from the layout's tuning and wraps BuildCity in a level template.
 */
#include "city/CityAssets.h"

#include "scene/GameObject.h"

#include <utility>

namespace Orv::Wardhopper {

CityAssets::CityAssets(CityLayout layout, CityScreen screen)
    : _layout(std::move(layout))
    , _screen(screen)
    , _patients(MakePatientRepository(_layout.tuning))
{
    Kiln::Template city;
    city.name = "City";
    // Captures this, so the template must not outlive this component; each build overwrites _city.
    city.build = [this](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
        _city = BuildCity(scene, parent, _layout, _patients, _screen);
        return *_city.root;
    };
    _levels.levels.push_back(city);
    _levels.debugLevel = city;
}

} // namespace Orv::Wardhopper
