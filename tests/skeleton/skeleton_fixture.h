/*
 * Supplies one small skeleton, written as JSON text and run through the real parser, so tests that
 * use it also depend on the loader. Expected values in those tests are worked out by hand from the
 * numbers here. Changing a bone, slot, key or their order therefore means recalculating them.
 */
#pragma once
// A small skeleton shared by the runtime tests: an arm with a hand holding a
// tool, a spare tool in its own slot, and a few animations with known values.
#include <memory>

#include "engine/skeleton/skeleton_loader.h"

namespace skeleton_test {

// Tests address bones by position: root 0, arm 1, hand 2. Rotation keys add to the setup pose and
// scale keys multiply it, so "two" at 1 s puts the arm at 90 + 20 = 110°. "gold" replaces just the
// "Tool" attachment, which leaves "Spare" to be found through the default skin.
inline constexpr const char* kFixtureJson = R"({
  "name": "fixture",
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2}
  ],
  "slots": [
    {"name": "Body", "bone": "root", "attachment": "body", "color": [1, 0.5, 1, 1]},
    {"name": "Tool", "bone": "hand", "attachment": "Tool"},
    {"name": "Tool02", "bone": "root", "attachment": "Tool02"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "Body", "name": "body", "image": "body.svg", "width": 4, "height": 2},
      {"slot": "Tool", "name": "Tool", "image": "pickaxe.svg", "width": 2, "height": 2},
      {"slot": "Tool", "name": "Spare", "image": "spare.svg", "width": 1, "height": 1},
      {"slot": "Tool02", "name": "Tool02", "image": "shovel.svg", "width": 2, "height": 2}
    ]},
    {"name": "gold", "attachments": [
      {"slot": "Tool", "name": "Tool", "image": "gold.svg", "width": 2, "height": 2}
    ]}
  ],
  "animations": [
    {"name": "two", "duration": 2, "timelines": [
      {"property": "rotation", "bone": "arm", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 40}]}
    ]},
    {"name": "keys", "duration": 3, "timelines": [
      {"property": "translation", "bone": "root", "keys": [
        {"time": 0, "x": 0, "y": 0, "interpolation": "stepped"},
        {"time": 1, "x": 10, "y": 20},
        {"time": 2, "x": 30, "y": 40}
      ]},
      {"property": "scale", "bone": "hand", "keys": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 2, "y": 3}]},
      {"property": "attachment", "slot": "Tool", "keys": [
        {"time": 0.5, "attachment": "Spare"}, {"time": 1.5, "attachment": null}
      ]}
    ]},
    {"name": "window", "duration": 2.2, "timelines": [
      {"property": "rotation", "bone": "arm", "keys": [{"time": 0, "value": 0}, {"time": 2.2, "value": 220}]}
    ]},
    {"name": "sleep", "duration": 3, "timelines": []}
  ]
})";

// Parses anew on each call. A test that compares data or skin pointers, or builds a skeleton and
// an animation state together, should keep one result and share it.
inline std::shared_ptr<const eng::SkeletonData> fixtureData() { return eng::parseSkeleton(kFixtureJson, "fixture"); }

}  // namespace skeleton_test
