#pragma once
// Canvases: the root of a user-interface tree. A root canvas fills the
// screen; its rectangle is measured in canvas units, which a CanvasScaler
// derives from a reference resolution. With a camera the canvas plane sits
// planeDistance in front of it and fills its view; without one, world units
// are screen pixels.
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/world_system.h"

namespace eng {

struct ScreenSize;

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

    static constexpr std::string_view typeName = "CanvasScaler";
    static void describe(FieldList& f) {
        f.add("scaleMode", &CanvasScaler::scaleMode, ScaleMode::ScaleWithScreenSize);
        f.add("referenceResolution", &CanvasScaler::referenceResolution, Vec2{1920, 1080});
        f.add("matchMode", &CanvasScaler::matchMode, MatchMode::MatchWidthOrHeight);
        f.add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, 0.0f);
        f.add("constantScale", &CanvasScaler::constantScale, 1.0f);
        f.add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit, 100.0f);
    }

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    MatchMode matchMode = MatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    float constantScale = 1;
    float referencePixelsPerUnit = 100;

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFor(ScreenSize screen) const;
};

class Canvas : public Component {
public:
    static constexpr std::string_view typeName = "Canvas";
    static void describe(FieldList& f) {
        f.add("camera", &Canvas::camera);
        f.add("planeDistance", &Canvas::planeDistance, 100.0f);
        f.add("overrideSorting", &Canvas::overrideSorting, false);
        f.add("sortingLayer", &Canvas::sortingLayer, 0);
        f.add("sortingOrder", &Canvas::sortingOrder, 0);
    }

    Ref<Camera> camera;  // none: pixel units, no camera
    float planeDistance = 100;
    bool overrideSorting = false;  // nested canvases: sort by layer/order instead of hierarchy
    int sortingLayer = 0;
    int sortingOrder = 0;

    // No canvas above it.
    bool isRoot() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas();
    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor();
    // World units per canvas unit (of the root canvas).
    float worldUnitsPerCanvasUnit();
    // Places and sizes a root canvas for the current screen and camera; runs
    // every frame start and on enable. Nested canvases do nothing.
    void refreshLayout();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float scaleFactor_ = 1;
    float worldUnitsPerCanvasUnit_ = 1;
};

// Keeps every enabled root canvas fitted to the screen; added to a world by
// the first canvas that is enabled in it.
class CanvasLayoutSystem : public WorldSystem {
public:
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    void refreshAll();
    void onFrameStart() override { refreshAll(); }

private:
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace eng
