#!/usr/bin/env python3
"""Writes the level stages, the test stage and their resources under assets/.

The files it writes are committed; the build does not run this script. Each
level's target colour is the mix that a short recipe of the level's own tools
reaches, worked out with the game's blend rule below and the mix rules the
game itself plays by (read from `lipstick check-levels --rules`), so every
level can be won with what it offers (`lipstick check-levels` confirms it with
the game's own code).

Usage: tools/make_levels.py [ASSETS_DIR]   (default: the assets/ folder beside tools/)
The game's binary is $LIPSTICK_BINARY, else build/lipstick beside tools/.
"""

import json
import math
import os
import struct
import subprocess
import sys
import zlib

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
STAGES = os.path.join(ASSETS, "stages")
RESOURCES = os.path.join(ASSETS, "resources")


# ---- the game's colour rules ----------------------------------------------

def read_mix_rules():
    """The mix rules of the built game (game/mix_rules.h), so that they have one source."""
    binary = os.environ.get("LIPSTICK_BINARY") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "build", "lipstick")
    try:
        out = subprocess.run([binary, "check-levels", "--rules"], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"make_levels: cannot read the mix rules from {binary} check-levels --rules: {error}\n"
                 "build the game first (cmake --build --preset default) or set LIPSTICK_BINARY")
    return json.loads(out)


MIX_RULES = None  # read by main()


# The blend mirrors ColorBlend (its float arithmetic included).

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def blend(a, b, proportion):
    x = f32(proportion) * -0.01 + 1.0
    out = []
    for ca, cb in zip(a[:3], b[:3]):
        v = int(ca - x * (ca - cb)) & 0xFF
        out.append(int(min(255.0, max(0.0, f32(v * f32(1.2))))))
    return (out[0], out[1], out[2], 255)


def empty(c):
    return c[0] == 255 and c[1] == 255 and c[2] == 255


def proportion_after(ticks):
    return max(MIX_RULES["floorProportion"], MIX_RULES["startProportion"] - ticks)


def replay(colours, recipe, brushes=()):
    first, moves = recipe[0], recipe[1:]
    mixed = colours[first]
    for name, ticks in moves:
        if empty(mixed):
            mixed = colours[name]
            continue
        if name not in brushes and ticks < MIX_RULES["commitTicks"]:
            sys.exit(f"make_levels: the recipe move ({name}, {ticks}) commits nothing: a tool needs "
                     f"{MIX_RULES['commitTicks']} touching ticks on a coloured plate")
        mixed = blend(colours[name], mixed, proportion_after(ticks))
    return mixed


# ---- the levels ----------------------------------------------------------

# name: colour; the palette brush (a gloss pot) is given apart. A recipe is
# the first colour put on the empty plate, then (name, ticks): touching paint
# ticks of a tool or stamps of the brush, one every tick of contact, which set
# its share max(floor, start - ticks) (the game's mix rules); a tool needs the
# rules' commitTicks to commit. Each level's target is its recipe's mix.
# The win percentages rise, and so does the number of moves a win takes:
# `lipstick check-levels` holds every level to the rules of a good level.
LEVELS = [
    dict(win=86, tools=[("Plum", (90, 20, 55)), ("Tangerine", (240, 110, 40)), ("Nude", (190, 130, 115))],
         recipe=["Tangerine", ("Plum", 36)]),
    dict(win=87, tools=[("Berry", (110, 15, 60)), ("Pink", (235, 90, 140)), ("Peach", (240, 150, 110))],
         recipe=["Pink", ("Berry", 30)]),
    dict(win=88, tools=[("Cherry", (170, 10, 40)), ("Cocoa", (80, 45, 35)), ("Rose", (225, 85, 115))],
         brush=("Gloss", (248, 182, 205)), recipe=["Cocoa", ("Gloss", 40)]),
    dict(win=90, tools=[("Crimson", (150, 10, 35)), ("Mauve", (150, 80, 120)), ("Tangerine", (235, 100, 40)),
                        ("Mocha", (95, 55, 45))],
         recipe=["Mauve", ("Tangerine", 53), ("Mauve", 48)]),
    dict(win=91, tools=[("Wine", (100, 10, 40)), ("Fuchsia", (190, 25, 130)), ("Apricot", (235, 130, 80)),
                        ("Cocoa", (75, 40, 30))],
         brush=("Shimmer", (235, 180, 160)), recipe=["Apricot", ("Wine", 42), ("Fuchsia", 53)]),
    dict(win=92, tools=[("Scarlet", (200, 20, 30)), ("Lilac", (160, 110, 180)), ("Brick", (140, 50, 35)),
                        ("Blush", (230, 140, 150)), ("Espresso", (55, 30, 25))],
         recipe=["Blush", ("Espresso", 53), ("Scarlet", 30)]),
    dict(win=94, tools=[("Garnet", (120, 10, 35)), ("Orchid", (180, 70, 160)), ("Cinnamon", (160, 75, 45)),
                        ("Flamingo", (235, 105, 120)), ("Noir", (45, 20, 30))],
         brush=("Pearl", (225, 195, 195)), recipe=["Noir", ("Pearl", 53), ("Orchid", 41)]),
]


# ---- files ---------------------------------------------------------------

