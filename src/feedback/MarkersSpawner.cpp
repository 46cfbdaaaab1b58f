#include "feedback/MarkersSpawner.h"

#include "ambulance/Ambulance.h"
#include "ambulance/CharacterCarInteraction.h"
#include "districts/DistrictPatientSpawner.h"
#include "economy/Hospital.h"
#include "feedback/MarkerView.h"
#include "patients/Patient.h"
#include "patients/PatientsStacker.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/UiRect.h"

#include <algorithm>
#include <stdexcept>

namespace Orv::Wardhopper {

void MarkersSpawner::Start()
{
    _pool = std::make_unique<ComponentPool<MarkerView>>([this] { return MakePatientMarker(); }, _patientMarkersAmount);
    // Every patient of the city can lie at once at most; room for the usual districts' worth up
    // front keeps the first spawns from growing the table in play.
    _patientMarkers.reserve(64);
    _groupCounts.reserve(64);
    if (TutorialComplete()) {
        CreateHospitalMarker(false);
        CreateAmbulanceMarker(true);
    }
    Subscribe();
    // A district may have laid its patients before this first frame (the start district fills as
    // the level loads); they are marked as if their spawn had come now.
    for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners())
        for (Patient* patient : spawner->Patients())
            ShowPatientMarker(*patient);
}

void MarkersSpawner::LateUpdate()
{
    // Markers are placed now (their own LateUpdate may come later in this frame and places
    // them the same), then each one held at the edge joins the first earlier one it overlaps.
    const std::size_t count = _patientMarkers.size();
    // Grows only with the table of patients, which grows only for a patient never seen before.
    if (_groupCounts.size() < count)
        _groupCounts.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        _groupCounts[i] = 0;
        if (MarkerView* marker = _patientMarkers[i].second)
            marker->Refresh();
    }
    for (std::size_t i = 0; i < count; ++i) {
        MarkerView* marker = _patientMarkers[i].second;
        if (!marker)
            continue;
        std::size_t lead = i;
        if (marker->IsAtEdge()) {
            const float reach = marker->DiscPixels();
            for (std::size_t j = 0; j < i && lead == i; ++j) {
                const MarkerView* other = _patientMarkers[j].second;
                if (other && _groupCounts[j] > 0 && other->IsAtEdge()
                    && glm::length(other->PlacedPosition() - marker->PlacedPosition()) < reach)
                    lead = j;
            }
        }
        ++_groupCounts[lead];
    }
    for (std::size_t i = 0; i < count; ++i)
        if (MarkerView* marker = _patientMarkers[i].second) {
            marker->Cover(_groupCounts[i] == 0);
            marker->ShowCount(std::max(1, _groupCounts[i]));
            FadeOverKeepClear(marker, true);
        }
    if (_ambulanceMarker && _ambulanceMarker->Object().ActiveSelf()) {
        _ambulanceMarker->Refresh();
        FadeOverKeepClear(_ambulanceMarker, false);
    }
    if (_hospitalMarker && _hospitalMarker->Object().ActiveSelf()) {
        _hospitalMarker->Refresh();
        FadeOverKeepClear(_hospitalMarker, false);
    }
}

void MarkersSpawner::FadeOverKeepClear(MarkerView* marker, bool patient) const
{
    const float half = marker->DiscPixels() * 0.5f;
    const Kiln::Vector2 at = marker->PlacedPosition();
    bool crosses = false;
    const auto check = [&](const std::vector<const Kiln::UiRect*>& rects) {
        for (const Kiln::UiRect* rect : rects) {
            if (!rect || !rect->Object().ActiveInHierarchy())
                continue;
            const Kiln::ScreenRect r = rect->ScreenRectangle();
            crosses = crosses
                || (at.x + half > r.min.x && at.x - half < r.max.x && at.y + half > r.min.y && at.y - half < r.max.y);
        }
    };
    check(_keepClear);
    if (patient)
        check(_patientKeepClear);
    marker->Fade(crosses);
}

void MarkersSpawner::OnDisable()
{
    if (_subscribed)
        Unsubscribe();
}

void MarkersSpawner::Subscribe()
{
    for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners()) {
        spawner->OnPatientsSpawned.Subscribe(this, &MarkersSpawner::ShowPatientsMarkers);
        spawner->OnPatientsDespawned.Subscribe(this, &MarkersSpawner::HidePatientsMarkers);
    }
    if (_stacker)
        _stacker->StackedPatient.Subscribe(this, &MarkersSpawner::HidePatientMarker);
    if (_carInteractions) {
        _carInteractions->CharacterEnterCar.Subscribe(this, &MarkersSpawner::OnCharacterEnterCar);
        _carInteractions->CharacterExitCar.Subscribe(this, &MarkersSpawner::OnCharacterExitCar);
    }
    _subscribed = true;
}

