{
  "name": "Fx",
  "components": [{"type": "Fx", "fields": {
    "targetList": [
      {"fields": {"Target": {"ref": "A"}, "DelayTime": 0.5, "includeList": [false, true, true, false],
                  "curve": {"curve": [[0, 0], [1, 2, 2, 2]], "postWrapMode": "PingPong"}}},
      null,
      {"fields": {"Target": {"ref": "B"}, "Unknown": 1}}
    ],
    "points": [{"ref": "A"}, null, {"ref": "B"}],
    "names": ["_Color", "_TintColor"],
    "weights": [1, 2.5],
    "material": {"asset": "fx/Glow", "kind": "material"},
    "texture": {"asset": "atlas", "kind": "texture"},
    "mesh": {"asset": "meshes/tile", "kind": "mesh"},
    "clip": {"asset": "anim/wave", "kind": "animation"},
    "shader": {"asset": "shaders/Fx", "kind": "shader"},
    "curve": {"curve": [[0, 1, -1, -1], [1, 0, -1, -1]], "preWrapMode": "Loop", "postWrapMode": "ClampForever"},
    "gradient": {"gradient": {"colors": [[1, 0, 0, 0], [0, 0, 1, 1]], "alphas": [[0, 0], [1, 1]], "mode": "Blend"}}
  }}],
  "children": [{"name": "A"}, {"name": "B"}]
}