def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=1)
        f.write("\n")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); y counts from the bottom row."""
    rows = b""
    for y in reversed(range(height)):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rgba(c, a=1.0):
    return [round(c[0] / 255, 4), round(c[1] / 255, 4), round(c[2] / 255, 4), a]


MATERIALS = {
    "table": ("Lit", (250, 222, 200)),
    "plate_rim": ("Lit", (236, 228, 232)),
    "skin": ("Unlit", (252, 220, 200)),
    "skin_shadow": ("Unlit", (240, 190, 170)),
    "hair": ("Lit", (96, 52, 40)),
    "eye": ("Unlit", (60, 36, 40)),
    "cheek": ("Unlit", (250, 170, 170)),
    "dress": ("Unlit", (150, 196, 214)),
    "tube": ("Lit", (226, 180, 90)),
    "tube_base": ("Lit", (60, 40, 50)),
    "lipstick_head": ("Unlit", (255, 255, 255)),
    "applicator": ("Unlit", (255, 255, 255)),
    "mouth_line": ("Unlit", (120, 52, 62)),
    "label_backing": ("Unlit", (255, 255, 255)),
    "palette": ("Lit", (255, 246, 240)),
    "spinner_a": ("Lit", (240, 120, 150)),
    "spinner_b": ("Lit", (120, 190, 210)),
    "spinner_c": ("Lit", (250, 200, 110)),
}


def write_hand(path, size=128):
    """A pointing hand, white with a plum outline, fingertip at the top left."""
    def capsule(px, py, ax, ay, bx, by, r):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy) - r

    def distance(x, y):
        px, py = x / size, y / size
        finger = capsule(px, py, 0.36, 0.86, 0.36, 0.45, 0.095)
        knuckles = min(capsule(px, py, 0.52, 0.52, 0.52, 0.40, 0.085), capsule(px, py, 0.66, 0.49, 0.66, 0.38, 0.08),
                       capsule(px, py, 0.78, 0.45, 0.78, 0.36, 0.07))
        palm = capsule(px, py, 0.45, 0.30, 0.68, 0.28, 0.17)
        thumb = capsule(px, py, 0.22, 0.42, 0.32, 0.30, 0.07)
        return min(finger, knuckles, palm, thumb) * size

    def pixel(x, y):
        d = distance(x + 0.5, y + 0.5)
        outline = 3.5
        if d > 0.5:
            return (0, 0, 0, 0)
        alpha = int(255 * min(1.0, 0.5 - d)) if d > -0.5 else 255
        colour = (92, 40, 66) if d > -outline else (255, 255, 255)
        return colour + (alpha,)
    write_png(path, size, size, pixel)


def write_aim_ring(path, size=64):
    """The aim mark: a white ring with a plum rim, readable on any shade."""
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        outer, inner = size / 2 - 2, size / 2 - 11
        if d > outer + 0.5 or d < inner - 0.5:
            return (0, 0, 0, 0)
        edge = min(outer + 0.5 - d, d - (inner - 0.5), 1.0)
        rim = d > outer - 2.5 or d < inner + 2.5
        return ((92, 40, 66) if rim else (255, 255, 255)) + (int(255 * max(0.0, edge)),)
    write_png(path, size, size, pixel)


def write_resources():
    for name, (shader, colour) in MATERIALS.items():
        write_json(os.path.join(RESOURCES, "materials", name + ".material.json"),
                   {"shader": shader, "color": rgba(colour)})
    # The lips' gloss: a soft white highlight over whatever shade she wears.
    write_json(os.path.join(RESOURCES, "materials", "lip_gloss.material.json"),
               {"shader": "Transparent", "color": [1, 1, 1, 0.42]})
    write_json(os.path.join(RESOURCES, "materials", "plate.material.json"),
               {"shader": "Unlit", "color": [1, 1, 1, 1], "mainTexture": {"resource": "textures/plate"}})
    write_json(os.path.join(RESOURCES, "materials", "lips.material.json"),
               {"shader": "Unlit", "color": [1, 1, 1, 1], "mainTexture": {"resource": "textures/lips"}})
    # 512 pixels across: the plate is about 700 pixels wide on a 1080 x 2340 screen.
    write_png(os.path.join(RESOURCES, "textures", "plate.png"), PLATE_TEXTURE, PLATE_TEXTURE,
              lambda x, y: (255, 255, 255, 255))
    write_hand(os.path.join(RESOURCES, "textures", "hand.png"))
    write_aim_ring(os.path.join(RESOURCES, "textures", "aim_ring.png"))

    def lip(x, y):
        # Soft natural lips, a little darker where they meet and at the corners.
        meet = abs(y - 31.5) / 32.0
        side = abs(x - 31.5) / 32.0
        shade = 1.0 - 0.18 * max(0.0, 0.25 - meet) * 4 - 0.10 * side * side
        return (int(214 * shade), int(136 * shade), int(136 * shade), 255)
    write_png(os.path.join(RESOURCES, "textures", "lips.png"), 64, 64, lip)

    # The lip application: the brush sweeps the lips while the events paint
    # them in bands (upper lip right to left, lower lip left to right), then
    # lifts away and is gone by 2.5 s, before the photo at 0.9 (2.7 s).
    events = [{"time": 0.05, "function": "SetBrush"}]
    ups = [9, 19, 29, 39, 49, 59, 63]
    downs = [0, 10, 20, 30, 40, 50, 60]
    for i, column in enumerate(ups):
        events.append({"time": round(0.3 + i * 0.15, 3), "function": "SmearTextureUp", "int": column})
    for i, column in enumerate(downs):
        events.append({"time": round(1.3 + i * 0.14, 3), "function": "SmearTextureDown", "int": column})
    write_json(os.path.join(RESOURCES, "anim", "tumokouhong.anim.json"), {
        "length": 3.0, "wrapMode": "Once",
        "curves": [
            {"path": "brush", "property": "active", "keys": [[0, 0], [0.1, 1], [2.45, 1], [2.5, 0], [3.0, 0]]},
            {"path": "brush", "property": "localPosition.x",
             "keys": [[0, -0.22], [0.3, -0.2], [1.2, 0.2], [1.3, 0.2], [2.2, -0.2], [2.45, -0.55], [3.0, -0.55]]},
            {"path": "brush", "property": "localPosition.y",
             "keys": [[0, 2.02], [1.2, 2.02], [1.3, 1.91], [2.2, 1.91], [2.45, 1.75], [3.0, 1.75]]},
        ],
        "events": events})

    write_json(os.path.join(RESOURCES, "anim", "girl.controller.json"), {
        "parameters": [{"name": "value", "type": "Int", "default": 0}],
        "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
            {"name": "idle", "inlineClip": {"name": "idle", "length": 2, "wrapMode": "Loop", "curves": [
                {"path": "head", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 2], [2, 0]]}]}},
            {"name": "head_yes", "inlineClip": {"name": "head_yes", "length": 1.4, "curves": [
                {"path": "head", "property": "localEulerAngles.x",
                 "keys": [[0, 0], [0.25, 16], [0.5, 0], [0.75, 16], [1.0, 0], [1.4, 0]]}]}},
            {"name": "head_no", "inlineClip": {"name": "head_no", "length": 1.4, "curves": [
                {"path": "head", "property": "localEulerAngles.y",
                 "keys": [[0, 0], [0.2, 22], [0.45, -22], [0.7, 22], [0.95, -22], [1.15, 0], [1.4, 0]]}]}}],
            "transitions": [
                {"from": "Any", "to": "head_yes", "canTransitionToSelf": False,
                 "conditions": [{"parameter": "value", "mode": "Equals", "threshold": 1}]},
                {"from": "Any", "to": "head_no", "canTransitionToSelf": False,
                 "conditions": [{"parameter": "value", "mode": "Equals", "threshold": 2}]}]}]})


def popup_intro_clip():
    """The result screen's intro: it shows the popup as it starts."""
    return {"name": "SettlementStar", "length": 0.6, "events": [{"time": 0, "function": "ShowUis"}]}


