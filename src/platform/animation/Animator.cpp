/*
 * Turns named pose functions into local transforms on child objects, mixing up to four layers into
 * one pose. Bones and states are registered first, and Awake ties each bone name to a child and
 * records its rest transform. OnEnable puts the layers back to their default states, and
 * LateUpdate then calls Evaluate with the frame's time step. Evaluate runs each layer's state,
 * fades it from a frozen pose if a change is under way, mixes the layers upward into one result
 * and writes that over the rest transforms. Rotations go through small memos, so inputs that have
 * not changed cost a comparison instead of a slerp.
 */
#include "animation/Animator.h"

#include "core/Engine.h"
#include "log/Log.h"
#include "scene/GameObject.h"
#include "time/Time.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Kiln {

namespace {

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// beats a direct second child. The root itself is not compared. Returns null when nothing matches.
GameObject* FindDescendant(const GameObject& root, std::string_view name)
{
    for (GameObject* child : root.Children()) {
        if (child->Name() == name)
            return child;
        if (GameObject* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

// Mixes b over a by s, with the rotation taking the short way round.
void MixInto(BonePose& a, const BonePose& b, float s)
{
    a.position = Math::Lerp(a.position, b.position, s);
    a.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, s));
    a.scale = Math::Lerp(a.scale, b.scale, s);
}

// Compares representation, not value: 0.0 and -0.0 differ, which costs one extra computation but
// cannot return a wrong turn. It suits only types without padding bytes, such as the quaternions
// and floats passed here.
template <class T> bool SameBits(const T& x, const T& y)
{
    return std::memcmp(&x, &y, sizeof(T)) == 0;
}

bool Holds(const Detail::TurnMemo& memo, const Quaternion& from, const Quaternion& by, float s)
{
    return memo.valid && SameBits(memo.from, from) && SameBits(memo.by, by) && SameBits(memo.s, s);
}

// Makes `memo` hold the turn worked out from (from, by, s): as it is when it already does, a copy
// of `neighbour` (the bone before's: bones often turn alike, as the four tyres of a car do) when
// that does, else worked out afresh by `turn`.
template <class Turn>
const Quaternion& Remember(Detail::TurnMemo& memo, const Detail::TurnMemo* neighbour, const Quaternion& from,
    const Quaternion& by, float s, Turn&& turn)
{
    // The bone's own memo is tried first, since it matches whenever the inputs repeat from the
    // last evaluation. The neighbour helps when the inputs have just changed but two bones still
    // turn alike.
    if (Holds(memo, from, by, s))
        return memo.result;
    if (neighbour && Holds(*neighbour, from, by, s)) {
        memo = *neighbour;
        return memo.result;
    }
    memo.from = from;
    memo.by = by;
    memo.s = s;
    memo.result = turn();
    memo.valid = true;
    return memo.result;
}

// As above, with the turn taken from `memo` (or `neighbour`) when it was worked out from the very
// same bits.
void MixInto(BonePose& a, const BonePose& b, float s, Detail::TurnMemo& memo, const Detail::TurnMemo* neighbour)
{
    a.position = Math::Lerp(a.position, b.position, s);
    // Remember receives a.rotation by reference as part of the key, and the lambda reads it too.
    // That works because the key is stored and the turn computed before the result is assigned
    // back to a.rotation.
    a.rotation = Remember(memo, neighbour, a.rotation, b.rotation, s,
        [&] { return glm::normalize(glm::slerp(a.rotation, b.rotation, s)); });
    a.scale = Math::Lerp(a.scale, b.scale, s);
}

// The cross-fade of `from` into `to` at t (0..1). A bone posed by only one side keeps that side's
// offsets and fades its weight, so it hands over to the layers beneath rather than to the rest pose.
void CrossFade(const Pose& from, const Pose& to, float t, Pose& out)
{
    // Past both extents both sides are unposed: the result is too, as `out` was cleared.
    const int extent = std::max(from.Extent(), to.Extent());
    for (int b = 0; b < extent; ++b) {
        // Each side's weight is scaled by its share of the fade, and the mix factor is the
        // incoming share of the total. At t 0.25 with both weights 1, w is 1 and the factor 0.25.
        // If only `from` poses the bone, w is 0.75 and the factor 0, so its offsets stay whole.
        const float wa = from.Weight(b) * (1.0f - t);
        const float wb = to.Weight(b) * t;
        const float w = wa + wb;
        if (w <= 0.0f) {
            out.SetWeight(b, 0.0f);
            continue;
        }
        // Bone() marks the entry as fully posed, so the real weight has to be set after it. `out`
        // must be a different pose from both inputs, because they are still being read while it is
        // written.
        BonePose& entry = out.Bone(b);
        entry = from.Get(b);
        MixInto(entry, to.Get(b), wb / w);
        out.SetWeight(b, w);
    }
}

} // namespace

Pose& Pose::operator=(const Pose& other)
{
    if (this == &other)
        return *this;
    const std::size_t copied = static_cast<std::size_t>(other._extent);
    // Keeps the rule that entries from _extent on are at rest with weight 0. Assigning a pose of
    // extent 1 to one of extent 3 copies entry 0 and resets entries 1 and 2; anything beyond is
    // already at rest on both sides.
    const std::size_t reset = static_cast<std::size_t>(std::max(_extent, other._extent));
    for (std::size_t b = 0; b < copied; ++b) {
        _bones[b] = other._bones[b];
        _weights[b] = other._weights[b];
    }
    for (std::size_t b = copied; b < reset; ++b) {
        _bones[b] = BonePose {};
        _weights[b] = 0.0f;
    }
    _scratch = other._scratch;
    _extent = other._extent;
    return *this;
}

BonePose& Pose::Bone(int bone)
{
    if (bone < 0 || bone >= MaxBones) {
        _scratch = BonePose {};
        return _scratch;
    }
    Touch(bone);
    // Each call sets the weight back to 1, so a pose function that wants a partial weight must
    // call SetWeight after Bone, not before.
    _weights[static_cast<std::size_t>(bone)] = 1.0f;
    return _bones[static_cast<std::size_t>(bone)];
}

const BonePose& Pose::Get(int bone) const
{
    static const BonePose rest {};
    if (bone < 0 || bone >= MaxBones)
        return rest;
    return _bones[static_cast<std::size_t>(bone)];
}

float Pose::Weight(int bone) const
{
    if (bone < 0 || bone >= MaxBones)
        return 0.0f;
    return _weights[static_cast<std::size_t>(bone)];
}

void Pose::SetWeight(int bone, float weight)
{
    if (bone < 0 || bone >= MaxBones)
        return;
    // Touches the bone even for weight 0, so that Clear and assignment also cover entries that
    // were only given a weight. The offsets are left as they are.
    Touch(bone);
    _weights[static_cast<std::size_t>(bone)] = Math::Clamp01(weight);
}

void Pose::Clear()
{
    for (std::size_t b = 0; b < static_cast<std::size_t>(_extent); ++b) {
        _bones[b] = BonePose {};
        _weights[b] = 0.0f;
    }
    _extent = 0;
}

Animator::Animator()
{
    _bones.reserve(Pose::MaxBones);
    _states.reserve(8);
    // Both weights are set so that the base layer counts in full from the start instead of easing
    // up from 0.
    _layers[0].weight = 1.0f;
    _layers[0].shownWeight = 1.0f;
}

int Animator::AddBone(std::string name)
{
    if (static_cast<int>(_bones.size()) >= Pose::MaxBones) {
        Log::Warning("Animator on '" + Object().Name() + "': more than " + std::to_string(Pose::MaxBones) + " bones, '"
            + name + "' is not driven");
        return -1;
    }
    _bones.push_back(Bone { std::move(name), nullptr, BonePose {}, Detail::TurnMemo {} });
    // Before Awake the bone just waits in the list, as Awake resolves the whole list. Afterwards
    // nothing else would look it up, so it is done here.
    if (_bonesResolved)
        ResolveBone(_bones.back());
    return static_cast<int>(_bones.size()) - 1;
}

int Animator::BoneIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

Transform* Animator::BoneTransform(int bone) const
{
    if (bone < 0 || bone >= static_cast<int>(_bones.size()))
        return nullptr;
    return _bones[static_cast<std::size_t>(bone)].transform;
}

void Animator::ResolveBone(Bone& bone)
{
    GameObject* found = FindDescendant(Object(), bone.name);
    if (!found) {
        bone.transform = nullptr;
        Log::Warning("Animator on '" + Object().Name() + "': no child named '" + bone.name + "'");
        return;
    }
    bone.transform = &found->Transform();
    // The rest pose is whatever the child's local transform is at this moment, and later offsets
    // build on it. A child moved before this point keeps that placement as its rest.
    bone.rest.position = bone.transform->LocalPosition();
    bone.rest.rotation = bone.transform->LocalRotation();
    bone.rest.scale = bone.transform->LocalScale();
}

void Animator::AddState(std::string name, int layer, PoseFunction pose)
{
    if (layer < 0 || layer >= MaxLayers) {
        Log::Warning("Animator on '" + Object().Name() + "': state '" + name + "' is on layer " + std::to_string(layer)
            + ", which does not exist");
        return;
    }
    for (State& state : _states) {
        if (state.layer == layer && state.name == name) {
            // Replacing the function in place keeps the state's index, so a layer already playing
            // it carries on with its time untouched.
            state.pose = std::move(pose);
            return;
        }
    }
    _states.push_back(State { std::move(name), layer, std::move(pose) });
    // Layers refer to states by index, not by pointer, because the vector may move its elements as
    // it grows.
    const int index = static_cast<int>(_states.size()) - 1;
    Layer& l = _layers[static_cast<std::size_t>(layer)];
    if (l.defaultState < 0) {
        l.defaultState = index;
        if (l.state < 0)
            StartState(layer, index, false);
    }
    _layerCount = std::max(_layerCount, layer + 1);
}

int Animator::FindState(std::string_view name, int layer) const
{
    int best = -1;
    for (std::size_t i = 0; i < _states.size(); ++i) {
        const State& state = _states[i];
        if (state.name != name)
            continue;
        if (layer == AnyLayer) {
            // Keeps the match on the lowest layer regardless of the order in which states were
            // added. With a name on layer 2 first and layer 0 later, the layer 0 state wins.
            if (best < 0 || state.layer < _states[static_cast<std::size_t>(best)].layer)
                best = static_cast<int>(i);
        } else if (state.layer == layer) {
            return static_cast<int>(i);
        }
    }
    return best;
}

bool Animator::HasState(std::string_view name, int layer) const
{
    return FindState(name, layer) >= 0;
}

void Animator::Play(std::string_view stateName, int layer)
{
    const int index = FindState(stateName, layer);
    if (index < 0) {
        WarnUnknownState(stateName, layer);
        return;
    }
    const int layerIndex = _states[static_cast<std::size_t>(index)].layer;
    Layer& l = _layers[static_cast<std::size_t>(layerIndex)];
    if (l.state == index)
        return;
    // Fades only if the layer has shown a pose since its last restart; otherwise `output` could be
    // left over from an earlier run.
    StartState(layerIndex, index, l.hasOutput && _blendDuration > 0.0f);
}

void Animator::StartState(int layerIndex, int state, bool blend)
{
    Layer& l = _layers[static_cast<std::size_t>(layerIndex)];
    // The fade starts from what was on screen, even in the middle of another fade, so an
    // interrupted blend does not jump.
    if (blend)
        l.from = l.output;
    l.blending = blend;
    l.blendElapsed = 0.0f;
    l.state = state;
    l.time = 0.0f;
}

void Animator::WarnUnknownState(std::string_view name, int layer)
{
    // Requests come every physics step; one line per name is enough to spot the typo.
    for (const std::string& warned : _warnedNames)
        if (warned == name)
            return;
    _warnedNames.emplace_back(name);
    std::string line = "Animator on '" + Object().Name() + "': no state named '" + std::string(name) + "'";
    if (layer != AnyLayer)
        line += " on layer " + std::to_string(layer);
    Log::Warning(line);
}

std::string_view Animator::CurrentState(int layer) const
{
    if (layer < 0 || layer >= MaxLayers)
        return {};
    const int state = _layers[static_cast<std::size_t>(layer)].state;
    if (state < 0)
        return {};
    // The view points into the stored state's name. Adding a state can move that string, so copy
    // the name if it must outlast such a call.
    return _states[static_cast<std::size_t>(state)].name;
}

float Animator::StateTime(int layer) const
{
    if (layer < 0 || layer >= MaxLayers || _layers[static_cast<std::size_t>(layer)].state < 0)
        return 0.0f;
    return _layers[static_cast<std::size_t>(layer)].time;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer < 0 || layer >= MaxLayers) {
        Log::Warning("Animator on '" + Object().Name() + "': no layer " + std::to_string(layer));
        return;
    }
    Layer& l = _layers[static_cast<std::size_t>(layer)];
    l.weight = Math::Clamp01(weight);
    // Until the animator has shown anything there is nothing to ease from.
    if (!IsRunning())
        l.shownWeight = l.weight;
    _layerCount = std::max(_layerCount, layer + 1);
}

