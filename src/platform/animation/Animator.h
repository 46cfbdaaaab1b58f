#pragma once
// Animator: a small procedural animation controller.
//
// Bones are child transforms named up front (AddBone) and found by name among the animator's
// descendants when it wakes. A state is a named pose function of time that writes offsets for
// some of those bones; states live on layers:
// - Each layer plays one state at a time. Play() of a different state cross-fades from the pose
//   the layer showed at that moment to the new state over BlendDuration(); Play() of the state
//   that is already playing leaves it running with its time untouched, so it can be asked for
//   every step.
// - Layers stack in index order: layer 0 over the rest pose, each higher layer over the result so
//   far, by its weight and only on the bones its state poses (an upper-body layer leaves the legs
//   to the base). Layer 0 weighs 1 and higher layers 0 until set.
// - Each time the animator starts running (its object switched on), every layer restarts from
//   its default state (the first state added to it) and the pose is applied at once, so a pooled
//   object never shows the pose it was last switched off in.
// Poses are advanced and applied in LateUpdate, after every state request of the frame. A running
// animator allocates nothing.
#include "math/Math.h"
#include "scene/Component.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kiln {

class Transform;

// Offsets from a bone's rest pose: position is added to the rest position (parent's units),
// rotation is applied after the rest rotation, scale multiplies the rest scale per axis.
struct BonePose {
    Vector3 position { 0.0f };
    Quaternion rotation = Math::Identity();
    Vector3 scale { 1.0f };
};

// The pose one state gives at one moment: an entry per bone, each with a weight saying how much
// the pose owns that bone (0: untouched, left to the layers beneath).
class Pose {
public:
    static constexpr int MaxBones = 16;

    Pose() = default;
    Pose(const Pose& other) { *this = other; }
    // Copies only the entries either side has touched: most animators drive a bone or two.
    Pose& operator=(const Pose& other);

    // The entry of `bone`, marked as fully posed. Indices outside [0, MaxBones) get a scratch
    // entry that is never applied, so a mistyped index cannot write outside the pose.
    BonePose& Bone(int bone);
    const BonePose& Get(int bone) const;
    float Weight(int bone) const;
    void SetWeight(int bone, float weight);
    // Every bone back to the rest offsets and unposed.
    void Clear();
    // One past the highest bone touched since the last Clear: every entry from here on is at
    // rest and unposed.
    int Extent() const { return _extent; }

private:
    void Touch(int bone) { _extent = bone + 1 > _extent ? bone + 1 : _extent; }

    std::array<BonePose, MaxBones> _bones {};
    std::array<float, MaxBones> _weights {};
    BonePose _scratch {};
    int _extent = 0;
};

namespace Detail {
// A turn worked out from two rotations (and a mix factor), kept with the exact bits it came from:
// most bones hold one turn for many frames (a patient lying, doors shut) while other parts of the
// pose move, and slerp and normalize are the dearest part of a pose.
struct TurnMemo {
    Quaternion from = Math::Identity();
    Quaternion by = Math::Identity();
    float s = 0.0f;
    Quaternion result = Math::Identity();
    bool valid = false;
};
} // namespace Detail

// Fills `pose` (already cleared) for `time` seconds since the state began. Loop by using periodic
// functions of time; the animator does not wrap it.
using PoseFunction = std::function<void(float time, Pose& pose)>;

class Animator : public Component {
public:
    static constexpr int MaxLayers = 4;
    // Play()'s layer for "whichever layer holds the state" (the lowest one, if several do).
    static constexpr int AnyLayer = -1;

    Animator();

    // Names a child transform to drive; returns its bone index for pose functions. Bones are
    // looked up among this object's descendants (active or not), depth first, first match; a
    // name that is not found is reported once as a warning and that bone stays still. Adding a
    // bone after the animator woke looks it up at once. Beyond Pose::MaxBones, returns -1.
    int AddBone(std::string name);
    // Index of a named bone, or -1.
    int BoneIndex(std::string_view name) const;

    // Adds a state to `layer` (0 .. MaxLayers-1). The first state added to a layer is its default
    // and starts playing on it; a name already on that layer replaces that state's pose.
    void AddState(std::string name, int layer, PoseFunction pose);
    bool HasState(std::string_view name, int layer = AnyLayer) const;

    // Plays `stateName` on `layer` (AnyLayer: on the layer that holds it). Asking for the state
    // that is already playing on that layer leaves it running (its time is not reset). A name
    // that is not there is ignored with a warning, logged once per name.
    void Play(std::string_view stateName, int layer = AnyLayer);

    // Name of the state playing on `layer` ("" for none or a layer out of range).
    std::string_view CurrentState(int layer = 0) const;
    // Seconds the current state on `layer` has been playing (0 for none).
    float StateTime(int layer = 0) const;

    // Weight 0..1 (clamped) of `layer` over the layers beneath. The pose eases to a new weight
    // over BlendDuration() so switching a layer on or off does not snap; LayerWeight() gives the
    // weight as set.
    void SetLayerWeight(int layer, float weight);
    float LayerWeight(int layer) const;

    // Seconds of the cross-fade between states and of the ease to a new layer weight; 0 snaps.
    float BlendDuration() const { return _blendDuration; }
    void SetBlendDuration(float seconds) { _blendDuration = seconds > 0.0f ? seconds : 0.0f; }

    // Bones that were found on waking (for callers that want to check their naming).
    int BoneCount() const { return static_cast<int>(_bones.size()); }
    Kiln::Transform* BoneTransform(int bone) const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        int layer = 0;
        PoseFunction pose;
    };
    struct Bone {
        std::string name;
        Kiln::Transform* transform = nullptr;
        BonePose rest;
        Detail::TurnMemo applied; // rest rotation times the pose's
    };
    struct Layer {
        int state = -1; // index into _states, -1 for none
        int defaultState = -1;
        float time = 0.0f; // seconds in the current state
        float weight = 0.0f; // as set
        float shownWeight = 0.0f;
        float blendElapsed = 0.0f;
        bool blending = false;
        bool hasOutput = false; // `output` holds a pose shown since the last restart
        Pose from; // frozen pose the current cross-fade starts from
        Pose output; // the layer's last evaluated pose
        std::array<Detail::TurnMemo, Pose::MaxBones> turns {}; // this layer's mix, per bone
    };

    int FindState(std::string_view name, int layer) const;
    void StartState(int layerIndex, int state, bool blend);
    void ResolveBone(Bone& bone);
    // Advances by dt and writes the blended pose into the bones.
    void Evaluate(float dt);
    void WarnUnknownState(std::string_view name, int layer);

    std::vector<Bone> _bones;
    std::vector<State> _states;
    std::array<Layer, MaxLayers> _layers {};
    std::vector<std::string> _warnedNames; // unknown names already reported
    Pose _scratch;
    Pose _result;
    float _blendDuration = 0.15f;
    int _layerCount = 1;
    bool _bonesResolved = false;
};

} // namespace Kiln