def write_settlement_controller():
    """The result screen's animator: an intro, the count, then success or failure."""
    success_clip = {"name": "success", "length": 1.2, "curves": [
        {"path": "UIRoot/Success", "property": "active", "keys": [[0, 1], [1.2, 1]]},
        {"path": "UIRoot/Success", "property": "localScale.x", "keys": [[0, 0.3], [0.25, 1.15], [0.4, 1], [1.2, 1]]},
        {"path": "UIRoot/Success", "property": "localScale.y", "keys": [[0, 0.3], [0.25, 1.15], [0.4, 1], [1.2, 1]]}]}
    failure_clip = {"name": "failure", "length": 1.2, "curves": [
        {"path": "UIRoot/Failure", "property": "active", "keys": [[0, 1], [1.2, 1]]},
        {"path": "UIRoot/Failure", "property": "localPosition.x",
         "keys": [[0, 0], [0.1, -14], [0.2, 14], [0.3, -10], [0.4, 8], [0.5, 0], [1.2, 0]]}]}
    write_json(os.path.join(RESOURCES, "anim", "settlement.controller.json"), {
        "parameters": [{"name": "Win", "type": "Bool"}, {"name": "End", "type": "Trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "SettlementStar", "states": [
            {"name": "SettlementStar", "inlineClip": popup_intro_clip()},
            {"name": "Counting", "length": 1, "loop": True},
            {"name": "SettlementSuccessful", "inlineClip": success_clip},
            {"name": "SettlementFailure", "inlineClip": failure_clip}],
            "transitions": [
                {"from": "SettlementStar", "to": "Counting", "hasExitTime": True, "exitTime": 1},
                {"from": "Counting", "to": "SettlementSuccessful",
                 "conditions": [{"parameter": "End", "mode": "If"}, {"parameter": "Win", "mode": "If"}]},
                {"from": "Counting", "to": "SettlementFailure",
                 "conditions": [{"parameter": "End", "mode": "If"}, {"parameter": "Win", "mode": "IfNot"}]}]}]})


# ---- stage building helpers ---------------------------------------------