float Animator::LayerWeight(int layer) const
{
    if (layer < 0 || layer >= MaxLayers)
        return 0.0f;
    return _layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::Awake()
{
    for (Bone& bone : _bones)
        ResolveBone(bone);
    _bonesResolved = true;
}

void Animator::OnEnable()
{
    for (int i = 0; i < _layerCount; ++i) {
        Layer& l = _layers[static_cast<std::size_t>(i)];
        // A state requested before this point is replaced by the default, so requests meant to
        // last must come after enabling.
        l.state = l.defaultState;
        l.time = 0.0f;
        l.blending = false;
        l.blendElapsed = 0.0f;
        l.hasOutput = false;
        l.shownWeight = l.weight;
    }
    // A zero step poses the bones at time 0 without advancing anything. It comes after the loop
    // because it reads the fields reset there.
    Evaluate(0.0f);
}

void Animator::LateUpdate()
{
    Evaluate(Engine().Time().DeltaTime());
}

void Animator::Evaluate(float dt)
{
    _result.Clear();
    for (int i = 0; i < _layerCount; ++i) {
        Layer& l = _layers[static_cast<std::size_t>(i)];
        if (_blendDuration <= 0.0f) {
            l.shownWeight = l.weight;
        } else {
            // The ease runs at constant speed, a full 0 to 1 change taking the whole duration.
            // With 0.15 s and a 0.03 s frame the step is 0.2, so five frames; a change of 0.5
            // takes half as long. The min and max stop it overshooting the target.
            const float step = dt / _blendDuration;
            if (l.shownWeight < l.weight)
                l.shownWeight = std::min(l.weight, l.shownWeight + step);
            else
                l.shownWeight = std::max(l.weight, l.shownWeight - step);
        }
        if (l.state < 0)
            continue;

        l.time += dt;
        const State& state = _states[static_cast<std::size_t>(l.state)];
        if (l.blending) {
            _scratch.Clear();
            if (state.pose)
                state.pose(l.time, _scratch);
            l.blendElapsed += dt;
            // The duration can be set to 0 in the middle of a fade; t is then 1 and the fade ends
            // on this evaluation without a division by zero.
            const float t = _blendDuration > 0.0f ? l.blendElapsed / _blendDuration : 1.0f;
            if (t >= 1.0f) {
                l.blending = false;
                l.output = _scratch;
            } else {
                l.output.Clear();
                CrossFade(l.from, _scratch, t, l.output);
            }
        } else {
            // Nothing to fade from: the state's pose is the layer's.
            l.output.Clear();
            if (state.pose)
                state.pose(l.time, l.output);
        }
        l.hasOutput = true;

        // Skipped only after the state has run, so a hidden layer keeps its time and output
        // current and fades in mid-motion rather than from its start.
        if (l.shownWeight <= 0.0f)
            continue;
        for (int b = 0; b < l.output.Extent(); ++b) {
            // The bone's own weight times the layer's. If the layers so far give x = 1 and this
            // one gives x = 3 with weight 0.5 on a layer shown at 0.5, s is 0.25 and x becomes
            // 1.5.
            const float s = l.output.Weight(b) * l.shownWeight;
            if (s > 0.0f)
                MixInto(_result.Bone(b), l.output.Get(b), s, l.turns[static_cast<std::size_t>(b)],
                    b > 0 ? &l.turns[static_cast<std::size_t>(b) - 1] : nullptr);
        }
    }

    // Every resolved bone is written, posed or not, so one that no layer poses any more returns to
    // its rest transform. Other changes to these local transforms are overwritten here.
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        Bone& bone = _bones[b];
        if (!bone.transform)
            continue;
        const BonePose& offset = _result.Get(static_cast<int>(b));
        bone.transform->SetLocalPosition(bone.rest.position + offset.position);
        // This product has no mix factor, so a constant 0 fills that part of the key. The rest
        // rotation is part of the key too, so bones share a result only if both their rests and
        // their offsets match.
        bone.transform->SetLocalRotation(Remember(bone.applied, b > 0 ? &_bones[b - 1].applied : nullptr,
            bone.rest.rotation, offset.rotation, 0.0f,
            [&] { return glm::normalize(bone.rest.rotation * offset.rotation); }));
        bone.transform->SetLocalScale(bone.rest.scale * offset.scale);
    }
}

} // namespace Kiln
