// SPDX-License-Identifier: MIT
#pragma once
// Recipes shared by the scene builders: one call makes one object (or a small group) with
// its components and settings.
#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game::recipes {

// Dark plum of the artwork's outlines, used for labels.
constexpr engine::Color kInk{0.23f, 0.16f, 0.33f, 1};
constexpr engine::Color kSky{0.53f, 0.78f, 0.98f, 1};
constexpr int kBackgroundOrder = -100;
// The click of every navigation button (the menu's, and a game's exits).
constexpr const char* kClickSound = "sfx/click";

// "Main Camera" at the origin, looking down +z, with a view halfHeight world units high.
engine::Handle<engine::Camera> mainCamera(float halfHeight = 5, engine::Color clear = kSky);

// "Background": a sprite behind everything, stretched over the view by a CameraResize on
// the camera (which also adjusts the camera for narrow screens and computes leftX).
engine::ObjectHandle fittedBackground(const std::string& sprite, engine::Handle<engine::Camera> camera);
// The same stretched by a BackgroundResize on the background itself (the camera is kept).
engine::ObjectHandle stretchedBackground(const std::string& sprite);

// One round thing of the landscape (sun, cloud, tree, flower): a sprite kept at its own
// proportions, placed relative to the view once the view is fitted to the screen, in front
// of the background and behind all play.
struct Prop {
    std::string sprite;               // e.g. "bg/sun"
    engine::Vec2 viewport{0.5f, 0.5f};  // point of the view, 0..1 across and up
    engine::Vec2 offset;              // world units from that point
    float scale = 1;
    int order = 0;                    // among the props: higher is in front
};
constexpr int kSceneryOrder = -90;  // props: kSceneryOrder + Prop::order, in front of the background
// "Scenery": one child per prop.
engine::ObjectHandle scenery(const std::vector<Prop>& props);
// A calm meadow for any scene on one of the landscape backgrounds: the sun at the top left,
// three clouds high up, trees and bushes at the lower sides, flowers along the bottom.
const std::vector<Prop>& meadowScenery();
// The sprite paths the props use, for a scene's list of sprites to load.
std::vector<std::string> spritesOf(const std::vector<Prop>& props);

// A screen canvas on 1280 x 800 reference pixels.
engine::ObjectHandle canvas(const std::string& name, int sortingOrder = 0);
// A dialog's dim reaching past the view: a window of another shape than the view shows bars
// beside it (above and below on a tall one), where a tap is beside the dialog's card too. A
// clear child of the dim, which draws nothing, reaches far past the view on every side, so a
// tap there is taken as a tap on the dim.
void dimBeyondView(engine::ObjectHandle dim, const std::string& name);

struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};  // point of the parent, 0..1
    engine::Vec2 position;            // offset from it in reference pixels
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};
};
// A canvas of that order holding a PressShield over the screen below it, for the dialogs
// given (each on a canvas of a higher order). While one of them is shown the banner ad is
// hidden: nothing bright stays over a dimmed dialog.
engine::ObjectHandle pressShield(int sortingOrder, const std::vector<engine::ObjectHandle>& dialogs);

// A picture under parent (kept in proportion).
engine::Handle<engine::Image> picture(engine::ObjectHandle parent, const std::string& name, const std::string& sprite,
                                      const Place& place);
// A picture that runs onClick when tapped. It squashes while held and bounces back when let
// go (ButtonBounce); a little margin around it still counts as the button, so a press on
// its rim is not lost while it is squashed. A tap within kSettleSeconds of the tap that
// loaded the scene does nothing (settle.h): the second tap of a double tap.
engine::ObjectHandle pictureButton(engine::ObjectHandle parent, const std::string& name, const std::string& sprite,
                                   const Place& place, std::function<void()> onClick);
// Starts the gentle pulse of a picture button made by pictureButton, inviting a tap; the next
// press ends it, and so does the end of its swells when a number of them is given.
void pulseUntilPressed(engine::ObjectHandle button, int swells = 0);
// The same for a pulse asked for again and again (at every tap somewhere else): one that still
// runs goes on as it is rather than jump back to the start of its swell.
void pulseAgain(engine::ObjectHandle button, int swells);
// A label under parent.
template <class Label = engine::Text>
engine::Handle<Label> label(engine::ObjectHandle parent, const std::string& name, const std::string& text,
                            const Place& place, float fontSize, engine::Color color = kInk);

}  // namespace game::recipes