def obj(name, components=(), children=(), position=None, rotation=None, scale=None, active=True, id=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def shape(name, kind, size, material, position=None, rotation=None, scale=None, segments=0, children=(), id=None,
          active=True):
    filter_ = {"type": "MeshFilter", "shape": kind, "size": list(size)}
    if segments:
        filter_["segments"] = segments
    return obj(name, [filter_, {"type": "MeshRenderer", "material": {"resource": "materials/" + material}}],
               children, position, rotation, scale, id=id, active=active)


def rect(anchor_min, anchor_max, size, position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(position)}


def top(size, y, x=0):
    return rect((0.5, 1), (0.5, 1), size, (x, y), (0.5, 1))


def stretch(inset=0):
    return rect((0, 0), (1, 1), (-2 * inset, -2 * inset))


def image(colour, raycast=False, **extra):
    c = {"type": "Image", "color": colour, "raycastTarget": raycast}
    c.update(extra)
    return c


def text(value, size, colour, bold=False, alignment=4):
    """A text that fits its box in every language: it shrinks, down to about half its size, before it
    wraps, and wraps only at word breaks."""
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "fontStyle": 1 if bold else 0,
            "alignment": alignment, "raycastTarget": False, "bestFit": True, "minFontSize": max(10, size // 2)}


def canvas(order):
    return {"type": "Canvas", "sortingOrder": order, "referenceResolution": [720, 1280], "match": 0}


# ---- screen layout: safe area, popups, the banner ------------------------

# The banner in canvas units: the SDK's 150 px at 1080 px screen width on a
# canvas that follows the width (match 0) from 720 units.
BANNER_UNITS = 100
# The banner backdrop reaches 10 units beyond the banner; controls stay clear of both.
ABOVE_BANNER = BANNER_UNITS + 10 + 14

FIT_ALL = 15          # SafeAreaFitter.FitMode: Left 1, Right 2, Top 4, Bottom 8
FIT_TOP_SIDES = 7     # Left, Right, Top
FIT_ON_AWAKE = 256    # SafeAreaFitter.RefreshMode.OnAwake


def safe_area_panel(children, name="SafeArea"):
    """A full-screen panel that the fitter shrinks to the safe area when it wakes."""
    return obj(name, [stretch(), {"type": "SafeAreaFitter", "_refreshMode": FIT_ON_AWAKE, "_fitMode": FIT_ALL}],
               children)


def anti_fit(sides=FIT_ALL):
    """Stretches a child of a safe-area panel back to the screen edges on these sides."""
    return {"type": "SafeAreaChildAntiFitter", "_antiFitMode": sides}


def header_band(height):
    """A soft band behind the level's header that runs up into the notch."""
    return obj("HeaderBand", [rect((0, 1), (1, 1), (0, height), (0, 0), (0.5, 1)), image([1, 0.97, 0.95, 0.7]),
                              anti_fit(FIT_TOP_SIDES)])


def popup_layers(backdrop, content):
    """A popup's two layers: the backdrop that fades ("UnAnimRoot", out to the screen
    edges) and the content that scales and fades ("UIRoot")."""
    return [obj("UnAnimRoot", [stretch(), {"type": "CanvasGroup"}, backdrop, anti_fit()]),
            obj("UIRoot", [stretch(), {"type": "CanvasGroup"}], content)]


def banner_canvas():
    """The banner's backdrop on a canvas of its own, kept inside the safe area;
    the controller keeps one such canvas for the whole game."""
    backdrop = obj("BannerBackdrop", [rect((0, 0), (1, 0), (0, 0)), image([1, 0.97, 0.95, 1])], active=False,
                   id="bannerBackdrop")
    return obj("BannerCanvas", [canvas(10), {"type": "BannerBackgroundController",
                                              "backgroundImage": {"ref": "bannerBackdrop"}}],
               [obj("BannerArea", [stretch(), {"type": "BannerSafeArea"}], [backdrop])])


def write_ad_card(path, size=64):
    """A white card with round corners a quarter of its width, for nine-slicing."""
    r = size / 4

    def pixel(x, y):
        cx = min(max(x + 0.5, r), size - r)
        cy = min(max(y + 0.5, r), size - r)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        return (255, 255, 255, int(255 * max(0.0, min(1.0, r - d + 0.5))))
    write_png(path, size, size, pixel)


def write_house_ad_picture(path, width=480, height=300):
    """The house ad's picture: a lipstick beside swatches of the week's shades on a rose-to-peach wash."""
    swatches = [((96, 84), 34, (170, 10, 40)), ((70, 176), 28, (215, 95, 120)), ((150, 230), 24, (240, 150, 110)),
                ((170, 130), 20, (120, 10, 35))]
    sparkles = [(390, 240, 10), (420, 90, 7), (250, 262, 6), (60, 262, 5)]

    def inside_tube(x, y):
        return 286 <= x <= 354 and 40 <= y <= 150

    def inside_collar(x, y):
        return 292 <= x <= 348 and 150 < y <= 172

    def inside_bullet(x, y):
        # A slanted top, higher at the right.
        return 298 <= x <= 342 and 172 < y <= 210 + (x - 298) * 0.9

    def pixel(x, y):
        t = y / height
        bg = tuple(int(a + (b - a) * t) for a, b in zip((255, 214, 190), (248, 170, 190)))
        colour = bg
        for (cx, cy), radius, c in swatches:
            d = math.hypot(x - cx, y - cy)
            if d <= radius + 3:
                colour = (255, 255, 255) if d > radius else c
        if inside_tube(x, y):
            shine = 1.0 + 0.25 * math.exp(-((x - 304) / 8) ** 2)
            colour = tuple(min(255, int(v * shine)) for v in (214, 168, 80))
        elif inside_collar(x, y):
            colour = (92, 40, 66)
        elif inside_bullet(x, y):
            shine = 1.0 + 0.3 * math.exp(-((x - 308) / 5) ** 2)
            colour = tuple(min(255, int(v * shine)) for v in (200, 30, 70))
        for sx, sy, size in sparkles:
            dx, dy = abs(x - sx), abs(y - sy)
            if (dx < 1.5 and dy < size) or (dy < 1.5 and dx < size):
                colour = (255, 255, 255)
        return colour + (255,)
    write_png(path, width, height, pixel)


def write_sdk_settings():
    """The local publisher SDK: what is available, how often the game shows an interstitial, and the
    game's house ads, in its colours."""
    write_ad_card(os.path.join(RESOURCES, "textures", "ad_card.png"))
    write_house_ad_picture(os.path.join(RESOURCES, "textures", "house_ad.png"))
    write_json(os.path.join(RESOURCES, "PublisherSdkSettings.asset.json"), {
        "type": "Orvo.PublisherSdkSettings", "interstitialReady": True, "rewardedVideoReady": True,
        "rewardedVideoResult": True, "bannersReady": True, "promotionReady": True, "bannerHeight": 150,
        "bannerReferenceWidth": 1080, "interstitialSeconds": 2, "rewardedVideoSeconds": 2,
        "interstitialLevelInterval": 3, "closeButtonSeconds": 1,
        "houseAdTitle": "Lipstick", "houseAdLine": "Shade of the week: Rosewood. Mix it now!",
        "houseAdPicture": "textures/house_ad", "houseAdCard": "textures/ad_card",
        "houseAdBackground": [1, 0.97, 0.95, 1], "houseAdInk": PLUM, "houseAdAccent": ROSE,
        "houseAdShade": [0.2, 0.06, 0.13, 0.72]})


def look_euler(frm, to):
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


PLUM = [0.36, 0.16, 0.26, 1]
WHITE = [1, 1, 1, 1]
ROSE = [0.91, 0.33, 0.49, 1]
BACKGROUND = [0.99, 0.87, 0.82, 1]

CAMERA_POSITION = (0, 6.76, 7.37)
CAMERA_TARGET = (0, 1.1, -0.4)
GIRL_Z = -3.0
HEAD_Y = 2.25
POS_ONE = [0, round(HEAD_Y - 0.15, 3), round(GIRL_Z + 5.6, 3)]
POS_TWO = [0, round(HEAD_Y - 0.1, 3), round(GIRL_Z + 7.4, 3)]
TOOL_ROW_Z = 2.3
PLATE_TEXTURE = 512
# Held tools tip their head down onto the plate, towards the camera, so the
# player sees the coloured head and its wear rather than the tube's base.
DRAG_EUL = [160, 0, 0]
PLATE_SIZE = 2.6
WHUV = [520, 520, 100, 380]


def camera():
    return obj("Main Camera", [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 60,
                                "backgroundColor": BACKGROUND}],
               position=CAMERA_POSITION, rotation=look_euler(CAMERA_POSITION, CAMERA_TARGET), id="camera")


def table_and_plate(target):
    table = shape("Table", "cylinder", (6.4, 0.2, 6.4), "table", position=(0, -0.12, 0.4), scale=(1, 1, 0.75),
                  segments=64)
    rim = shape("Rim", "cylinder", (PLATE_SIZE * 1.414 + 0.25, 0.05, PLATE_SIZE * 1.414 + 0.25), "plate_rim",
                position=(0, -0.04, 0), rotation=(0, 45, 0), segments=4)
    plate = obj("Plate", [
        {"type": "MeshFilter", "shape": "plane", "size": [PLATE_SIZE, 0, PLATE_SIZE], "segments": 8},
        {"type": "MeshCollider"},
        {"type": "MeshRenderer", "material": {"resource": "materials/plate"}},
        {"type": "Paintable"},
        {"type": "PlateControl", "m_needColorThisLevel": list(target)},
    ], [rim], position=(0, 0.03, 0), id="plate")
    return [table, plate]


def rotate(euler, v):
    """v turned by Euler angles in degrees, applied about z, then x, then y."""
    ax, ay, az = (math.radians(a) for a in euler)
    x, y, z = v
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    return (x, y, z)


def drag_ray_rotation():
    """Local Euler angles of a held tool's paint ray such that, in the drag
    pose, it runs along the camera's view: paint lands where the player sees
    the head over the plate."""
    view = [CAMERA_TARGET[i] - CAMERA_POSITION[i] for i in range(3)]
    # Undo the drag pose (about x only) to get the direction in the tool's frame.
    local = rotate((-DRAG_EUL[0], 0, 0), view)
    return look_euler((0, 0, 0), local)


def row_x(index, count):
    # The row stays within the narrowest phone's view (1080 x 2340).
    spacing = min(0.95, 3.0 / max(1, count - 1))
    return (index - (count - 1) / 2) * spacing


def tool(index, count, name, colour):
    x = row_x(index, count)
    head = shape("head", "capsule", (0.22, 0.42, 0.22), "lipstick_head", position=(0, 0.72, 0), id=f"head{index}")
    model = obj("model", children=[
        shape("base", "cylinder", (0.3, 0.3, 0.3), "tube_base", position=(0, 0.15, 0)),
        shape("tube", "cylinder", (0.28, 0.36, 0.28), "tube", position=(0, 0.47, 0)),
        head,
    ], id=f"model{index}")
    point_a = obj("pointA", position=(0, 1.0, 0), rotation=drag_ray_rotation(), id=f"pointA{index}")
    return obj("Tool_" + name, [
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.44, 1.0, 0.44]},
        {"type": "PaintDecal", "color": rgba(colour), "radius": 28, "softness": 0.35},
        {"type": "HitBetween", "enabled": False, "pointA": {"ref": f"pointA{index}"}, "paintInterval": 0.05},
        {"type": "ToolControl", "lipstickColor32": list(colour) + [255], "dragEul": DRAG_EUL,
         "model": {"ref": f"model{index}"}, "movePos": [0, 0.25, 0], "head": {"ref": f"head{index}"},
         "headMoveValue": [0, 0.004, 0]},
    ], [model, point_a], position=(round(x, 3), 0, TOOL_ROW_Z), id=f"tool{index}")


