#pragma once
// HospitalBoard: the hospital's level and its way to the next one, on a small board that stands
// over the hospital on the play screen ("LEVEL 2", a bar filling toward the next level; the count
// itself is HospitalProgress's label on the board).
//
// After every frame's updates it puts the board at the anchor's projection, lifted by `lift`
// canvas units and slid in from a side edge so the whole board stays on the screen, and shows it
// only while the anchor is in front of the camera and on the screen (the hospital marker points
// the way when it is not) and the board stays below `keepBelow` canvas units from the top of the
// safe area (under a notch's depth), where the top row stands, so it never slips under the
// counter. The level and the bar are rewritten only when the level or the count has changed, so a
// steady frame writes no text.
#include "scene/Component.h"

namespace Kiln {
class Camera;
class GameObject;
class Image;
class TextLabel;
class UiRect;
} // namespace Kiln

namespace Orv::Wardhopper {

class Hospital;

class HospitalBoard : public Kiln::Component {
public:
    // Scene data.
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetCamera(Kiln::Camera* camera) { _camera = camera; }
    void SetAnchor(Kiln::GameObject* anchor) { _anchor = anchor; }
    // The board's rectangle (moved) and what is drawn of it (switched off when out of sight).
    void SetBoard(Kiln::UiRect* board) { _board = board; }
    void SetBody(Kiln::GameObject* body) { _body = body; }
    void SetLevelText(Kiln::TextLabel* text) { _levelText = text; }
    void SetFill(Kiln::Image* fill) { _fill = fill; }
    void SetLift(float units) { _lift = units; }
    void SetKeepBelow(float units) { _keepBelow = units; }

    bool IsOnScreen() const { return _onScreen; }

    void LateUpdate() override;

private:
    void Refresh();

    Hospital* _hospital = nullptr;
    Kiln::Camera* _camera = nullptr;
    Kiln::GameObject* _anchor = nullptr;
    Kiln::UiRect* _board = nullptr;
    Kiln::GameObject* _body = nullptr;
    Kiln::TextLabel* _levelText = nullptr;
    Kiln::Image* _fill = nullptr;
    float _lift = 0.0f;
    float _keepBelow = 0.0f;
    bool _onScreen = false;
    int _shownLevel = -1;
    int _shownCount = -1;
};

} // namespace Orv::Wardhopper
