#pragma once
// The UI tests' shared fixture: a 540 x 960 screen (exactly half the reference layout, so canvas
// units are half a pixel), makers for canvases, images and buttons, and readers of what is drawn
// and what is hit.
#include "support/EngineFixture.h"
#include "support/TouchScript.h"

#include "render/DrawList.h"
#include "render/RenderWorld.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kiln::Testing {

using Events = std::vector<std::string>;

inline void ExpectNear(Vector2 actual, Vector2 expected, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class UiFixture : public EngineFixture {
protected:
    UiFixture() { engine.Render().SetScreenSize(540, 960); }

    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0)
    {
        Canvas& canvas = Make(name).AddComponent<Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    // An image of `size` canvas units whose centre sits `offset` units from the parent's centre.
    Image& MakeImage(const std::string& name, GameObject& parent, Vector2 offset, Vector2 size)
    {
        GameObject& o = Make(name, &parent);
        UiRect& rect = o.AddComponent<UiRect>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(offset);
        return o.AddComponent<Image>();
    }

    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 offset, Vector2 size)
    {
        Image& image = MakeImage(name, parent, offset, size);
        return image.Object().AddComponent<Button>();
    }

    std::vector<UiQuad> Draw()
    {
        DrawList list;
        engine.Render().Collect(list);
        return list.ui;
    }

    Events HitNames(Vector2 point)
    {
        std::vector<UiGraphic*> hits;
        engine.Ui().RaycastAll(point, hits);
        Events names;
        for (UiGraphic* g : hits)
            names.push_back(g->Object().Name());
        return names;
    }

    TouchScript touch { engine };
};

} // namespace Kiln::Testing