void MarkersSpawner::Unsubscribe()
{
    // Spawners gone since the first frame have left the registry; leaving one that was never
    // subscribed is harmless.
    for (DistrictPatientSpawner* spawner : DistrictPatientSpawner::AllPatientSpawners()) {
        spawner->OnPatientsSpawned.Unsubscribe(this, &MarkersSpawner::ShowPatientsMarkers);
        spawner->OnPatientsDespawned.Unsubscribe(this, &MarkersSpawner::HidePatientsMarkers);
    }
    if (_stacker)
        _stacker->StackedPatient.Unsubscribe(this, &MarkersSpawner::HidePatientMarker);
    if (_carInteractions) {
        _carInteractions->CharacterEnterCar.Unsubscribe(this, &MarkersSpawner::OnCharacterEnterCar);
        _carInteractions->CharacterExitCar.Unsubscribe(this, &MarkersSpawner::OnCharacterExitCar);
    }
    _subscribed = false;
}

MarkerView* MarkersSpawner::MakePatientMarker()
{
    if (!_patientMarker.build)
        throw std::logic_error("MarkersSpawner '" + Object().Name() + "' has no patient-marker template");
    Kiln::GameObject& copy = Object().OwnerScene().Instantiate(_patientMarker, &Object());
    MarkerView* marker = copy.GetComponent<MarkerView>();
    if (!marker)
        throw std::logic_error("the patient-marker template '" + _patientMarker.name + "' makes no MarkerView");
    return marker;
}

Kiln::Vector2 MarkersSpawner::ScreenSize() const
{
    return { static_cast<float>(_camera->ScreenWidth()), static_cast<float>(_camera->ScreenHeight()) };
}

void MarkersSpawner::ShowPatientMarker(Patient& patient)
{
    if (!_pool)
        return;
    std::pair<Patient*, MarkerView*>* entry = nullptr;
    for (auto& e : _patientMarkers)
        if (e.first == &patient)
            entry = &e;
    if (!entry)
        entry = &_patientMarkers.emplace_back(&patient, nullptr);
    // A patient shown twice (spawned, then pointed out by the tutorial) keeps one marker; a second
    // one would be left on the screen once the first went back.
    if (!entry->second)
        entry->second = _pool->Take();
    entry->second->ShowKind(static_cast<std::size_t>(patient.Type()));
    entry->second->Init(&patient.Object(), _camera, ScreenSize());
}

void MarkersSpawner::HidePatientMarker(Patient& patient)
{
    for (auto& e : _patientMarkers)
        if (e.first == &patient) {
            if (e.second) {
                e.second->Cover(false);
                e.second->ShowCount(1);
                _pool->Return(e.second);
            }
            e.second = nullptr;
            return;
        }
}

MarkerView* MarkersSpawner::PatientMarker(const Patient& patient) const
{
    for (const auto& e : _patientMarkers)
        if (e.first == &patient)
            return e.second;
    return nullptr;
}

void MarkersSpawner::ShowPatientsMarkers(const std::vector<Patient*>& patients)
{
    for (Patient* patient : patients)
        ShowPatientMarker(*patient);
}

void MarkersSpawner::HidePatientsMarkers(const std::vector<Patient*>& patients)
{
    for (Patient* patient : patients)
        HidePatientMarker(*patient);
}

void MarkersSpawner::CreateAmbulanceMarker(bool isActive)
{
    if (!_ambulanceMarker)
        return;
    _ambulanceMarker->Init(&_car->Object(), _camera, ScreenSize());
    _ambulanceMarker->Object().SetActive(isActive);
}

void MarkersSpawner::CreateHospitalMarker(bool isActive)
{
    Kiln::Scene& scene = Object().OwnerScene();
    MarkerView* previous = _hospitalMarker;
    Kiln::GameObject& copy = previous ? scene.InstantiateCopy(previous->Object(), &Object())
                                      : scene.Instantiate(_hospitalMarkerTemplate, &Object());
    // The old marker is no longer switched by getting in and out; left on, it would stay on the
    // screen for good.
    if (previous)
        previous->Object().SetActive(false);
    _hospitalMarker = copy.GetComponent<MarkerView>();
    if (!_hospitalMarker)
        throw std::logic_error(
            "the hospital-marker template '" + _hospitalMarkerTemplate.name + "' makes no MarkerView");
    _hospitalMarker->Init(&_hospital->Object(), _camera, ScreenSize());
    copy.SetActive(isActive);
}

void MarkersSpawner::OnCharacterEnterCar()
{
    if (_ambulanceMarker)
        _ambulanceMarker->Object().SetActive(false);
    if (_hospitalMarker)
        _hospitalMarker->Object().SetActive(true);
}

void MarkersSpawner::OnCharacterExitCar()
{
    if (_ambulanceMarker)
        _ambulanceMarker->Object().SetActive(true);
    if (_hospitalMarker)
        _hospitalMarker->Object().SetActive(false);
}

} // namespace Orv::Wardhopper