def palette_brush(index, count, name, colour):
    x = row_x(index, count)
    # Above the brush's own collider; held in the drag pose it stamps where
    # the player sees the bristles over the plate.
    tip = obj("Tip", [{"type": "RayPoint", "radius": 36, "textureRCurve": {"keys": [[0, 1], [0.6, 0.8], [1, 0]]},
                       "color32": list(colour) + [255]}],
              position=(0, 1.05, 0), rotation=drag_ray_rotation(), id="brushTip")
    return obj("Brush_" + name, [
        {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [0.5, 0.8, 0.5]},
        {"type": "RayPointSurface", "brush": {"ref": "brushTip"}, "surface": {"ref": "plate"}},
        {"type": "PaletteBrushControl", "brush": {"ref": "brushTip"}, "dragEul": DRAG_EUL},
    ], [
        shape("jar", "cylinder", (0.46, 0.3, 0.46), "palette", position=(0, 0.15, 0)),
        shape("gloss", "cylinder", (0.4, 0.04, 0.4), "gloss_" + name.lower(), position=(0, 0.31, 0)),
        shape("handle", "cylinder", (0.07, 0.6, 0.07), "tube", position=(0, 0.62, 0)),
        shape("bristles", "capsule", (0.13, 0.2, 0.13), "gloss_" + name.lower(), position=(0, 0.92, 0)),
        tip,
    ], position=(round(x, 3), 0, TOOL_ROW_Z), id="brush")


def lips():
    """Two lips painted from one texture, a cupid's bow, the line where they
    meet and a gloss highlight on the lower lip."""
    def lip(name, y, scale):
        return obj(name, [{"type": "MeshFilter", "shape": "disc", "size": [1, 0, 1], "segments": 40},
                          {"type": "MeshRenderer", "material": {"resource": "materials/lips"}}],
                   position=(0, y, 0), rotation=(-90, 180, 0), scale=scale)
    return obj("lips", children=[
        lip("upperLip", 0.018, (0.36, 1, 0.085)),
        lip("lowerLip", -0.026, (0.30, 1, 0.11)),
        # The dip of the cupid's bow, in skin over the upper lip's middle.
        shape("bow", "sphere", (0.05, 0.05, 0.05), "skin", position=(0, 0.062, 0.004), scale=(1, 0.8, 0.3)),
        shape("line", "capsule", (0.012, 0.3, 0.012), "mouth_line", position=(0, -0.002, 0.008),
              rotation=(0, 0, 90)),
        shape("gloss", "sphere", (0.1, 0.1, 0.1), "lip_gloss", position=(0.035, -0.04, 0.012),
              scale=(0.9, 0.28, 0.2)),
    ], position=(0, -0.32, 0.56))


def girl():
    face_parts = [
        shape("face", "sphere", (1, 1, 1), "skin", scale=(1.2, 1.3, 1.15)),
        shape("hair", "sphere", (1, 1, 1), "hair", position=(0, 0.2, -0.15), scale=(1.28, 1.2, 1.2)),
        shape("bun", "sphere", (0.55, 0.55, 0.55), "hair", position=(0, 0.7, -0.3)),
        shape("eyeL", "sphere", (0.13, 0.13, 0.13), "eye", position=(-0.22, 0.06, 0.52), scale=(1, 1.25, 0.6)),
        shape("eyeR", "sphere", (0.13, 0.13, 0.13), "eye", position=(0.22, 0.06, 0.52), scale=(1, 1.25, 0.6)),
        shape("cheekL", "sphere", (0.2, 0.2, 0.2), "cheek", position=(-0.33, -0.14, 0.44), scale=(1, 0.6, 0.4)),
        shape("cheekR", "sphere", (0.2, 0.2, 0.2), "cheek", position=(0.33, -0.14, 0.44), scale=(1, 0.6, 0.4)),
        shape("nose", "sphere", (0.12, 0.12, 0.12), "skin_shadow", position=(0, -0.08, 0.57)),
        lips(),
    ]
    head = obj("head", children=face_parts, position=(0, HEAD_Y, 0), id="girlHead")
    brush = shape("brush", "capsule", (0.05, 0.34, 0.05), "applicator", position=(-0.22, 2.02, 0.62),
                  rotation=(0, 0, 70), active=False, id="applicator")
    return obj("girl", [
        {"type": "Animation", "clip": {"resource": "anim/tumokouhong"}, "playAutomatically": False},
        {"type": "SmearEvent", "brush": {"ref": "applicator"}, "lipsMaterial": {"resource": "materials/lips"},
         "OlTexture2D": {"resource": "textures/lips"}},
        {"type": "Animator", "controller": {"resource": "anim/girl"}},
    ], [
        shape("body", "capsule", (1.5, 2.6, 1.5), "dress", position=(0, 0.35, 0), scale=(1, 1, 0.7)),
        shape("neck", "cylinder", (0.36, 0.6, 0.36), "skin", position=(0, 1.6, 0)),
        head,
        brush,
    ], position=(0, 0, GIRL_Z), id="girl")


