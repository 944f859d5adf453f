#!/usr/bin/env python3
"""Writes the stages of the scale benchmark under bench/assets/.

A lipstick shop in groups of 61 scene objects, 15 of them at the top level:
a shelf board with a sign that turns to the main camera every frame, twelve
lipsticks (a collider and three meshes each), a turning display stand (a
mesh collider) with nine items that have colliders of their own, and a
camera. "Scale610" has 10
groups, "Scale6100" 100, so every figure of the larger one should be ten
times that of the smaller one. "Empty" is what the benchmark unloads to.

The cameras are authored disabled: a headless frame then draws nothing and
the figures are the engine's own work, while the signs still look the main
camera up on every frame. No collider is a trigger, as in the game's levels.

The files it writes are committed; the build does not run this script.

Usage: bench/make_scale_stages.py [ASSETS_DIR]   (default: bench/assets)
"""

import json
import math
import os
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets")
STAGES = os.path.join(ASSETS, "stages")
RESOURCES = os.path.join(ASSETS, "resources")

OBJECTS_PER_GROUP = 61
MATERIALS = {
    "shelf": ("Lit", [0.55, 0.4, 0.3, 1]),
    "tube": ("Lit", [0.89, 0.71, 0.35, 1]),
    "tube_base": ("Lit", [0.24, 0.16, 0.2, 1]),
    "head": ("Unlit", [0.8, 0.15, 0.3, 1]),
    "sign": ("Unlit", [1, 1, 1, 1]),
    "display": ("Lit", [0.95, 0.9, 0.92, 1]),
    "item": ("Lit", [0.47, 0.75, 0.82, 1]),
}


def obj(name, components=(), children=(), position=None, rotation=None):
    o = {"name": name}
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = list(rotation)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(kind, size, material, segments=8):
    return [{"type": "MeshFilter", "shape": kind, "size": list(size), "segments": segments},
            {"type": "MeshRenderer", "material": {"resource": "materials/" + material}}]


def box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "center": list(center), "size": list(size)}


def lipstick(i, x, z):
    return obj(f"Lipstick{i}", [box([0.2, 0.5, 0.2], [0, 0.25, 0])], [
        obj("Base", mesh("cylinder", [0.2, 0.15, 0.2], "tube_base"), position=[0, 0.075, 0]),
        obj("Body", mesh("cylinder", [0.18, 0.25, 0.18], "tube"), position=[0, 0.275, 0]),
        obj("Head", mesh("capsule", [0.14, 0.2, 0.14], "head"), position=[0, 0.46, 0]),
    ], position=[x - 1.4 + i * 0.22, 0.04, z])


def display(x, z):
    items = []
    for k in range(9):
        angle = 2 * math.pi * k / 9
        items.append(obj(f"Item{k}", mesh("sphere", [0.12, 0.12, 0.12], "item") + [box([0.12, 0.12, 0.12])],
                         position=[0.3 * math.cos(angle), 0.1, 0.3 * math.sin(angle)]))
    return obj("Display", mesh("disc", [0.8, 0, 0.8], "display") + [{"type": "MeshCollider"},
                                                                       {"type": "BenchSpinner", "speed": 30}],
               items, position=[x + 1.9, 0.04, z])


def group(g):
    """The top-level objects of one group: most objects of a shop stand on their own."""
    x, z = (g % 10) * 4.5, (g // 10) * 3.0
    camera = {"type": "Camera", "enabled": False, "farClipPlane": 100}
    sign = obj("Sign", mesh("quad", [1, 0.3, 0], "sign") + [{"type": "BenchFaceCamera"}], position=[0, 1.2, 0.3])
    shelf = obj("Shelf", mesh("cylinder", [3.2, 0.08, 0.8], "shelf") + [box([3.2, 0.08, 0.8])], [sign],
                position=[x, 0, z])
    return ([shelf] + [lipstick(i, x, z) for i in range(12)] + [display(x, z)] +
            [obj("Main Camera" if g == 0 else "Camera", [camera], position=[x, 2, z + 5], rotation=[15, 180, 0])])


def count(o):
    return 1 + sum(count(c) for c in o.get("children", []))


def write_json(path, value, one_object_a_line=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if one_object_a_line:
            lines = [json.dumps(o, separators=(",", ":")) for o in value["objects"]]
            f.write('{"objects": [\n' + ",\n".join(lines) + "\n]}\n")
        else:
            json.dump(value, f, indent=1)
            f.write("\n")


def main():
    for name, (shader, colour) in MATERIALS.items():
        write_json(os.path.join(RESOURCES, "materials", name + ".material.json"), {"shader": shader, "color": colour})
    write_json(os.path.join(STAGES, "build_list.json"), {"stages": ["Empty", "Scale610", "Scale6100"]})
    write_json(os.path.join(STAGES, "Empty.json"), {"objects": []})
    for groups in (10, 100):
        objects = [o for g in range(groups) for o in group(g)]
        total = sum(count(o) for o in objects)
        assert total == groups * OBJECTS_PER_GROUP, total
        write_json(os.path.join(STAGES, f"Scale{total}.json"), {"objects": objects}, one_object_a_line=True)


if __name__ == "__main__":
    main()
