#pragma once
#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace ember {

class World;
class GameObject;

// Reads scene and prefab files (JSON with comments) into a world. Everything is checked before
// anything is created: an unknown type or field, a value of the wrong kind, a dangling reference
// or a missing file gives one error line naming the file, the object path, the component and the
// field, and the world is left as it was.
//
// A scene file:   {"objects": [ OBJECT, ... ]}
// A prefab file:  OBJECT                                (data/prefabs/NAME.json)
// OBJECT:         {"name": "Grill", "id": "grill", "tag": "Untagged", "layer": "Ground",
//                  "active": true, "position": [x,y,z], "rotation": [x,y,z], "scale": [x,y,z],
//                  "components": [{"type": "Cooking", "enabled": true, FIELD: VALUE, ...}],
//                  "children": [OBJECT, ...]}
//             or   {"prefab": "hunter", "name": ..., "position": ..., (any OBJECT key but components),
//                  "overrides": [{"path": "Bow", "type": "Recorder", FIELD: VALUE, ...}],
//                  "add": [component, ...]}       extra components on the instance root
// References: "#id" or "Path/From/File/Top"; inside a prefab they resolve inside that instance.
class SceneLoader {
  public:
    // Loads a scene file; its root objects are created and activated in file order.
    static bool LoadScene(World& world, const std::string& path, std::string& error);
    // Loads scene JSON given as text (tests); `name` stands for the file in messages.
    static bool LoadSceneText(World& world, const std::string& text, const std::string& name,
                              std::string& error);
    // The template for data/prefabs/NAME.json, loaded once per world; null and an error if bad.
    // Prefabs may name prefabs in template fields, but not in a cycle: one that names itself, or
    // two that name each other, is an error naming the prefabs on the cycle.
    static GameObject* LoadPrefab(World& world, const std::string& name, std::string& error);
};

}  // namespace ember