def swatch_card():
    """The target and the player's mix side by side."""
    frame = [0.36, 0.16, 0.26, 0.18]
    # Clear of the top of her hair on every screen.
    return obj("TargetCard", [top((600, 108), -100), image([1, 1, 1, 0.92])], [
        obj("TargetFrame", [rect((0, 0.5), (0, 0.5), (84, 84), (16, 0), (0, 0.5)), image(frame)], [
            obj("TargetSwatch", [stretch(4), image(WHITE)], id="targetSwatch")]),
        obj("TargetLabel", [rect((0, 0.5), (0, 0.5), (210, 84), (112, 0), (0, 0.5)),
                            text("Make this shade", 28, PLUM, alignment=3)]),
        obj("MixLabel", [rect((1, 0.5), (1, 0.5), (150, 84), (-112, 0), (1, 0.5)),
                         text("Your mix", 28, PLUM, alignment=5)]),
        obj("MixFrame", [rect((1, 0.5), (1, 0.5), (84, 84), (-16, 0), (1, 0.5)), image(frame)], [
            obj("MixSwatch", [stretch(4), image(WHITE)], [
                obj("EmptyMark", [stretch(), text("?", 56, [0.36, 0.16, 0.26, 0.45], bold=True)], id="emptyMark"),
            ], id="mixSwatch"),
        ]),
    ] + [obj("MixState", [{"type": "MixSwatch", "swatch": {"ref": "mixSwatch"}, "emptyMark": {"ref": "emptyMark"}}])])


def tool_labels(items):
    """The name of each tool under its place in the row."""
    labels = []
    # The pill is as wide as the row's spacing allows (a row of six leaves under 100 canvas units per
    # tool on the narrowest screen); a longer name shrinks to fit it, or takes two lines at a word break.
    width, size = {3: (160, 19), 4: (136, 19), 5: (112, 18)}.get(len(items), (92, 16))
    for i, (kind, name, _) in enumerate(items):
        # On a soft pill, readable over the table's rim.
        labels.append(obj("Name_" + name, [rect((0, 0), (0, 0), (width, 28), (0, 0), (0.5, 1)),
                                           image([1, 1, 1, 0.7]),
                                           {"type": "FollowWorld", "target": {"ref": f"rest{i}"},
                                            "offset": [0, -6]}],
                          [obj("Label", [stretch(2), text(name, size, PLUM, bold=True)])]))
    return obj("ToolNames", [stretch()], labels)


def stroke_feedback():
    """Over the plate while a tool is held: the ring where paint lands, and the
    bar over the tool that fills until its stroke counts."""
    return obj("Stroke", [stretch(), {"type": "StrokeFeedback", "aimMark": {"ref": "aimMark"},
                                      "progress": {"ref": "strokeProgress"},
                                      "progressFill": {"ref": "strokeFill"}, "progressOffset": [0, -16]}], [
        obj("AimMark", [rect((0, 0), (0, 0), (40, 40), (0, 0)),
                        image(WHITE, sprite={"resource": "textures/aim_ring"})], id="aimMark"),
        obj("StrokeProgress", [rect((0, 0), (0, 0), (104, 20), (0, 0)), image([0.36, 0.16, 0.26, 0.85])], [
            obj("StrokeFill", [stretch(4), image(ROSE, imageType=3, fillMethod=0, fillAmount=0)], id="strokeFill"),
        ], id="strokeProgress"),
    ])


def hint():
    """Level 1: a hand drags a lipstick onto the plate, then taps the button."""
    return obj("Hint", [stretch(), {"type": "DragHint", "hand": {"ref": "hintHand"}, "tool": {"ref": "tool1"},
                                    "plate": {"ref": "plate"}, "finishButton": {"ref": "finishButton"}}], [
        # Over her dress, clear of her face, on a pill that keeps it readable.
        obj("HintPill", [top((600, 92), -548), image([1, 1, 1, 0.9])], [
            obj("HintText", [stretch(8), text("Drag a lipstick onto the plate and hold it there until its bar fills",
                                              28, PLUM, bold=True)])]),
        obj("Hand", [rect((0, 0), (0, 0), (120, 120), (0, 0), (0.36, 0.93)),
                     image(WHITE, sprite={"resource": "textures/hand"})], id="hintHand"),
    ])


def play_ui(target, items, with_hint):
    # The header stays compact: fitted below a notch it must still clear the girl's hair.
    label = obj("LevelLabel", [top((420, 76), -20), text("LEVEL1", 50, PLUM, bold=True),
                               {"type": "LevelUI", "levelNum_Text": {"ref": "levelLabel"}}], id="levelLabel")
    card = swatch_card()
    card["children"][0]["children"][0]["components"][1]["color"] = rgba(target)
    finish = obj("FinishButton", [
        rect((0.5, 0), (0.5, 0), (300, 90), (0, ABOVE_BANNER), (0.5, 0)), image(ROSE, raycast=True),
        {"type": "Button", "onClick": [{"target": {"ref": "gameControl"}, "operation": "PaintedFinish"}]},
        {"type": "PressFeedback"},
    ], [obj("Label", [stretch(), text("Done!", 46, WHITE, bold=True)])], id="finishButton")
    sample = obj("sample", [stretch()], [header_band(220), card, tool_labels(items), stroke_feedback(), finish] +
                 ([hint()] if with_hint else []), id="sample")
    win = obj("win", [stretch()], [
        obj("WinTitle", [top((640, 120), -150), text("Gorgeous!", 84, ROSE, bold=True)]),
        obj("WinSub", [top((640, 60), -270), text("Level complete", 36, PLUM)]),
    ], active=False, id="win")
    return obj("UI", [canvas(0)], [safe_area_panel([sample, label, win])])


def result_screen():
    bar_colour = [0.93, 0.36, 0.52, 1]
    settlement = obj("Settlement", [
        stretch(), {"type": "SafeAreaFitter", "_refreshMode": FIT_ON_AWAKE, "_fitMode": FIT_ALL}, {"type": "PopupAnim"},
        {"type": "Animator", "controller": {"resource": "anim/settlement"}},
        {"type": "Settlement", "speed": 60, "m_Animator": {"ref": "settlement"},
         "SettlementProgressBar_I_Image": {"ref": "bar"}, "SettlementProgressBar_I_ghosting_Image": {"ref": "barGhost"},
         "CountNum_Text": {"ref": "count"}, "CountNum_ghosting_Text": {"ref": "countGhost"}, "photo": {"ref": "photo"}},
    ], popup_layers(image([1.0, 0.95, 0.93, 1], raycast=True), [
        obj("Title", [top((600, 80), -70), text("Your look", 50, PLUM, bold=True)]),
        obj("PhotoFrame", [top((476, 476), -170), image(WHITE),
                           {"type": "PhotoFrameFit", "photo": {"ref": "photo"}, "maxSize": [476, 476],
                            "border": 13}], [
            obj("Photo", [stretch(13), image(WHITE)], id="photo")]),
        obj("BarBack", [top((520, 44), -690), image([0.97, 0.84, 0.86, 1])], [
            obj("BarGhost", [stretch(), image([0.93, 0.36, 0.52, 0.35], imageType=3, fillMethod=0, fillAmount=0)],
                id="barGhost"),
            obj("Bar", [stretch(6), image(bar_colour, imageType=3, fillMethod=0, fillAmount=0)], [
                # Where the score starts to win, in the fill's own width: its left edge is the fill of the
                # first winning score, so the fill reaches it only on a win; its label says "more than N".
                obj("WinMark", [rect((0.5, 0), (0.5, 1), (4, 26), (0, 0), (0, 0.5)), image(PLUM),
                                {"type": "WinMark", "gameControl": {"ref": "gameControl"},
                                 "label": {"ref": "winLabel"}}], [
                    obj("WinLabel", [rect((0.5, 1), (0.5, 1), (200, 30), (0, 2), (0.5, 0)),
                                     text("", 22, PLUM, bold=True)], id="winLabel"),
                ]),
            ], id="bar"),
        ]),
        obj("CountGhost", [top((320, 120), -754, 5), text("0", 96, [0.93, 0.36, 0.52, 0.3], bold=True)],
            id="countGhost"),
        obj("Count", [top((320, 120), -750), text("0", 96, bar_colour, bold=True)], id="count"),
        obj("MatchLabel", [top((320, 44), -870), text("% match", 30, PLUM)]),
        obj("Success", [top((620, 90), -940), text("Gorgeous match!", 56, [0.2, 0.62, 0.48, 1], bold=True)],
            active=False),
        obj("Failure", [top((620, 90), -940), text("Not quite... try again", 44, [0.55, 0.45, 0.5, 1], bold=True)],
            active=False),
    ]), active=False, id="settlement")
    return obj("ResultCanvas", [canvas(5)], [settlement])


def level_stage(number, level):
    colours = {name: c for name, c in level["tools"]}
    if "brush" in level:
        name, colour = level["brush"]
        colours[name] = colour
        write_json(os.path.join(RESOURCES, "materials", "gloss_" + name.lower() + ".material.json"),
                   {"shader": "Unlit", "color": rgba(colour)})
    target = replay(colours, level["recipe"], {level["brush"][0]} if "brush" in level else ())[:3]
    items = [("tool", n, c) for n, c in level["tools"]]
    if "brush" in level:
        # The brush sits in the middle of the row, between the tools.
        items.insert(len(items) // 2 + 1, ("brush",) + level["brush"])
    row = []
    for i, (kind, name, colour) in enumerate(items):
        row.append(tool(i, len(items), name, colour) if kind == "tool" else palette_brush(i, len(items), name, colour))
        # Where the tool rests, for its name: the tool itself moves when held.
        row.append(obj(f"Rest_{name}", position=(round(row_x(i, len(items)), 3), 0, TOOL_ROW_Z + 0.3), id=f"rest{i}"))
    result = result_screen()
    control = obj("GameControl", [
        {"type": "GameControl", "smearAni": {"ref": "girl"}, "sample": {"ref": "sample"}, "win": {"ref": "win"},
         "girl": {"ref": "girl"}, "winPercentage": level["win"], "posOne": POS_ONE, "posTwo": POS_TWO,
         "settlement": {"ref": "settlement"}, "screenshot": {"ref": "gameControl"}},
        {"type": "Screenshot", "mainCamera": {"ref": "camera"}, "WHUV": WHUV},
    ], id="gameControl")
    ui = play_ui(target, items, with_hint=number == 1)
    stage = {"objects": [camera()] + table_and_plate(target) + row + [girl(), ui, result, control, banner_canvas()]}
    write_json(os.path.join(STAGES, f"Level{number}.json"), localise_and_sound(stage))
    return target


def transform_rotate_spinners():
    """The core library's TransformRotate beside AutoRotate: one spins about the
    world's y axis, one about its own x axis (axis: X 1, Y 2, Z 3; relativeTo:
    world 0, self 1)."""
    world = shape("RotateWorldY", "cylinder", (0.7, 0.15, 0.7), "spinner_c", position=(-0.9, 2.45, 0),
                  rotation=(75, 0, 0))
    world["components"].append({"type": "Brenn.Core.TransformRotate", "speed": 90, "axis": 2, "relativeTo": 0})
    own = shape("RotateSelfX", "capsule", (0.3, 0.8, 0.3), "spinner_a", position=(0.9, 2.45, 0), rotation=(0, 0, 45))
    own["components"].append({"type": "Brenn.Core.TransformRotate", "speed": 45, "axis": 1, "relativeTo": 1})
    return [world, own]


def sample_scene():
    spinners = [
        shape("SpinnerX", "capsule", (0.6, 1.6, 0.6), "spinner_a", position=(-1.3, 1.2, 0)),
        shape("SpinnerY", "cylinder", (1.0, 0.5, 1.0), "spinner_b", position=(1.3, 1.2, 0), rotation=(60, 0, 0)),
        shape("SpinnerZ", "sphere", (0.9, 0.9, 0.9), "spinner_c", position=(0, -0.6, 0), scale=(1.6, 0.8, 0.8)),
    ]
    spinners[0]["components"].append({"type": "AutoRotate", "speed": 45, "m_Rotate_X": True})
    spinners[1]["components"].append({"type": "AutoRotate", "speed": 60, "m_Rotate_Y": True})
    spinners[2]["components"].append({"type": "AutoRotate", "speed": 30, "m_Rotate_X": True, "m_Rotate_Y": True,
                                      "m_Rotate_Z": True})
    spinners[2]["components"].append({"type": "ButtonAll"})
    # Inside the safe area, like the levels: the title stays below a notch.
    ui = obj("UI", [canvas(0)], [safe_area_panel([
        obj("Title", [top((640, 90), -60), text("Test scene", 54, PLUM, bold=True)]),
        obj("Hint", [rect((0.5, 0), (0.5, 0), (640, 90), (0, 60), (0.5, 0)),
                     text("L: memory snapshot    M: reload", 30, PLUM)]),
        obj("AllButton", [rect((0.5, 0), (0.5, 0), (300, 90), (0, 170), (0.5, 0)), image(ROSE, raycast=True),
                          {"type": "Button"}, {"type": "ButtonAll"}],
            [obj("Label", [stretch(), text("Button", 36, WHITE, bold=True)])]),
    ])])
    cam_pos = (0, 0.6, -6)
    stage = {"objects": [
        obj("Main Camera", [{"type": "Camera", "fieldOfView": 60, "backgroundColor": BACKGROUND}], position=cam_pos,
            rotation=look_euler(cam_pos, (0, 0.3, 0))),
        obj("MemoryProbe", [{"type": "TestMemory"}]),
    ] + spinners + transform_rotate_spinners() + [ui]}
    write_json(os.path.join(STAGES, "SampleScene.json"), localise_and_sound(add_language_switch(stage)))


# ---- sound and localisation of the stages ----------------------------------
# Kept apart from the level design above: the stages are built as they are,
# then their fixed texts become localised views and their buttons get tap
# sounds (the keys are those of the localisation tables in assets/resources).

TAP_SOUND = "sounds/tap"
TEXT_KEYS = {
    "Make this shade": "play.make_this_shade",
    "Done!": "play.done",
    "Gorgeous!": "win.title",
    "Level complete": "win.subtitle",
    "Your look": "result.title",
    "% match": "result.match",
    "Gorgeous match!": "result.success",
    "Not quite... try again": "result.failure",
    "Test scene": "test.title",
    "L: memory snapshot    M: reload": "test.hint",
    "Button": "test.button",
    "Language: English": "test.language",
    "Your mix": "play.your_mix",
    "Drag a lipstick onto the plate and hold it there until its bar fills": "play.hint",
}
# The tools' names under the row.
TEXT_KEYS.update({name: "shade." + name.lower() for name in (
    "Nude", "Tangerine", "Plum", "Berry", "Pink", "Peach", "Cherry", "Cocoa", "Gloss", "Rose", "Crimson", "Mauve",
    "Mocha", "Wine", "Fuchsia", "Apricot", "Shimmer", "Scarlet", "Lilac", "Brick", "Blush", "Espresso", "Garnet",
    "Orchid", "Cinnamon", "Pearl", "Flamingo", "Noir")})
# Texts that the game's code writes while the stage runs.
CODE_TEXTS = {"LEVEL1", "0", "?", ""}
# Buttons with a tap sound, and when it plays (0: on pressing, 1: on a click).
SOUND_BUTTONS = {"FinishButton": 0, "AllButton": 1, "LanguageButton": 0}
LANGUAGES = ["English", "French", "German", "Spanish", "Japanese", "Hebrew"]


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def localise_and_sound(stage):
    for o in walk(stage["objects"]):
        for c in o.get("components", []):
            if c["type"] != "Text":
                continue
            if c["text"] in TEXT_KEYS:
                c["type"] = "Text_Localization"
                c["LocalizationKey"] = TEXT_KEYS[c["text"]]
            elif c["text"] not in CODE_TEXTS:
                print(f"make_levels: the text {c['text']!r} of {o['name']} has no localisation key", file=sys.stderr)
        if o["name"] in SOUND_BUTTONS:
            o["components"].append({"type": "CommonSoundButton", "m_soundPlayType": SOUND_BUTTONS[o["name"]],
                                    "m_commonSound": TAP_SOUND})
    return stage


def add_language_switch(stage):
    """The test stage's language button, above its other button."""
    button = obj("LanguageButton", [
        rect((0.5, 0), (0.5, 0), (380, 76), (0, 280), (0.5, 0)), image(ROSE, raycast=True),
        {"type": "Button", "onClick": [{"target": {"ref": "languageSwitch"}, "operation": "NextLanguage"}]},
        {"type": "LanguageSwitch", "languages": LANGUAGES},
    ], [obj("Label", [stretch(), text("Language: English", 30, WHITE, bold=True)])], id="languageSwitch")
    next(o for o in stage["objects"] if o["name"] == "UI")["children"][0]["children"].append(button)
    return stage


def main():
    global MIX_RULES
    MIX_RULES = read_mix_rules()
    write_resources()
    write_settlement_controller()
    write_sdk_settings()
    for number, level in enumerate(LEVELS, start=1):
        target = level_stage(number, level)
        print(f"Level{number}: target {target} win {level['win']}")
    sample_scene()
    write_json(os.path.join(STAGES, "build_list.json"),
               {"stages": [f"Level{n}" for n in range(1, len(LEVELS) + 1)] + ["SampleScene"]})


if __name__ == "__main__":
    main()
