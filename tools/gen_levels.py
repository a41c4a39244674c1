#!/usr/bin/env python3
"""Writes the exploded-puzzle level templates (assets/MiniGames/*.json), their catalogue entries in
assets/MiniGamesInfo.json and the special-level data (assets/SpecialLevelData.json).

Each object is a list of parts in its assembled pose. A part names the part it mounts on (its
target); a part without one is the fixed base. The exploded layout follows from the targets: a part
floats at its target's floating place plus its assembled offset plus its own `explode` vector, so
every mount flight is a straight move back along `explode` onto a target that is still floating.
It also writes the level order (levels by size, special levels marked) into assets/RemoteConfig.json
and the game's built-in default (game/RemoteConfigs).
Run from the repository root: python3 tools/gen_levels.py
"""
import json
import math
import os
import re

PIECE_LAYER = 8
PIECE_MASK = 1 << PIECE_LAYER
COLLIDER_SHRINK = 0.9

# ---------------------------------------------------------------- small math (engine conventions)
# Left-handed, Y up; Euler degrees apply Z, then X, then Y: q = qY * qX * qZ.


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by + ay * bw + az * bx - ax * bz,
            aw * bz + az * bw + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz)


def qaxis(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qeuler(e):
    return qmul(qaxis((0, 1, 0), e[1]), qmul(qaxis((1, 0, 0), e[0]), qaxis((0, 0, 1), e[2])))


def qinv(q):
    return (-q[0], -q[1], -q[2], q[3])


def qrot(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0)), qinv(q))
    return (p[0], p[1], p[2])


def qto_euler(q):
    x, y, z, w = q
    sx = 2 * (w * x - y * z)
    sx = max(-1.0, min(1.0, sx))
    ex = math.degrees(math.asin(sx))
    if abs(sx) < 0.9999:
        ey = math.degrees(math.atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)))
        ez = math.degrees(math.atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)))
    else:
        ey = math.degrees(math.atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)))
        ez = 0.0
    return tuple(round(a % 360.0, 4) % 360.0 for a in (ex, ey, ez))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def r(v, n=4):
    return [round(x, n) + 0.0 for x in v]


# ---------------------------------------------------------------- parts


class Part:
    def __init__(self, name, shape, size, color, pos, rot=(0, 0, 0), target=None, explode=(0, 0, 0),
                 group=None, radius=0.1, stable=False, snap=False, gloss=None, emission=None):
        self.name, self.shape, self.size, self.color = name, shape, tuple(size), color
        self.pos, self.rot, self.target = tuple(pos), tuple(rot), target
        self.explode, self.group, self.radius = tuple(explode), group, radius
        self.stable = stable or target is None
        self.snap, self.gloss, self.emission = snap, gloss, emission


def material(color, gloss=None, emission=None):
    m = {"shader": "Lit", "color": color, "floats": {"_OutlineWidth": 0.0},
         "colors": {"_OutlineColor": "#FF1E1E"}}
    if gloss is not None:
        m["floats"]["_Glossiness"] = gloss
    if emission:
        m["colors"]["_EmissionColor"] = emission
    return m


def mesh_components(p):
    mf = {"type": "MeshFilter", "shape": p.shape, "size": r(p.size)}
    if p.shape == "roundedBox":
        mf["radius"] = p.radius
    if p.shape == "torus":
        mf["radius"] = p.radius
    return [mf, {"type": "MeshRenderer", "material": material(p.color, p.gloss, p.emission)}]


def collider(p):
    s = p.size
    if p.shape == "sphere" and s[0] == s[1] == s[2]:
        return {"type": "SphereCollider", "isTrigger": True, "radius": round(s[0] / 2 * COLLIDER_SHRINK, 4)}
    size = [s[0], s[1], s[2]]
    if p.shape == "torus":
        size = [s[0], p.radius * 2, s[0]]
    return {"type": "BoxCollider", "isTrigger": True, "size": r([v * COLLIDER_SHRINK for v in size])}


def trail(name, color):
    return {"name": name, "components": [{
        "type": "TrailRenderer", "enabled": False, "time": 0.3, "startWidth": 0.16, "endWidth": 0.0,
        "startColor": color, "endColor": "#FFFFFF00", "minVertexDistance": 0.05,
        "material": {"shader": "Trail", "blend": "additive"}}]}


def sparkle(color):
    return {"name": "MountSparkle", "position": [0, 0, 0], "components": [{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.3,
        "startLifetime": 0.45, "startSpeed": 2.2, "startSize": 0.12, "startColor": color,
        "startColorAlt": "#FFFFFF", "emissionRate": 0, "bursts": [{"time": 0, "count": 14}],
        "shape": "Sphere", "shapeRadius": 0.2, "simulationSpace": "World",
        "material": {"shader": "Particles", "blend": "additive"}}]}


class Level:
    def __init__(self, name, level_id, parts, ending, camera, title=None, env=None, sky=None, fog=None,
                 ambient=None, final_y=0.0, slider=False, dance_final_y=0.3, circle=False):
        self.name, self.id, self.parts, self.ending = name, level_id, parts, ending
        self.camera, self.env, self.sky, self.fog, self.ambient = camera, env, sky, fog, ambient
        self.final_y, self.title, self.dance_final_y = final_y, title or name, dance_final_y
        self.circle = circle
        self.by_name = {p.name: p for p in parts}
        assert len(self.by_name) == len(parts), name + ": part names must be unique"

    # World (puzzle-local) rotation quaternion and position of a part, assembled.
    def world(self, p):
        return qeuler(p.rot), p.pos

    def floating(self, p):
        if p.target is None:
            return p.pos
        t = self.by_name[p.target]
        return add(add(self.floating(t), sub(p.pos, t.pos)), p.explode)

    def depth(self, p):
        return 0 if p.target is None else 1 + self.depth(self.by_name[p.target])

    def ids(self):
        return {p.name: i + 1 for i, p in enumerate(self.parts)}


def piece_node(level, p, ids):
    node = {"name": p.name, "layer": PIECE_LAYER, "position": r(level.floating(p)), "rotation": r(p.rot, 3),
            "components": [{"type": "PuzzlePiece", "pieceID": ids[p.name],
                            "targetPuzzlePieceID": ids[p.target] if p.target else -1,
                            "isStable": p.stable, "canSnapEvenTargetIsSnapped": p.snap}]
            + mesh_components(p) + [collider(p)]}
    if not p.stable:
        here = "Puzzle/" + p.name
        node["components"][0]["trailRendererGoingTarget"] = here + "/TrailToTarget"
        node["components"][0]["trailRendererGoingDefault"] = here + "/TrailToDefault"
        node["children"] = [trail("TrailToTarget", "#FFE066E6"), trail("TrailToDefault", "#8FD3FFCC"),
                            sparkle(p.color)]
    return node


def reference_node(level, p, ids):
    if p.target is None:
        pos, rot = p.pos, p.rot
    else:
        t = level.by_name[p.target]
        tq = qeuler(t.rot)
        pos = qrot(qinv(tq), sub(p.pos, t.pos))
        rot = qto_euler(qmul(qinv(tq), qeuler(p.rot)))
    kids = [reference_node(level, c, ids) for c in level.parts if c.target == p.name]
    node = {"name": p.name, "position": r(pos), "rotation": r(rot, 3),
            "components": [{"type": "PuzzlePiece", "pieceID": ids[p.name],
                            "targetPuzzlePieceID": ids[p.target] if p.target else -1, "isStable": p.stable}]}
    if kids:
        node["children"] = kids
    return node


def model_node(level, p):
    """A plain mesh copy of a part (for the dancing model and the drivable car)."""
    if p.target is None:
        pos, rot = p.pos, p.rot
    else:
        t = level.by_name[p.target]
        tq = qeuler(t.rot)
        pos = qrot(qinv(tq), sub(p.pos, t.pos))
        rot = qto_euler(qmul(qinv(tq), qeuler(p.rot)))
    kids = [model_node(level, c) for c in level.parts if c.target == p.name]
    node = {"name": p.name, "position": r(pos), "rotation": r(rot, 3), "components": mesh_components(p)}
    if kids:
        node["children"] = kids
    return node


def look_at(eye, target):
    d = sub(target, eye)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [round(pitch, 3), round(yaw, 3), 0.0]


def vcam(name, eye, target, priority, fov):
    return {"name": name, "position": r(eye), "rotation": look_at(eye, target),
            "components": [{"type": "VirtualCamera", "priority": priority, "fieldOfView": fov}]}


def norm(v):
    m = math.sqrt(sum(x * x for x in v))
    return tuple(x / m for x in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


# Screens the object must fit: 9:16, 9:20 and 9:21 phones and a 3:4 tablet. The canvas scales with
# the screen's width from 1080 units; the HUD row (level badge, coin pill, gear) takes the top 240
# units and "Tap to start" the bottom 320. `levels check` measures the same at every spin angle.
SCREENS = [(1080, 1920), (1080, 2400), (1080, 2520), (1536, 2048)]
HUD_ROW, INSTRUCTION_TOP, MARGIN = 240, 320, 36


def safe_bounds(bottom_units):
    """Normalised device limits that hold on every screen: top, bottom and half-width (times aspect)."""
    top = min(1 - 2 * (HUD_ROW * w / 1080 + MARGIN) / h for w, h in SCREENS)
    bottom = min(1 - 2 * (bottom_units * w / 1080 + MARGIN) / h for w, h in SCREENS)
    side = min((1 - 2 * MARGIN / w) * w / h for w, h in SCREENS)
    return top, bottom, side


def frame(sets, eye, look, fov, slack=1.0):
    """Eye and look point, along the authored view direction, that keep every point of every set
    inside the HUD-safe area of every screen. `sets` holds (points, bottom units) pairs."""
    f = norm(sub(look, eye))
    rt = norm((f[2], 0, -f[0]))
    up = norm(cross(f, rt))
    t = math.tan(math.radians(fov / 2))
    every = [p for pts, _ in sets for p in pts]
    centre = tuple(sum(p[i] for p in every) / len(every) for i in range(3))
    # With the camera at centre - f*d + up*u, a point at view (x, y, z) needs
    # d >= (y - u)/(top t) - z, d >= -(y - u)/(bottom t) - z and d >= |x|/(side t) - z.
    a1, a3, lows = -1e9, -1e9, []
    for pts, bottom_units in sets:
        top, bottom, side = safe_bounds(bottom_units)
        a2 = -1e9
        for p in pts:
            d = sub(p, centre)
            x, y, z = dot(d, rt), dot(d, up), dot(d, f)
            a1 = max(a1, y / (top * t) - z)
            a2 = max(a2, -y / (bottom * t) - z)
            a3 = max(a3, abs(x) / (side * t) - z)
        lows.append((a2, bottom * t))
    tt = top * t

    def need(u):
        return max([a1 - u / tt] + [a2 + u / bt for a2, bt in lows])

    lo, hi = -50.0, 50.0
    for _ in range(100):
        m1, m2 = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if need(m1) < need(m2):
            hi = m2
        else:
            lo = m1
    u = (lo + hi) / 2
    d = max(need(u), a3) * slack
    # Spare distance: centre the object between the HUD and the bottom limit.
    u_min = (a1 - d) * tt
    u_max = min((d - a2) * bt for a2, bt in lows)
    u = (u_min + u_max) / 2 if u_min <= u_max else u
    at = add(centre, tuple(c * u for c in up))
    return tuple(c - fi * d for c, fi in zip(at, f)), at


def corners(level, floating):
    pts = []
    for p in level.parts:
        c = level.floating(p) if floating else p.pos
        q = qeuler(p.rot)
        hx, hy, hz = (v / 2 for v in p.size)
        for dx in (-hx, hx):
            for dy in (-hy, hy):
                for dz in (-hz, hz):
                    pts.append(add(c, qrot(q, (dx, dy, dz))))
    return pts


def spun(points, step=15):
    out = []
    for k in range(0, 360, step):
        c, s = math.cos(math.radians(k)), math.sin(math.radians(k))
        out += [(x * c + z * s, y, -x * s + z * c) for x, y, z in points]
    return out


def build(level):
    ids = self_ids = level.ids()
    base = [p for p in level.parts if p.target is None]
    assert base, level.name + ": needs a base"
    groups = {}
    deepest = max(level.depth(p) for p in level.parts)
    for p in level.parts:
        if not p.stable:
            g = p.group if p.group is not None else deepest - level.depth(p)
            groups.setdefault(g, []).append("Puzzle/" + p.name)
    present = sorted(groups)
    groups = {i: groups[g] for i, g in enumerate(present)}
    keys = sorted(groups)
    assert keys == list(range(len(keys))), level.name + ": groups must be 0..N-1"
    puzzle = {"name": "Puzzle", "components": [{"type": "Puzzle", "order": {
        "keyData": keys, "valueData": [{"puzzlePiecesFromList": groups[k]} for k in keys]}}],
        "children": [piece_node(level, p, self_ids) for p in level.parts]}
    reference = {"name": "ReferencePuzzle", "components": [{"type": "Puzzle"}],
                 "children": [reference_node(level, b, ids) for b in base]}
    cam = level.camera
    fov = cam.get("fov", 50)
    eye, look = frame([(spun(corners(level, True)), 0), (corners(level, False), INSTRUCTION_TOP)],
                      cam["eye"], cam["look"], fov)
    # The closing view holds what the ending shows: the replay flies the pieces out and back, the
    # burger hops up, the dancer rises and sways.
    closing = [(corners(level, False), 0)]
    if level.ending == "replay":
        closing.append((corners(level, True), 0))
    if level.ending == "burger":
        closing.append(([add(p, (0, 1.0, 0)) for p in corners(level, False)], 0))
    end_eye, end_look = frame(closing, cam["endEye"], cam["endLook"], fov, 1.0 if level.ending == "replay" else 1.12)
    end_cam = vcam("LevelEndVCam", end_eye, end_look, 0, fov)
    if level.circle:
        # The closing view circles the object.
        end_cam["components"].append({"type": "CameraController", "target": "Puzzle", "turn": True})
    children = [
        {"name": "Camera", "position": r(eye), "rotation": look_at(eye, look),
         "components": [{"type": "Camera", "fieldOfView": cam.get("fov", 50), "nearClipPlane": 0.3,
                         "farClipPlane": 200, "clearFlags": "Skybox"},
                        {"type": "CameraBrain", "blendStyle": "EaseInOut", "blendTime": 1.2},
                        {"type": "CameraController", "target": "Puzzle", "turn": False}]},
        vcam("GameplayVCam", eye, look, 1, cam.get("fov", 50)),
        end_cam,
        {"name": "Sun", "rotation": [50, -35, 0],
         "components": [{"type": "Light", "color": level.sky.get("sun", "#FFF4E0") if level.sky else "#FFF4E0",
                         "intensity": 1.05, "shadows": "Soft"}]},
        puzzle,
        reference,
        {"name": "LevelEndFx", "position": r(cam.get("fxAt", (0, 2.5, 0))), "rotation": [0, 0, 0],
         "components": [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.6,
                         "startLifetime": 1.6, "startSpeed": 7, "startSpeedRandomness": 0.5, "startSize": 0.22,
                         "startColor": "#FFD23F", "startColorAlt": "#FF4FA3", "gravityModifier": 0.6,
                         "emissionRate": 0, "bursts": [{"time": 0, "count": 90}, {"time": 0.25, "count": 60}],
                         "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.4, "simulationSpace": "World",
                         # Spinning paper strips, alpha-blended so they stay coloured on pale skies.
                         "aspect": 0.6, "rotationSpeed": 540,
                         "material": {"shader": "Particles", "blend": "alpha",
                                      "textures": {"_MainTex": "Builtin/White"}}}]},
    ]
    game = {"type": "MiniGame.TestMiniGame.ExplodedPuzzleMiniGame", "miniGameType": "Regular",
            "miniGameCamera": "Camera", "renderSettings": render_settings(level),
            "referencePuzzle": "ReferencePuzzle", "actualPuzzle": "Puzzle",
            "levelendVCam": "LevelEndVCam", "gameplayVCam": "GameplayVCam", "puzzlePieceLayer": PIECE_MASK,
            "levelEndParticleSystem": "LevelEndFx", "mouseSensitivity": [25, 25]}
    kind = level.ending
    if level.env:
        env, marker = level.env
        children += [env, marker]
        game["levelEndEnvironment"] = env["name"]
        game["hasLevelEndEnvironment"] = kind != "car"
    if kind == "car":
        # The drivable copy faces along its path (+z, nose first); the closing camera rides with it.
        car = model_node(level, base[0])
        chase = vcam("LevelEndVCam", (4.5, 3.4, -7.5), (0, 0.8, 1.5), 0, fov)
        chase["components"][0]["lookAt"] = "DrivableCar/ChaseTarget"
        children.remove(end_cam)
        car_root = {"name": "DrivableCar", "active": False, "position": [0, 0, 0],
                    "components": [{"type": "SplineFollower", "points": cam["path"], "followSpeed": 0,
                                    "wrapMode": "Stop", "faceDirection": True}],
                    "children": [car, chase, {"name": "ChaseTarget", "position": [0, 0.9, 1.5]}]}
        game["levelendVCam"] = "DrivableCar/LevelEndVCam"
        children.append({"name": "CarEnd", "components": [{"type": "CarLevelEnd", "referenceCar": "DrivableCar"}]})
        children.append(car_root)
        game["isCarLevel"] = True
        game["carLevelEnd"] = "CarEnd"
    elif kind == "burger":
        game["isCodedVerticalLevelEnd"] = True
        game["actualPuzzleFinalY"] = level.final_y
        layers = [p for p in level.parts if getattr(p, "layer_order", None) is not None]
        layers.sort(key=lambda p: p.layer_order)
        game["orderedPuzzlePieces"] = ["Puzzle/" + p.name for p in layers]
    elif kind == "dance":
        model = {"name": "DancingModel", "active": False, "position": [0, 0, 0],
                 "components": [{"type": "AnimatedLevelEndPuzzle", "animatorController": "DancingModel",
                                 "finalY": level.dance_final_y},
                                {"type": "Animator", "clips": [{"trigger": "Dance", "kind": "Dance", "speed": 1.6,
                                                                 "amplitude": 1.0, "loop": True}]}],
                 "children": [model_node(level, b) for b in base]}
        children.append(model)
        game["hasAnimatedLevelEndModel"] = True
        game["animatedModel"] = "DancingModel"
    return {"name": level.name, "components": [game], "children": children}


def render_settings(level):
    rs = {"enabled": True,
          "customSkybox": {"enabled": bool(level.sky)},
          "customSunSource": {"enabled": True, "sunSourceLight": "Sun"},
          "customLightningColor": {"enabled": True, "lightningSource": 1, "intensityMultiplier": 1.0,
                                   "skyColor": "#D9E6FF", "equatorColor": "#A8A3B8", "groundColor": "#6B5E57",
                                   "ambientColor": "#B0B0B8"},
          "customFog": {"enabled": False, "fogColor": "#DDE8F5", "fogMode": 1, "fogDistances": [25, 70],
                        "fogDensity": 0.02}}
    if level.sky:
        rs["customSkybox"]["skyboxMaterial"] = {
            "shader": "Skybox/Gradient",
            "colors": {"_TopColor": level.sky["top"], "_HorizonColor": level.sky["horizon"],
                       "_BottomColor": level.sky["bottom"]}, "floats": {"_Exponent": 1.2}}
    if level.ambient:
        rs["customLightningColor"].update(level.ambient)
    if level.fog:
        rs["customFog"].update(level.fog)
        rs["customFog"]["enabled"] = True
    return rs


# ---------------------------------------------------------------- the objects

GLASS = "#9ED8F5"
DARK = "#2E3440"
SILVER = "#D8DEE9"
TYRE = "#2B2B2B"


def car(body, cabin, sign=None, spare=False, stripe=None):
    P = Part
    parts = [
        P("Body", "roundedBox", (3.8, 0.8, 1.8), body, (0, 0.8, 0), radius=0.2, gloss=0.7),
        P("Cabin", "roundedBox", (2.0, 0.8, 1.6), cabin, (-0.3, 1.62, 0), target="Body", explode=(0, 2.4, 0),
          group=3, radius=0.25, gloss=0.7),
        P("Windshield", "box", (0.06, 0.55, 1.35), GLASS, (0.72, 1.62, 0), target="Cabin", explode=(1.1, 0.3, 0),
          group=1, gloss=0.9),
        P("RearWindow", "box", (0.06, 0.5, 1.3), GLASS, (-1.32, 1.62, 0), target="Cabin", explode=(-1.1, 0.3, 0),
          group=1, gloss=0.9),
        P("SideWindowL", "box", (1.5, 0.45, 0.05), GLASS, (-0.3, 1.65, -0.81), target="Cabin",
          explode=(0, 0.25, -1.2), group=1, gloss=0.9),
        P("SideWindowR", "box", (1.5, 0.45, 0.05), GLASS, (-0.3, 1.65, 0.81), target="Cabin",
          explode=(0, 0.25, 1.2), group=1, gloss=0.9),
    ]
    for name, x, z in (("FL", 1.2, -0.92), ("FR", 1.2, 0.92), ("RL", -1.2, -0.92), ("RR", -1.2, 0.92)):
        out = -1 if z < 0 else 1
        parts.append(P("Wheel" + name, "cylinder", (0.85, 0.36, 0.85), TYRE, (x, 0.42, z), rot=(90, 0, 0),
                       target="Body", explode=(0, 0.1, 1.8 * out), group=2))
        parts.append(P("Hub" + name, "cylinder", (0.42, 0.08, 0.42), SILVER, (x, 0.42, z + 0.22 * out),
                       rot=(90, 0, 0), target="Wheel" + name, explode=(0, 0, 0.9 * out), group=0, gloss=0.9))
    for side, z in (("L", -0.55), ("R", 0.55)):
        parts.append(P("Headlight" + side, "sphere", (0.26, 0.26, 0.26), "#FFF3B0", (1.86, 0.9, z), target="Body",
                       explode=(1.3, 0.1, 0), group=1, emission="#FFE9A0"))
        parts.append(P("Taillight" + side, "box", (0.08, 0.2, 0.4), "#E63946", (-1.92, 0.9, z), target="Body",
                       explode=(-1.3, 0.1, 0), group=1, emission="#7A0A12"))
    parts.append(P("BumperFront", "box", (0.16, 0.24, 1.7), DARK, (1.98, 0.5, 0), target="Body",
                   explode=(1.8, -0.1, 0), group=2))
    parts.append(P("BumperRear", "box", (0.16, 0.24, 1.7), DARK, (-1.98, 0.5, 0), target="Body",
                   explode=(-1.8, -0.1, 0), group=2))
    if sign:
        parts.append(P("RoofSign", "roundedBox", (0.7, 0.26, 0.36), sign, (-0.3, 2.17, 0), target="Cabin",
                       explode=(0, 0.9, 0), group=0, radius=0.08, emission="#5A4A00"))
    if stripe:
        parts.append(P("StripeL", "box", (2.6, 0.12, 0.04), stripe, (0.1, 0.95, -0.92), target="Body",
                       explode=(0, 1.3, -1.0), group=1))
    if spare:
        parts.append(P("SpareTyre", "cylinder", (0.75, 0.3, 0.75), TYRE, (-2.15, 1.0, 0), rot=(0, 0, 90),
                       target="Body", explode=(-1.2, 1.0, 0), group=2))
        parts.append(P("SpareHub", "cylinder", (0.36, 0.08, 0.36), SILVER, (-2.36, 1.0, 0), rot=(0, 0, 90),
                       target="SpareTyre", explode=(-0.8, 0, 0), group=0))
    return parts


def burger(layers, seeds=3):
    """Layers bottom first: (name, shape, size, colour, radius)."""
    parts, y, prev = [], 0.0, None
    sway = [0.22, -0.25, 0.25, -0.2, 0.18, -0.22, 0.2, -0.18, 0.15]
    for i, (name, shape, size, color, radius) in enumerate(layers):
        y += size[1] / 2 + (0.02 if i else 0.0)
        p = Part(name, shape, size, color, (0, y, 0), target=prev, explode=(sway[i % len(sway)], 0.8, 0) if prev else (0, 0, 0),
                 group=len(layers) - 1 - i if prev else 0, radius=radius)
        p.layer_order = i
        parts.append(p)
        y += size[1] / 2
        prev = name
    top = parts[-1]
    spots = [(0.55, 0.3), (-0.5, 0.35), (0.05, -0.55), (-0.2, 0.0)][:seeds]
    for k, (x, z) in enumerate(spots):
        parts.append(Part("Seed%d" % (k + 1), "sphere", (0.2, 0.2, 0.2), "#FFF6D5", (x, y - 0.02, z),
                          target=top.name, explode=(0, 0.6, 0), group=0))
    for p in parts:
        if p.target and p.group == 0 and not p.name.startswith("Seed"):
            p.group = 1
    groups = sorted({p.group for p in parts if p.target})
    remap = {g: i for i, g in enumerate(groups)}
    for p in parts:
        if p.target:
            p.group = remap[p.group]
    return parts


BUN = "#E3A857"


def robot():
    P = Part
    grey, blue = "#AEB7C2", "#3A7BD5"
    return [
        P("Pelvis", "roundedBox", (1.2, 0.5, 0.8), grey, (0, 1.55, 0), radius=0.12),
        P("LegL", "roundedBox", (0.38, 1.0, 0.45), grey, (-0.35, 0.78, 0), target="Pelvis", explode=(-0.9, -0.1, 0),
          group=2, radius=0.1),
        P("LegR", "roundedBox", (0.38, 1.0, 0.45), grey, (0.35, 0.78, 0), target="Pelvis", explode=(0.9, -0.1, 0),
          group=2, radius=0.1),
        P("FootL", "roundedBox", (0.5, 0.22, 0.75), DARK, (-0.35, 0.12, -0.1), target="LegL", explode=(-0.5, 0, -0.7),
          group=0, radius=0.08),
        P("FootR", "roundedBox", (0.5, 0.22, 0.75), DARK, (0.35, 0.12, -0.1), target="LegR", explode=(0.5, 0, -0.7),
          group=0, radius=0.08),
        P("Torso", "roundedBox", (1.5, 1.3, 0.95), blue, (0, 2.47, 0), target="Pelvis", explode=(0, 1.7, 0), group=3,
          radius=0.2, gloss=0.6),
        P("ChestLight", "sphere", (0.32, 0.32, 0.32), "#FF4D6D", (0, 2.6, -0.47), target="Torso",
          explode=(0, 0, -1.0), group=0, emission="#B3002D"),
        P("ArmL", "capsule", (0.35, 1.1, 0.35), grey, (-0.98, 2.35, 0), target="Torso", explode=(-1.2, 0, 0), group=1),
        P("ArmR", "capsule", (0.35, 1.1, 0.35), grey, (0.98, 2.35, 0), target="Torso", explode=(1.2, 0, 0), group=1),
        P("HandL", "sphere", (0.42, 0.42, 0.42), "#F4A261", (-0.98, 1.62, 0), target="ArmL", explode=(-0.5, -0.5, 0),
          group=0),
        P("HandR", "sphere", (0.42, 0.42, 0.42), "#F4A261", (0.98, 1.62, 0), target="ArmR", explode=(0.5, -0.5, 0),
          group=0),
        P("Head", "roundedBox", (1.0, 0.8, 0.8), grey, (0, 3.55, 0), target="Torso", explode=(0, 1.3, 0), group=2,
          radius=0.18),
        P("EyeL", "sphere", (0.22, 0.22, 0.22), "#4CE0FF", (-0.22, 3.64, -0.4), target="Head", explode=(0, 0, -0.9),
          group=0, emission="#0096C7"),
        P("EyeR", "sphere", (0.22, 0.22, 0.22), "#4CE0FF", (0.22, 3.64, -0.4), target="Head", explode=(0, 0, -0.9),
          group=0, emission="#0096C7"),
        P("Mouth", "box", (0.5, 0.08, 0.04), DARK, (0, 3.33, -0.41), target="Head", explode=(0, -0.2, -0.9), group=0),
        P("Antenna", "cylinder", (0.08, 0.45, 0.08), DARK, (0, 4.17, 0), target="Head", explode=(0, 0.7, 0), group=1),
        P("AntennaBall", "sphere", (0.2, 0.2, 0.2), "#FF4D6D", (0, 4.43, 0), target="Antenna", explode=(0, 0.5, 0),
          group=0, emission="#B3002D"),
    ]


def duck():
    P = Part
    yellow, orange = "#FFD93D", "#FF8C1A"
    return [
        P("Body", "sphere", (1.9, 1.9, 1.9), yellow, (0, 1.0, 0)),
        P("Head", "sphere", (1.1, 1.1, 1.1), yellow, (0.65, 2.15, 0), target="Body", explode=(0.6, 1.3, 0), group=2),
        P("Beak", "roundedBox", (0.55, 0.18, 0.4), orange, (1.3, 2.05, 0), target="Head", explode=(1.0, 0, 0), group=0,
          radius=0.08),
        P("EyeL", "sphere", (0.2, 0.2, 0.2), DARK, (0.95, 2.36, -0.38), target="Head", explode=(0, 0, -0.8), group=0),
        P("EyeR", "sphere", (0.2, 0.2, 0.2), DARK, (0.95, 2.36, 0.38), target="Head", explode=(0, 0, 0.8), group=0),
        P("WingL", "roundedBox", (1.0, 0.6, 0.2), "#F2C12E", (-0.1, 1.1, -0.98), target="Body", explode=(0, 0.2, -1.3),
          group=1, radius=0.09),
        P("WingR", "roundedBox", (1.0, 0.6, 0.2), "#F2C12E", (-0.1, 1.1, 0.98), target="Body", explode=(0, 0.2, 1.3),
          group=1, radius=0.09),
        P("Tail", "cone", (0.5, 0.6, 0.5), yellow, (-1.05, 1.45, 0), rot=(0, 0, 60), target="Body",
          explode=(-1.2, 0.4, 0), group=1),
        P("FootL", "roundedBox", (0.5, 0.1, 0.45), orange, (0.2, 0.05, -0.35), target="Body", explode=(0.9, 0, -0.6),
          group=1, radius=0.04),
        P("FootR", "roundedBox", (0.5, 0.1, 0.45), orange, (0.2, 0.05, 0.35), target="Body", explode=(0.9, 0, 0.6),
          group=1, radius=0.04),
        P("Hat", "cylinder", (0.7, 0.3, 0.7), "#3A86FF", (0.65, 2.85, 0), target="Head", explode=(0, 0.9, 0), group=1),
        P("HatPom", "sphere", (0.22, 0.22, 0.22), "#FFFFFF", (0.65, 3.09, 0), target="Hat", explode=(0, 0.5, 0),
          group=0),
    ]


def house():
    P = Part
    return [
        P("Floor", "box", (3.2, 0.25, 2.6), "#8D9A6A", (0, 0.125, 0)),
        P("Walls", "box", (2.8, 1.8, 2.2), "#FFF1D6", (0, 1.15, 0), target="Floor", explode=(0, 2.0, 0), group=3),
        P("Roof", "cone", (3.6, 1.4, 3.0), "#D1495B", (0, 2.75, 0), target="Walls", explode=(0, 1.6, 0), group=2),
        P("Chimney", "box", (0.35, 0.8, 0.35), "#8C2F39", (0.8, 3.1, 0.5), target="Roof", explode=(0, 1.1, 0), group=1),
        P("ChimneyTop", "box", (0.45, 0.1, 0.45), DARK, (0.8, 3.55, 0.5), target="Chimney", explode=(0, 0.6, 0),
          group=0),
        P("Door", "box", (0.6, 1.1, 0.06), "#7F5539", (0, 0.82, -1.12), target="Walls", explode=(0, 0, -1.2), group=1),
        P("DoorKnob", "sphere", (0.1, 0.1, 0.1), "#FFC300", (0.2, 0.82, -1.18), target="Door", explode=(0, 0, -0.6),
          group=0),
        P("WindowL", "box", (0.55, 0.55, 0.05), GLASS, (-0.85, 1.35, -1.12), target="Walls", explode=(0, 0, -1.2),
          group=1, gloss=0.9),
        P("WindowR", "box", (0.55, 0.55, 0.05), GLASS, (0.85, 1.35, -1.12), target="Walls", explode=(0, 0, -1.2),
          group=1, gloss=0.9),
        P("FlowerBoxL", "box", (0.6, 0.14, 0.15), "#52B788", (-0.85, 0.97, -1.2), target="WindowL",
          explode=(0, -0.3, -0.5), group=0),
        P("FlowerBoxR", "box", (0.6, 0.14, 0.15), "#52B788", (0.85, 0.97, -1.2), target="WindowR",
          explode=(0, -0.3, -0.5), group=0),
        P("WindowSideL", "box", (0.05, 0.55, 0.55), GLASS, (-1.42, 1.35, 0), target="Walls", explode=(-1.2, 0, 0),
          group=1, gloss=0.9),
        P("WindowSideR", "box", (0.05, 0.55, 0.55), GLASS, (1.42, 1.35, 0), target="Walls", explode=(1.2, 0, 0),
          group=1, gloss=0.9),
        P("Step", "box", (1.0, 0.12, 0.5), "#ADB5BD", (0, 0.31, -1.42), target="Floor", explode=(0, 0, -1.5), group=0),
    ]


def rocket():
    P = Part
    parts = [
        P("Pad", "cylinder", (2.6, 0.3, 2.6), "#6C757D", (0, 0.15, 0)),
        P("Body", "cylinder", (1.1, 2.6, 1.1), "#F8F9FA", (0, 1.62, 0), target="Pad", explode=(0, 2.3, 0), group=3,
          gloss=0.8),
        P("Nose", "cone", (1.1, 1.0, 1.1), "#E63946", (0, 3.43, 0), target="Body", explode=(0, 1.2, 0), group=1),
        P("NoseTip", "sphere", (0.2, 0.2, 0.2), "#FFD166", (0, 3.95, 0), target="Nose", explode=(0, 0.6, 0), group=0,
          emission="#8A6A00"),
        P("Window", "sphere", (0.5, 0.5, 0.5), GLASS, (0, 2.3, -0.45), target="Body", explode=(0, 0, -1.2), group=1,
          gloss=0.9),
        P("WindowRim", "torus", (0.62, 0.62, 0.62), "#457B9D", (0, 2.3, -0.6), rot=(90, 0, 0), target="Window",
          explode=(0, 0, -0.6), group=0, radius=0.05),
        P("Tower", "box", (0.3, 3.2, 0.3), "#ADB5BD", (1.6, 1.9, 0.8), target="Pad", explode=(1.2, 0, 0), group=2),
        P("TowerArm", "box", (0.9, 0.12, 0.15), "#ADB5BD", (1.1, 3.0, 0.8), target="Tower", explode=(0, 0.8, 0),
          group=0),
        P("TowerLight", "sphere", (0.25, 0.25, 0.25), "#FF006E", (1.6, 3.62, 0.8), target="Tower",
          explode=(0, 0.8, 0), group=0, emission="#A00045"),
    ]
    for k, a in enumerate((30, 150, 270)):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(P("Fin%d" % (k + 1), "box", (0.6, 0.9, 0.1), "#E63946", (c * 0.85, 0.85, s * 0.85),
                       rot=(0, -a, 0), target="Body", explode=(c * 1.1, -0.1, s * 1.1), group=1))
    return parts


def cake():
    P = Part
    parts = [
        P("Plate", "cylinder", (3.4, 0.12, 3.4), "#E9ECEF", (0, 0.06, 0), gloss=0.9),
        P("Tier1", "cylinder", (2.8, 0.9, 2.8), "#FF8FAB", (0, 0.58, 0), target="Plate", explode=(0, 1.3, 0), group=3),
        P("Tier2", "cylinder", (2.0, 0.8, 2.0), "#FFF0F3", (0, 1.45, 0), target="Tier1", explode=(0, 1.3, 0), group=2),
        P("Tier3", "cylinder", (1.2, 0.7, 1.2), "#C77DFF", (0, 2.22, 0), target="Tier2", explode=(0, 1.2, 0), group=1),
    ]
    for k, (x, z) in enumerate(((-0.3, -0.1), (0.3, -0.1), (0, 0.3))):
        parts.append(P("Candle%d" % (k + 1), "cylinder", (0.1, 0.4, 0.1), "#4CC9F0", (x, 2.79, z), target="Tier3",
                       explode=(0, 0.9, 0), group=0))
        parts.append(P("Flame%d" % (k + 1), "sphere", (0.14, 0.14, 0.14), "#FFB703", (x, 3.06, z),
                       target="Candle%d" % (k + 1), explode=(0, 0.5, 0), group=0, emission="#FF8800"))
    for k, a in enumerate((0, 90, 180, 270)):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(P("Cherry%d" % (k + 1), "sphere", (0.25, 0.25, 0.25), "#D00000", (c * 1.2, 1.08, s * 1.2),
                       target="Tier1", explode=(c * 0.8, 0.3, s * 0.8), group=0, gloss=0.9))
    return parts


def tree():
    P = Part
    parts = [
        P("Pot", "cylinder", (1.2, 0.9, 1.2), "#BC6C25", (0, 0.45, 0)),
        P("Trunk", "cylinder", (0.35, 1.0, 0.35), "#6F4518", (0, 1.4, 0), target="Pot", explode=(0, 1.0, 0), group=3),
        P("Foliage1", "cone", (2.6, 1.4, 2.6), "#2D6A4F", (0, 2.35, 0), target="Trunk", explode=(0, 1.3, 0), group=2),
        P("Foliage2", "cone", (2.0, 1.2, 2.0), "#40916C", (0, 3.15, 0), target="Foliage1", explode=(0, 1.1, 0),
          group=1),
        P("Foliage3", "cone", (1.4, 1.0, 1.4), "#52B788", (0, 3.85, 0), target="Foliage2", explode=(0, 1.0, 0),
          group=1),
        P("Star", "sphere", (0.35, 0.35, 0.35), "#FFD60A", (0, 4.45, 0), target="Foliage3", explode=(0, 0.8, 0),
          group=0, emission="#B38F00"),
    ]
    colors = ["#E63946", "#4895EF", "#F72585", "#FFB703"]
    for k, a in enumerate((200, 250, 300, 340)):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(P("Ornament%d" % (k + 1), "sphere", (0.22, 0.22, 0.22), colors[k], (c * 0.78, 1.95, s * 0.78),
                       target="Foliage1", explode=(c * 0.9, 0, s * 0.9), group=0, gloss=0.9))
    for k, a in enumerate((230, 310)):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(P("Ornament%d" % (k + 5), "sphere", (0.2, 0.2, 0.2), colors[k + 2], (c * 0.45, 3.25, s * 0.45),
                       target="Foliage2", explode=(c * 0.9, 0, s * 0.9), group=0, gloss=0.9))
    for k, x in enumerate((-1.05, 1.05)):
        parts.append(P("Gift%d" % (k + 1), "box", (0.6, 0.5, 0.6), ["#7209B7", "#F77F00"][k], (x, 0.25, -0.4),
                       target="Pot", explode=(x * 1.1, 0, -0.6), group=1))
        parts.append(P("Ribbon%d" % (k + 1), "box", (0.64, 0.54, 0.12), "#FFE066", (x, 0.25, -0.4),
                       target="Gift%d" % (k + 1), explode=(0, 0.9, 0), group=0))
    return parts


def ship():
    P = Part
    parts = [
        P("Hull", "roundedBox", (4.0, 0.9, 1.6), "#1D3557", (0, 0.45, 0), radius=0.3, gloss=0.6),
        P("Deck", "box", (3.6, 0.1, 1.4), "#C9A227", (0, 0.95, 0), target="Hull", explode=(0, 1.3, 0), group=3),
        P("Cabin", "box", (1.4, 0.8, 1.0), "#F1FAEE", (-0.4, 1.4, 0), target="Deck", explode=(0, 1.1, 0), group=2),
        P("CabinRoof", "box", (1.6, 0.1, 1.2), "#E63946", (-0.4, 1.86, 0), target="Cabin", explode=(0, 0.8, 0),
          group=1),
        P("Chimney", "cylinder", (0.4, 0.9, 0.4), "#E63946", (-0.6, 2.37, 0), target="CabinRoof", explode=(0, 0.8, 0),
          group=0),
        P("Mast", "cylinder", (0.1, 2.2, 0.1), "#7F5539", (1.1, 2.1, 0), target="Deck", explode=(0.9, 0.6, 0), group=2),
        P("Sail", "box", (1.0, 1.4, 0.04), "#FFFFFF", (1.1, 2.25, -0.05), target="Mast", explode=(0, 0, -0.9), group=0),
        P("Flag", "box", (0.4, 0.25, 0.03), "#E63946", (1.3, 3.15, 0), target="Mast", explode=(0, 0.6, 0), group=0),
        P("Lifebuoy", "torus", (0.5, 0.5, 0.5), "#F77F00", (-0.4, 1.4, -0.53), rot=(90, 0, 0), target="Cabin",
          explode=(0, 0, -0.9), group=0, radius=0.08),
        P("Anchor", "box", (0.2, 0.3, 0.06), "#ADB5BD", (1.7, 0.5, -0.82), target="Hull", explode=(0, 0, -1.0),
          group=1),
    ]
    for k, x in enumerate((-1.0, 0.0, 1.0)):
        parts.append(P("Porthole%d" % (k + 1), "sphere", (0.28, 0.28, 0.28), "#FFE8A3", (x, 0.55, -0.76),
                       target="Hull", explode=(0, 0, -1.0), group=1, emission="#8C6A00"))
    return parts


def ring(n, radius, y, start=0):
    """Points on a horizontal circle: (x, z, angle in degrees)."""
    out = []
    for k in range(n):
        a = start + 360.0 * k / n
        out.append((math.cos(math.radians(a)) * radius, math.sin(math.radians(a)) * radius, a))
    return out


def turned(parts, yaw):
    """The parts turned about the vertical axis (cars are built nose along +x, then face +z)."""
    q = qeuler((0, yaw, 0))
    for p in parts:
        p.pos = qrot(q, p.pos)
        p.explode = qrot(q, p.explode)
        p.rot = qto_euler(qmul(q, qeuler(p.rot)))
    return parts


def mushroom():
    P = Part
    parts = [
        P("Grass", "cylinder", (2.6, 0.2, 2.6), "#74C69D", (0, 0.1, 0)),
        P("Stem", "cylinder", (0.8, 1.4, 0.8), "#FFF1D6", (0, 0.9, 0), target="Grass", explode=(0, 1.0, 0)),
        P("Cap", "sphere", (2.3, 1.1, 2.3), "#E63946", (0, 1.9, 0), target="Stem", explode=(0, 1.0, 0),
          gloss=0.6),
        P("Snail", "roundedBox", (0.6, 0.3, 0.3), "#CDB4DB", (0.85, 0.36, -0.7), target="Grass",
          explode=(1.0, 0, -0.4), radius=0.1),
    ]
    for k, (x, z, a) in enumerate(ring(3, 0.62, 0, 200)):
        parts.append(P("Spot%d" % (k + 1), "sphere", (0.32, 0.32, 0.32), "#FFFFFF", (x, 2.4, z), target="Cap",
                       explode=(x * 0.9, 0.7, z * 0.9)))
    return parts


def small_snowman():
    P = Part
    white, coal = "#F8F9FA", "#212529"
    return [
        P("Base", "sphere", (1.8, 1.8, 1.8), white, (0, 0.9, 0)),
        P("Middle", "sphere", (1.3, 1.3, 1.3), white, (0, 2.3, 0), target="Base", explode=(0, 1.4, 0)),
        P("Head", "sphere", (0.9, 0.9, 0.9), white, (0, 3.25, 0), target="Middle", explode=(0, 1.2, 0)),
        P("Nose", "cone", (0.18, 0.5, 0.18), "#F77F00", (0, 3.25, -0.6), rot=(-90, 0, 0), target="Head",
          explode=(0, 0, -0.8)),
        P("EyeL", "sphere", (0.14, 0.14, 0.14), coal, (-0.18, 3.42, -0.38), target="Head", explode=(-0.5, 0.3, -0.6)),
        P("EyeR", "sphere", (0.14, 0.14, 0.14), coal, (0.18, 3.42, -0.38), target="Head", explode=(0.5, 0.3, -0.6)),
        P("Brim", "cylinder", (1.1, 0.06, 1.1), coal, (0, 3.65, 0), target="Head", explode=(0, 0.7, 0)),
        P("Hat", "cylinder", (0.7, 0.55, 0.7), coal, (0, 3.96, 0), target="Brim", explode=(0, 0.7, 0)),
    ]


def small_car(body, cabin):
    P = Part
    parts = [
        P("Body", "roundedBox", (3.6, 0.8, 1.7), body, (0, 0.8, 0), radius=0.25, gloss=0.7),
        P("Cabin", "roundedBox", (1.9, 0.75, 1.5), cabin, (-0.25, 1.58, 0), target="Body", explode=(0, 1.8, 0),
          radius=0.25, gloss=0.7),
        P("Windshield", "box", (0.06, 0.5, 1.3), GLASS, (0.72, 1.58, 0), target="Cabin", explode=(1.0, 0.3, 0),
          gloss=0.9),
        P("HeadlightL", "sphere", (0.26, 0.26, 0.26), "#FFF3B0", (1.76, 0.9, -0.55), target="Body",
          explode=(1.2, 0.2, 0), emission="#FFE9A0"),
        P("HeadlightR", "sphere", (0.26, 0.26, 0.26), "#FFF3B0", (1.76, 0.9, 0.55), target="Body",
          explode=(1.2, 0.2, 0), emission="#FFE9A0"),
    ]
    for name, x, z in (("FL", 1.15, -0.9), ("FR", 1.15, 0.9), ("RL", -1.15, -0.9), ("RR", -1.15, 0.9)):
        out = -1 if z < 0 else 1
        parts.append(P("Wheel" + name, "cylinder", (0.85, 0.34, 0.85), TYRE, (x, 0.42, z), rot=(90, 0, 0),
                       target="Body", explode=(0, 0, 1.5 * out)))
    return turned(parts, -90)


def pancakes():
    P = Part
    parts = [P("Plate", "cylinder", (3.2, 0.12, 3.2), "#E9ECEF", (0, 0.06, 0), gloss=0.9)]
    y, prev = 0.12, "Plate"
    sway = [0.25, -0.3, 0.3, -0.25, 0.2]
    for k in range(5):
        name = "Pancake%d" % (k + 1)
        p = P(name, "cylinder", (2.4 - k * 0.05, 0.3, 2.4 - k * 0.05), ["#E9B872", "#DDA15E"][k % 2],
              (0, y + 0.16, 0), target=prev, explode=(sway[k], 0.75, 0))
        p.layer_order = k
        parts.append(p)
        y += 0.32
        prev = name
    butter = P("Butter", "box", (0.6, 0.2, 0.6), "#FFF3B0", (0, y + 0.1, 0), target=prev, explode=(0, 0.7, 0))
    butter.layer_order = 5
    parts.append(butter)
    for k, (x, z, a) in enumerate(ring(3, 0.8, 0, 30)):
        parts.append(P("Berry%d" % (k + 1), "sphere", (0.28, 0.28, 0.28), ["#7209B7", "#D00000", "#3A0CA3"][k],
                       (x, y + 0.07, z), target="Pancake5", explode=(x * 0.8, 0.6, z * 0.8), gloss=0.9))
    return parts


def sandwich():
    P = Part
    bread, crust = "#F4D58D", "#BC8A5F"
    layers = [("BreadBottom", (2.6, 0.35, 2.6), bread), ("Ham", (3.25, 0.12, 3.25), "#FFAFCC"),
              ("Cheese", (3.1, 0.08, 3.1), "#FFC93C"), ("Lettuce", (2.9, 0.12, 2.9), "#70C24A"),
              ("BreadMiddle", (2.6, 0.3, 2.6), bread), ("Bacon", (2.7, 0.1, 2.7), "#9D0208"),
              ("Tomato", (2.3, 0.16, 2.3), "#E5383B"), ("Egg", (2.8, 0.12, 2.8), "#FFFFFF"),
              ("BreadTop", (2.6, 0.35, 2.6), crust)]
    parts = [P("Board", "roundedBox", (3.6, 0.2, 3.6), "#B08968", (0, 0.1, 0), radius=0.08)]
    y, prev = 0.2, "Board"
    sway = [0.25, -0.3, 0.3, -0.25, 0.2, -0.22, 0.28, -0.2, 0.15]
    for k, (name, size, color) in enumerate(layers):
        p = P(name, "box", size, color, (0, y + size[1] / 2 + 0.01, 0), target=prev, explode=(sway[k], 0.7, 0))
        p.layer_order = k
        parts.append(p)
        y += size[1] + 0.02
        prev = name
    parts.append(P("Pick", "cylinder", (0.06, 1.2, 0.06), "#ADB5BD", (0.3, y + 0.62, 0.3), target="BreadTop",
                   explode=(0, 1.0, 0)))
    parts.append(P("Olive", "sphere", (0.3, 0.3, 0.3), "#606C38", (0.3, y + 1.26, 0.3), target="Pick",
                   explode=(0, 0.6, 0)))
    for k, (x, z) in enumerate(((-0.7, -0.7), (0.7, -0.7), (-0.7, 0.7))):
        parts.append(P("Pickle%d" % (k + 1), "cylinder", (0.5, 0.08, 0.5), "#80B918", (x * 2.3, 0.24, z * 2.3),
                       target="Board", explode=(x * 0.9, 0.3, z * 0.9)))
    return parts


def penguin():
    P = Part
    black, white, orange = "#22223B", "#F8F9FA", "#FF8C1A"
    parts = [
        P("Ice", "cylinder", (2.6, 0.3, 2.6), "#CAF0F8", (0, 0.15, 0)),
        P("Body", "sphere", (1.5, 2.0, 1.3), black, (0, 1.3, 0), target="Ice", explode=(0, 1.3, 0)),
        P("Belly", "sphere", (1.1, 1.5, 0.5), white, (0, 1.2, -0.45), target="Body", explode=(0, 0, -1.0)),
        P("Head", "sphere", (1.1, 1.0, 1.0), black, (0, 2.6, 0), target="Body", explode=(0, 1.2, 0)),
        P("Face", "sphere", (0.8, 0.6, 0.3), white, (0, 2.6, -0.4), target="Head", explode=(0, 0, -0.9)),
        P("Beak", "cone", (0.2, 0.35, 0.2), orange, (0, 2.55, -0.72), rot=(-90, 0, 0), target="Face",
          explode=(0, -0.2, -0.7)),
        P("EyeL", "sphere", (0.12, 0.12, 0.12), black, (-0.17, 2.72, -0.56), target="Face", explode=(-0.4, 0.3, -0.5)),
        P("EyeR", "sphere", (0.12, 0.12, 0.12), black, (0.17, 2.72, -0.56), target="Face", explode=(0.4, 0.3, -0.5)),
        P("WingL", "roundedBox", (0.2, 1.2, 0.7), black, (-0.85, 1.4, 0), rot=(0, 0, -12), target="Body",
          explode=(-1.0, 0, 0), radius=0.09),
        P("WingR", "roundedBox", (0.2, 1.2, 0.7), black, (0.85, 1.4, 0), rot=(0, 0, 12), target="Body",
          explode=(1.0, 0, 0), radius=0.09),
        P("FootL", "roundedBox", (0.45, 0.12, 0.55), orange, (-0.35, 0.36, -0.35), target="Body",
          explode=(-0.6, 0, -1.0), radius=0.05),
        P("FootR", "roundedBox", (0.45, 0.12, 0.55), orange, (0.35, 0.36, -0.35), target="Body",
          explode=(0.6, 0, -1.0), radius=0.05),
        P("Scarf", "torus", (1.1, 1.1, 1.1), "#E63946", (0, 2.05, 0), target="Body", explode=(0, 0.3, -1.3),
          radius=0.1),
        P("ScarfEnd", "box", (0.22, 0.5, 0.06), "#E63946", (0.3, 1.85, -0.72), target="Scarf", explode=(0.5, -0.3, -0.6)),
        P("Fish", "roundedBox", (0.6, 0.2, 0.25), "#8ECAE6", (1.0, 0.4, 0.6), target="Ice", explode=(0.9, 0.2, 0.5),
          radius=0.08, snap=True),
    ]
    return parts


def lighthouse():
    P = Part
    red, white = "#D62828", "#F8F9FA"
    parts = [
        P("Rock", "roundedBox", (3.0, 0.6, 3.0), "#6C757D", (0, 0.3, 0), radius=0.25),
        P("Tower1", "cylinder", (1.6, 1.2, 1.6), white, (0, 1.2, 0), target="Rock", explode=(0, 1.2, 0)),
        P("Tower2", "cylinder", (1.4, 1.2, 1.4), red, (0, 2.42, 0), target="Tower1", explode=(0, 1.1, 0)),
        P("Tower3", "cylinder", (1.2, 1.2, 1.2), white, (0, 3.64, 0), target="Tower2", explode=(0, 1.1, 0)),
        P("Gallery", "cylinder", (1.7, 0.12, 1.7), DARK, (0, 4.31, 0), target="Tower3", explode=(0, 0.9, 0)),
        P("Lamp", "cylinder", (0.9, 0.7, 0.9), "#FFE066", (0, 4.73, 0), target="Gallery", explode=(0, 0.8, 0),
          emission="#B38F00"),
        P("Cap", "cone", (1.2, 0.7, 1.2), red, (0, 5.44, 0), target="Lamp", explode=(0, 0.8, 0)),
        P("Vane", "sphere", (0.2, 0.2, 0.2), "#FFD60A", (0, 5.9, 0), target="Cap", explode=(0, 0.6, 0), snap=True),
        P("Door", "box", (0.5, 0.8, 0.06), "#7F5539", (0, 1.05, -0.8), target="Tower1", explode=(0, 0, -1.0)),
        P("Boat", "roundedBox", (0.9, 0.3, 0.4), "#F77F00", (-1.0, 0.75, -1.1), target="Rock",
          explode=(-1.0, 0.2, -0.8), radius=0.1),
    ]
    for k, (x, z, a) in enumerate(ring(4, 0.86, 0, 45)):
        parts.append(P("Rail%d" % (k + 1), "box", (0.06, 0.3, 0.06), DARK, (x, 4.52, z), target="Gallery",
                       explode=(x * 0.8, 0.4, z * 0.8)))
    for k, y in enumerate((2.42, 3.64)):
        parts.append(P("Window%d" % (k + 1), "box", (0.3, 0.4, 0.06), GLASS, (0, y, -0.69 + k * 0.1),
                       target="Tower%d" % (k + 2), explode=(0, 0, -1.0), gloss=0.9))
    return parts


def cat():
    P = Part
    fur, pink, dark = "#F4A261", "#FFAFCC", "#264653"
    parts = [
        P("Cushion", "roundedBox", (2.8, 0.4, 2.2), "#7B2CBF", (0, 0.2, 0), radius=0.18),
        P("Body", "sphere", (1.7, 1.3, 1.4), fur, (0, 1.05, 0.1), target="Cushion", explode=(0, 1.3, 0)),
        P("Head", "sphere", (1.2, 1.1, 1.1), fur, (0, 2.1, -0.35), target="Body", explode=(0, 1.2, -0.3)),
        P("EarL", "cone", (0.35, 0.45, 0.3), fur, (-0.35, 2.75, -0.35), rot=(0, 0, 15), target="Head",
          explode=(-0.5, 0.6, 0)),
        P("EarR", "cone", (0.35, 0.45, 0.3), fur, (0.35, 2.75, -0.35), rot=(0, 0, -15), target="Head",
          explode=(0.5, 0.6, 0)),
        P("InnerEarL", "cone", (0.18, 0.25, 0.08), pink, (-0.33, 2.8, -0.5), rot=(0, 0, 15), target="EarL",
          explode=(0, 0, -0.6)),
        P("InnerEarR", "cone", (0.18, 0.25, 0.08), pink, (0.33, 2.8, -0.5), rot=(0, 0, -15), target="EarR",
          explode=(0, 0, -0.6)),
        P("Muzzle", "sphere", (0.55, 0.35, 0.3), "#FFF1E6", (0, 1.95, -0.85), target="Head", explode=(0, -0.2, -0.9)),
        P("Nose", "sphere", (0.14, 0.14, 0.14), pink, (0, 2.08, -1.0), target="Muzzle", explode=(0, 0.2, -0.6)),
        P("EyeL", "sphere", (0.16, 0.16, 0.16), dark, (-0.25, 2.28, -0.84), target="Head", explode=(-0.5, 0.3, -0.7)),
        P("EyeR", "sphere", (0.16, 0.16, 0.16), dark, (0.25, 2.28, -0.84), target="Head", explode=(0.5, 0.3, -0.7)),
        P("PawL", "sphere", (0.35, 0.3, 0.45), "#FFF1E6", (-0.45, 0.55, -0.6), target="Body", explode=(-0.5, -0.1, -1.0)),
        P("PawR", "sphere", (0.35, 0.3, 0.45), "#FFF1E6", (0.45, 0.55, -0.6), target="Body", explode=(0.5, -0.1, -1.0)),
        P("Tail", "capsule", (0.25, 1.3, 0.25), fur, (1.0, 1.2, 0.7), rot=(0, 0, -35), target="Body",
          explode=(1.1, 0.4, 0.3)),
        P("TailTip", "sphere", (0.3, 0.3, 0.3), "#FFF1E6", (1.38, 1.72, 0.7), target="Tail", explode=(0.6, 0.4, 0)),
        P("Collar", "torus", (1.0, 1.0, 1.0), "#E63946", (0, 1.45, -0.25), target="Body", explode=(0, 0.2, -1.4),
          radius=0.07),
        P("Bell", "sphere", (0.18, 0.18, 0.18), "#FFD60A", (0, 1.36, -0.76), target="Collar", explode=(0, -0.3, -0.6),
          gloss=0.9),
        P("Yarn", "sphere", (0.5, 0.5, 0.5), "#4CC9F0", (-1.05, 0.65, 0.5), target="Cushion", explode=(-1.0, 0.2, 0.4),
          snap=True),
    ]
    return parts


def windmill():
    P = Part
    parts = [
        P("Hill", "cylinder", (3.2, 0.3, 3.2), "#74C69D", (0, 0.15, 0)),
        P("Tower", "cone", (2.0, 3.4, 2.0), "#FFF1D6", (0, 2.0, 0), target="Hill", explode=(0, 1.4, 0)),
        P("Roof", "cone", (1.3, 0.9, 1.3), "#8C2F39", (0, 3.95, 0), target="Tower", explode=(0, 1.0, 0)),
        P("Hub", "cylinder", (0.4, 0.3, 0.4), DARK, (0, 3.3, -0.75), rot=(90, 0, 0), target="Tower",
          explode=(0, 0, -1.4)),
        P("Door", "box", (0.5, 0.8, 0.06), "#7F5539", (0, 0.7, -0.9), target="Tower", explode=(0, -0.2, -1.2)),
        P("Window", "box", (0.35, 0.35, 0.06), GLASS, (0, 2.0, -0.6), target="Tower", explode=(0, 0.3, -1.2)),
        P("Fence", "box", (2.2, 0.35, 0.08), "#FFFFFF", (0, 0.48, 1.35), target="Hill", explode=(0, 0.3, 1.0)),
    ]
    for k, a in enumerate((45, 135, 225, 315)):
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(P("Sail%d" % (k + 1), "box", (0.35, 1.4, 0.05), "#ADB5BD", (c * 0.8, 3.3 + s_ * 0.8, -0.95),
                       rot=(0, 0, a - 90), target="Hub", explode=(c * 0.8, s_ * 0.8, -0.3)))
        parts.append(P("Cloth%d" % (k + 1), "box", (0.3, 1.0, 0.03), "#FFFFFF", (c * 0.9, 3.3 + s_ * 0.9, -1.0),
                       rot=(0, 0, a - 90), target="Sail%d" % (k + 1), explode=(0, 0, -0.6)))
    return parts


def guitar():
    P = Part
    wood, dark = "#C97C5D", "#3D2B1F"
    parts = [
        P("Stand", "box", (2.0, 0.2, 1.2), DARK, (0, 0.1, 0)),
        P("BodyLower", "cylinder", (2.0, 0.4, 2.0), wood, (0, 1.2, 0), rot=(90, 0, 0), target="Stand",
          explode=(0, 1.0, 0)),
        P("BodyUpper", "cylinder", (1.5, 0.4, 1.5), wood, (0, 2.4, 0), rot=(90, 0, 0), target="BodyLower",
          explode=(0, 0.9, 0)),
        P("Hole", "cylinder", (0.55, 0.05, 0.55), dark, (0, 2.1, -0.21), rot=(90, 0, 0), target="BodyUpper",
          explode=(0, 0, -0.9)),
        P("Bridge", "box", (0.7, 0.12, 0.06), dark, (0, 0.9, -0.23), target="BodyLower", explode=(0, -0.3, -0.9)),
        P("Neck", "box", (0.3, 2.0, 0.15), "#8D5524", (0, 4.1, 0), target="BodyUpper", explode=(0, 1.1, 0)),
        P("Fretboard", "box", (0.26, 2.0, 0.04), dark, (0, 4.1, -0.1), target="Neck", explode=(0, 0, -0.8)),
        P("Head", "roundedBox", (0.45, 0.6, 0.14), "#8D5524", (0, 5.4, 0), target="Neck", explode=(0, 0.9, 0),
          radius=0.06),
        P("PickGuard", "cylinder", (0.5, 0.04, 0.5), "#1B1B1E", (0.5, 1.45, -0.21), rot=(90, 0, 0),
          target="BodyLower", explode=(0.6, 0.2, -0.8)),
    ]
    for k in range(4):
        side = -1 if k % 2 == 0 else 1
        parts.append(P("Peg%d" % (k + 1), "cylinder", (0.08, 0.25, 0.08), SILVER,
                       (side * 0.32, 5.25 + (k // 2) * 0.3, 0), rot=(0, 0, 90), target="Head",
                       explode=(side * 0.6, 0.1, 0)))
    for k in range(4):
        x = -0.09 + k * 0.06
        parts.append(P("String%d" % (k + 1), "box", (0.015, 4.2, 0.015), "#E9ECEF", (x, 3.0, -0.29),
                       target="BodyLower", explode=(0, 0.2, -1.2 - 0.15 * k), snap=True))
    return parts


def frog():
    P = Part
    green, light = "#55A630", "#AACC00"
    parts = [
        P("LilyPad", "cylinder", (3.2, 0.12, 3.2), "#2D6A4F", (0, 0.06, 0)),
        P("Body", "sphere", (1.8, 1.2, 1.6), green, (0, 0.8, 0), target="LilyPad", explode=(0, 1.2, 0)),
        P("Belly", "sphere", (1.2, 0.8, 0.4), light, (0, 0.75, -0.65), target="Body", explode=(0, -0.2, -1.0)),
        P("Head", "sphere", (1.5, 0.9, 1.2), green, (0, 1.6, -0.2), target="Body", explode=(0, 1.1, 0)),
        P("Mouth", "box", (0.8, 0.06, 0.06), "#9D0208", (0, 1.45, -0.8), target="Head", explode=(0, -0.3, -0.8)),
        P("Crown", "cylinder", (0.6, 0.3, 0.6), "#FFD60A", (0, 2.35, -0.1), target="Head", explode=(0, 0.9, 0),
          gloss=0.9),
    ]
    for side, x in (("L", -1), ("R", 1)):
        parts.append(P("EyeBall" + side, "sphere", (0.45, 0.45, 0.45), green, (x * 0.42, 2.05, -0.45),
                       target="Head", explode=(x * 0.7, 0.6, 0)))
        parts.append(P("Pupil" + side, "sphere", (0.2, 0.2, 0.2), "#FFFFFF", (x * 0.42, 2.1, -0.68),
                       target="EyeBall" + side, explode=(0, 0.2, -0.6)))
        parts.append(P("Leg" + side, "sphere", (0.6, 0.5, 1.0), green, (x * 0.95, 0.45, 0.2), target="Body",
                       explode=(x * 1.0, 0, 0.2)))
        parts.append(P("Foot" + side, "roundedBox", (0.6, 0.1, 0.5), light, (x * 1.05, 0.17, -0.5), target="Leg" + side,
                       explode=(x * 0.4, 0, -0.8), radius=0.04))
        parts.append(P("Arm" + side, "capsule", (0.25, 0.7, 0.25), green, (x * 0.78, 0.55, -0.75), rot=(20, 0, 0),
                       target="Body", explode=(x * 0.5, -0.1, -1.1)))
    parts.append(P("Fly", "sphere", (0.2, 0.2, 0.2), DARK, (1.2, 0.25, -1.1), target="LilyPad",
                   explode=(0.8, 0.8, -0.6), snap=True))
    parts.append(P("Flower", "cylinder", (0.5, 0.15, 0.5), "#FFAFCC", (-1.1, 0.2, 1.0), target="LilyPad",
                   explode=(-0.9, 0.3, 0.6)))
    return parts


def teddy():
    P = Part
    fur, light = "#A47148", "#E6CCB2"
    parts = [
        P("Rug", "cylinder", (3.0, 0.1, 3.0), "#4361EE", (0, 0.05, 0)),
        P("Body", "sphere", (1.6, 1.8, 1.4), fur, (0, 1.2, 0), target="Rug", explode=(0, 1.3, 0)),
        P("Tummy", "sphere", (1.0, 1.1, 0.4), light, (0, 1.15, -0.58), target="Body", explode=(0, 0, -1.1)),
        P("Head", "sphere", (1.3, 1.2, 1.2), fur, (0, 2.5, 0), target="Body", explode=(0, 1.2, 0)),
        P("Snout", "sphere", (0.55, 0.4, 0.4), light, (0, 2.4, -0.6), target="Head", explode=(0, -0.2, -0.9)),
        P("Nose", "sphere", (0.18, 0.14, 0.14), DARK, (0, 2.5, -0.82), target="Snout", explode=(0, 0.2, -0.6)),
        P("Bow", "box", (0.6, 0.22, 0.1), "#E63946", (0, 1.95, -0.7), target="Body", explode=(0, 0.3, -1.3)),
        P("BowKnot", "sphere", (0.16, 0.16, 0.16), "#9D0208", (0, 1.95, -0.79), target="Bow", explode=(0, 0, -0.6)),
        P("Heart", "roundedBox", (0.3, 0.3, 0.08), "#FF4D6D", (0.25, 1.4, -0.82), target="Tummy",
          explode=(0.5, 0, -0.7), radius=0.1, snap=True),
    ]
    for side, x in (("L", -1), ("R", 1)):
        parts.append(P("Ear" + side, "sphere", (0.45, 0.45, 0.25), fur, (x * 0.52, 3.1, 0), target="Head",
                       explode=(x * 0.7, 0.6, 0)))
        parts.append(P("InnerEar" + side, "sphere", (0.25, 0.25, 0.1), light, (x * 0.52, 3.22, -0.14),
                       target="Ear" + side, explode=(0, 0, -0.6)))
        parts.append(P("Eye" + side, "sphere", (0.15, 0.15, 0.15), DARK, (x * 0.25, 2.72, -0.55), target="Head",
                       explode=(x * 0.4, 0.3, -0.7)))
        parts.append(P("Arm" + side, "capsule", (0.4, 1.0, 0.4), fur, (x * 0.9, 1.4, -0.2), rot=(0, 0, x * 30),
                       target="Body", explode=(x * 1.1, 0.2, 0)))
        parts.append(P("Paw" + side, "sphere", (0.3, 0.3, 0.2), light, (x * 1.12, 1.02, -0.35),
                       target="Arm" + side, explode=(x * 0.5, -0.3, -0.4)))
        parts.append(P("Leg" + side, "sphere", (0.6, 0.5, 0.9), fur, (x * 0.5, 0.35, -0.3), target="Body",
                       explode=(x * 0.8, -0.1, -0.6)))
        parts.append(P("Sole" + side, "sphere", (0.35, 0.35, 0.1), light, (x * 0.5, 0.35, -0.77), target="Leg" + side,
                       explode=(0, 0, -0.6)))
    return parts


def castle():
    P = Part
    stone, roof = "#ADB5BD", "#5A189A"
    parts = [
        P("Ground", "box", (5.0, 0.3, 4.0), "#74C69D", (0, 0.15, 0)),
        P("Keep", "box", (2.0, 2.4, 1.6), stone, (0, 1.5, 0.2), target="Ground", explode=(0, 1.6, 0)),
        P("KeepRoof", "cone", (2.2, 1.2, 1.8), roof, (0, 3.3, 0.2), target="Keep", explode=(0, 1.1, 0)),
        P("KeepFlag", "box", (0.4, 0.25, 0.03), "#FFD60A", (0.2, 4.25, 0.2), target="KeepRoof", explode=(0, 0.7, 0),
          snap=True),
        P("Wall", "box", (3.0, 1.2, 0.4), "#CED4DA", (0, 0.9, -1.2), target="Ground", explode=(0, 1.0, -1.0)),
        P("Gate", "box", (0.8, 0.9, 0.06), "#7F5539", (0, 0.75, -1.43), target="Wall", explode=(0, 0, -1.0)),
        P("Bridge", "box", (0.9, 0.08, 1.0), "#B08968", (0, 0.34, -2.0), target="Ground", explode=(0, 0.5, -1.2)),
        P("KeepWindow", "box", (0.4, 0.6, 0.06), "#FFE066", (0, 2.0, -0.63), target="Keep", explode=(0, 0.2, -1.2),
          emission="#8C6A00"),
    ]
    for k in range(4):
        x = -1.05 + k * 0.7
        parts.append(P("Merlon%d" % (k + 1), "box", (0.3, 0.3, 0.4), "#CED4DA", (x, 1.68, -1.2), target="Wall",
                       explode=(0, 0.7, 0)))
    for name, x, z in (("TowerFL", -1.9, -1.3), ("TowerFR", 1.9, -1.3), ("TowerBL", -1.9, 1.3), ("TowerBR", 1.9, 1.3)):
        out = (1 if x > 0 else -1, 0, 1 if z > 0 else -1)
        parts.append(P(name, "cylinder", (0.9, 2.0, 0.9), stone, (x, 1.3, z), target="Ground",
                       explode=(out[0] * 1.0, 0.3, out[2] * 0.8)))
        parts.append(P(name + "Roof", "cone", (1.1, 1.0, 1.1), roof, (x, 2.8, z), target=name, explode=(0, 0.9, 0)))
        parts.append(P(name + "Window", "box", (0.2, 0.35, 0.06), DARK, (x, 1.6, z - 0.46), target=name,
                       explode=(0, 0, -0.8)))
        parts.append(P(name + "Flag", "box", (0.3, 0.2, 0.03), "#FFD60A", (x + 0.15, 3.45, z), target=name + "Roof",
                       explode=(0, 0.6, 0), snap=True))
    for side, x in (("L", -0.9), ("R", 0.9)):
        parts.append(P("Torch" + side, "cylinder", (0.1, 0.35, 0.1), "#FF8800", (x, 1.0, -1.47), target="Wall",
                       explode=(x * 0.5, 0.3, -0.9), emission="#B34700"))
    return parts


def drum_kit():
    P = Part
    shell, skin, metal = "#D00000", "#F8F9FA", "#FFD166"
    parts = [
        P("Stage", "roundedBox", (5.0, 0.2, 3.6), "#3D405B", (0, 0.1, 0), radius=0.08),
        P("BassDrum", "cylinder", (1.6, 1.0, 1.6), shell, (0, 1.0, 0.2), rot=(90, 0, 0), target="Stage",
          explode=(0, 1.0, 0)),
        P("BassSkin", "cylinder", (1.4, 0.04, 1.4), skin, (0, 1.0, -0.32), rot=(90, 0, 0), target="BassDrum",
          explode=(0, 0, -1.0)),
        P("Logo", "cylinder", (0.5, 0.02, 0.5), "#FFD60A", (0, 1.0, -0.36), rot=(90, 0, 0), target="BassSkin",
          explode=(0, 0, -0.6)),
        P("Seat", "cylinder", (0.7, 0.15, 0.7), DARK, (0, 0.9, 1.5), target="Stage", explode=(0, 0.8, 0.6)),
    ]
    for name, x, z, y, d in (("TomL", -0.45, 0.1, 1.85, 0.55), ("TomR", 0.45, 0.1, 1.85, 0.55),
                             ("Snare", -1.2, -0.3, 1.15, 0.75), ("FloorTom", 1.3, 0.1, 0.85, 0.85)):
        parts.append(P(name, "cylinder", (d, 0.4, d), shell, (x, y, z), target="Stage" if y < 1.5 else "BassDrum",
                       explode=(x * 0.9, 0.8, 0)))
        parts.append(P(name + "Skin", "cylinder", (d * 0.92, 0.03, d * 0.92), skin, (x, y + 0.22, z), target=name,
                       explode=(0, 0.6, 0)))
        if y < 1.5:
            parts.append(P(name + "Leg", "cylinder", (0.06, y - 0.45, 0.06), SILVER, (x, (y - 0.45) / 2 + 0.2, z + d / 2 + 0.05),
                           target="Stage", explode=(x * 0.3, 0.2, 0.8)))
    for name, x, y in (("HiHat", -1.9, 1.7), ("Crash", 1.9, 2.3)):
        parts.append(P(name + "Stand", "cylinder", (0.06, y - 0.2, 0.06), SILVER, (x, y / 2, 0.6), target="Stage",
                       explode=(x * 0.3, 0.3, 0.8)))
        parts.append(P(name, "cylinder", (0.9, 0.04, 0.9), metal, (x, y, 0.6), target=name + "Stand",
                       explode=(0, 0.7, 0), gloss=0.9))
    for side, z in (("L", 1.35), ("R", 1.65)):
        parts.append(P("Stick" + side, "cylinder", (0.05, 0.8, 0.05), "#E9C46A", (0, 1.12, z), rot=(0, 0, 90),
                       target="Seat", explode=(0, 0.7, (z - 1.5) * 3), snap=True))
    return parts


def piano():
    P = Part
    black, white = "#1B1B1E", "#F8F9FA"
    parts = [
        P("Floor", "box", (4.6, 0.15, 3.0), "#B08968", (0, 0.075, 0)),
        P("Case", "box", (3.6, 1.9, 0.9), black, (0, 1.25, 0.4), target="Floor", explode=(0, 1.4, 0.3), gloss=0.8),
        P("KeyBed", "box", (3.4, 0.2, 0.7), black, (0, 1.0, -0.4), target="Case", explode=(0, -0.1, -1.0)),
        P("Lid", "box", (3.6, 0.08, 0.95), black, (0, 2.25, 0.4), target="Case", explode=(0, 0.9, 0)),
        P("MusicStand", "box", (1.2, 0.6, 0.05), black, (0, 1.75, -0.1), rot=(-10, 0, 0), target="Case",
          explode=(0, 0.6, -1.0)),
        P("Sheet", "box", (0.7, 0.5, 0.02), "#FFFFFF", (0, 1.78, -0.125), rot=(-10, 0, 0), target="MusicStand",
          explode=(0, 0.3, -0.7), snap=True),
        P("Bench", "roundedBox", (1.6, 0.15, 0.6), black, (0, 0.75, -1.1), target="Floor", explode=(0, 0.6, -1.0),
          radius=0.05),
        P("Cushion", "roundedBox", (1.5, 0.1, 0.5), "#9D0208", (0, 0.88, -1.1), target="Bench",
          explode=(0, 0.6, 0), radius=0.05),
        P("Vase", "cylinder", (0.3, 0.5, 0.3), "#4CC9F0", (1.3, 2.54, 0.4), target="Lid", explode=(0.5, 0.6, 0)),
        P("Rose", "sphere", (0.3, 0.3, 0.3), "#E63946", (1.3, 2.92, 0.4), target="Vase", explode=(0, 0.6, 0)),
        P("PedalL", "box", (0.15, 0.05, 0.3), "#FFD166", (-0.2, 0.2, -0.1), target="Case", explode=(-0.3, -0.3, -1.0)),
        P("PedalR", "box", (0.15, 0.05, 0.3), "#FFD166", (0.2, 0.2, -0.1), target="Case", explode=(0.3, -0.3, -1.0)),
    ]
    for side, x in (("L", -0.65), ("R", 0.65)):
        parts.append(P("BenchLeg" + side, "box", (0.1, 0.5, 0.1), black, (x, 0.42, -1.1), target="Bench",
                       explode=(x * 0.6, -0.4, 0)))
    for k in range(7):
        x = -1.35 + k * 0.45
        parts.append(P("Keys%d" % (k + 1), "box", (0.42, 0.08, 0.6), white, (x, 1.14, -0.45), target="KeyBed",
                       explode=(0, 0.6 + 0.12 * (k % 2), -0.3)))
    for k in range(5):
        x = -1.12 + k * 0.56
        parts.append(P("Sharp%d" % (k + 1), "box", (0.16, 0.08, 0.35), black, (x, 1.22, -0.35),
                       target="Keys%d" % (k + 1), explode=(0, 0.5, 0)))
    return parts


def sunflower():
    P = Part
    parts = [
        P("Pot", "cylinder", (1.4, 1.0, 1.4), "#BC6C25", (0, 0.5, 0)),
        P("Soil", "cylinder", (1.25, 0.1, 1.25), "#582F0E", (0, 1.02, 0), target="Pot", explode=(0, 0.8, 0)),
        P("Stem", "cylinder", (0.16, 2.6, 0.16), "#2D6A4F", (0, 2.35, 0), target="Soil", explode=(0, 0.9, 0)),
        P("Head", "cylinder", (1.0, 0.2, 1.0), "#6F4518", (0, 3.9, -0.1), rot=(-90, 0, 0), target="Stem",
          explode=(0, 1.0, 0)),
        P("LeafL", "roundedBox", (0.8, 0.06, 0.35), "#40916C", (-0.45, 2.0, 0), rot=(0, 0, 20), target="Stem",
          explode=(-0.9, 0, 0), radius=0.03),
        P("LeafR", "roundedBox", (0.8, 0.06, 0.35), "#40916C", (0.45, 2.6, 0), rot=(0, 0, -20), target="Stem",
          explode=(0.9, 0, 0), radius=0.03),
        P("Bee", "sphere", (0.25, 0.25, 0.25), "#FFD60A", (0.75, 4.4, -0.3), target="Head", explode=(0.6, 0.6, -0.4),
          snap=True),
        P("Label", "box", (0.6, 0.3, 0.04), "#FFFFFF", (0, 0.55, -0.72), target="Pot", explode=(0, 0, -1.0)),
    ]
    for k, (x, z, a) in enumerate(ring(8, 0.68, 0, 0)):
        parts.append(P("Petal%d" % (k + 1), "roundedBox", (0.42, 0.26, 0.06), "#FFB703",
                       (x, 3.9 + z, -0.1), rot=(0, 0, a), target="Head",
                       explode=(x * 0.7, z * 0.7, -0.5 - 0.1 * (k % 2)), radius=0.04))
    return parts


def train():
    P = Part
    red, blue, dark = "#D62828", "#277DA1", "#22223B"
    parts = [
        P("Track", "box", (6.0, 0.12, 1.6), "#6C757D", (0, 0.06, 0)),
        P("Chassis", "box", (4.6, 0.3, 1.2), dark, (0, 0.65, 0), target="Track", explode=(0, 1.0, 0)),
        P("Boiler", "cylinder", (1.1, 2.2, 1.1), red, (0.9, 1.35, 0), rot=(0, 0, 90), target="Chassis",
          explode=(0, 1.0, 0)),
        P("Funnel", "cylinder", (0.35, 0.7, 0.35), dark, (1.6, 2.25, 0), target="Boiler", explode=(0, 0.8, 0)),
        P("FunnelTop", "cylinder", (0.5, 0.12, 0.5), dark, (1.6, 2.66, 0), target="Funnel", explode=(0, 0.5, 0)),
        P("Dome", "sphere", (0.4, 0.4, 0.4), "#FFD166", (0.7, 1.95, 0), target="Boiler", explode=(0, 0.7, 0.3)),
        P("Cab", "box", (1.4, 1.3, 1.2), blue, (-1.35, 1.45, 0), target="Chassis", explode=(0, 1.1, 0)),
        P("CabRoof", "box", (1.6, 0.1, 1.4), dark, (-1.35, 2.15, 0), target="Cab", explode=(0, 0.7, 0)),
        P("CabWindowL", "box", (0.5, 0.45, 0.05), GLASS, (-1.35, 1.7, -0.62), target="Cab", explode=(0, 0, -0.9)),
        P("CabWindowR", "box", (0.5, 0.45, 0.05), GLASS, (-1.35, 1.7, 0.62), target="Cab", explode=(0, 0, 0.9)),
        P("Lamp", "sphere", (0.3, 0.3, 0.3), "#FFF3B0", (2.05, 1.55, 0), target="Boiler", explode=(0.8, 0, 0),
          emission="#FFE9A0"),
        P("Cowcatcher", "box", (0.3, 0.4, 1.1), SILVER, (2.45, 0.65, 0), target="Chassis", explode=(1.1, 0, 0)),
        P("Bell", "cone", (0.25, 0.3, 0.25), "#FFD166", (0.2, 2.05, 0), target="Boiler", explode=(0, 0.7, -0.3),
          snap=True),
        P("Whistle", "cylinder", (0.1, 0.3, 0.1), SILVER, (-0.8, 2.35, 0.3), target="CabRoof", explode=(0, 0.5, 0.3)),
    ]
    for k, x in enumerate((1.5, 0.3, -0.9, -1.9)):
        for side, z in (("L", -0.66), ("R", 0.66)):
            parts.append(P("Wheel%d%s" % (k + 1, side), "cylinder", (0.7, 0.12, 0.7), red, (x, 0.45, z),
                           rot=(90, 0, 0), target="Chassis", explode=(0, -0.1, z * 1.8)))
    for side, z in (("L", -0.74), ("R", 0.74)):
        parts.append(P("Rod" + side, "box", (2.6, 0.08, 0.04), SILVER, (0.2, 0.45, z), target="Wheel2" + side,
                       explode=(0, 0, z * 0.9)))
    return parts


def bus():
    P = Part
    yellow = "#FFB703"
    parts = [
        P("Body", "roundedBox", (5.4, 1.8, 1.9), yellow, (0, 1.4, 0), radius=0.2, gloss=0.6),
        P("Roof", "roundedBox", (5.2, 0.15, 1.8), "#FB8500", (0, 2.38, 0), target="Body", explode=(0, 1.2, 0),
          radius=0.06),
        P("Sign", "box", (1.2, 0.3, 0.05), "#FFFFFF", (0, 2.62, -0.5), target="Roof", explode=(0, 0.7, -0.3),
          snap=True),
        P("Windshield", "box", (0.06, 0.8, 1.6), GLASS, (2.72, 1.75, 0), target="Body", explode=(1.2, 0.2, 0),
          gloss=0.9),
        P("Door", "box", (0.7, 0.8, 0.06), "#8ECAE6", (1.55, 1.45, -0.97), target="Body", explode=(0, 0, -1.3)),
        P("Stripe", "box", (5.0, 0.14, 0.04), DARK, (0, 1.02, -0.97), target="Body", explode=(0, 0, -1.5)),
        P("BumperFront", "box", (0.16, 0.25, 1.9), DARK, (2.8, 0.55, 0), target="Body", explode=(1.4, -0.2, 0)),
        P("BumperRear", "box", (0.16, 0.25, 1.9), DARK, (-2.8, 0.55, 0), target="Body", explode=(-1.4, -0.2, 0)),
        P("HeadlightL", "sphere", (0.24, 0.24, 0.24), "#FFF3B0", (2.75, 0.85, -0.6), target="Body",
          explode=(1.0, -0.3, -0.3), emission="#FFE9A0"),
        P("HeadlightR", "sphere", (0.24, 0.24, 0.24), "#FFF3B0", (2.75, 0.85, 0.6), target="Body",
          explode=(1.0, -0.3, 0.3), emission="#FFE9A0"),
    ]
    for k, x in enumerate((-1.7, -0.6, 0.5)):
        parts.append(P("WindowL%d" % (k + 1), "box", (0.85, 0.6, 0.05), GLASS, (x, 1.85, -0.97), target="Body",
                       explode=(0, 0.3, -1.3), gloss=0.9))
        parts.append(P("WindowR%d" % (k + 1), "box", (0.85, 0.6, 0.05), GLASS, (x, 1.85, 0.97), target="Body",
                       explode=(0, 0.3, 1.3), gloss=0.9))
    for name, x, z in (("FL", 1.7, -0.98), ("FR", 1.7, 0.98), ("RL", -1.7, -0.98), ("RR", -1.7, 0.98)):
        out = -1 if z < 0 else 1
        parts.append(P("Wheel" + name, "cylinder", (0.9, 0.3, 0.9), TYRE, (x, 0.45, z), rot=(90, 0, 0),
                       target="Body", explode=(0, -0.1, 1.6 * out)))
        parts.append(P("Hub" + name, "cylinder", (0.4, 0.06, 0.4), SILVER, (x, 0.45, z + 0.18 * out),
                       rot=(90, 0, 0), target="Wheel" + name, explode=(0, 0, 0.8 * out), gloss=0.9))
    return turned(parts, -90)


def fire_truck():
    P = Part
    red = "#D00000"
    parts = [
        P("Chassis", "roundedBox", (5.6, 0.5, 2.0), DARK, (0, 0.75, 0), radius=0.1),
        P("Cab", "roundedBox", (1.6, 1.4, 1.9), red, (1.9, 1.7, 0), target="Chassis", explode=(0.4, 1.5, 0),
          radius=0.2, gloss=0.7),
        P("Windshield", "box", (0.06, 0.6, 1.6), GLASS, (2.72, 1.95, 0), target="Cab", explode=(1.0, 0.2, 0),
          gloss=0.9),
        P("CabWindowL", "box", (0.8, 0.5, 0.05), GLASS, (1.9, 2.0, -0.97), target="Cab", explode=(0, 0.2, -1.1)),
        P("CabWindowR", "box", (0.8, 0.5, 0.05), GLASS, (1.9, 2.0, 0.97), target="Cab", explode=(0, 0.2, 1.1)),
        P("Siren", "roundedBox", (0.8, 0.2, 0.4), "#4361EE", (1.9, 2.52, 0), target="Cab", explode=(0, 0.8, 0),
          radius=0.08, emission="#1F2A9A"),
        P("Body", "box", (3.6, 1.2, 1.9), red, (-0.9, 1.6, 0), target="Chassis", explode=(-0.3, 1.6, 0), gloss=0.6),
        P("Tank", "cylinder", (0.9, 3.0, 0.9), SILVER, (-0.9, 2.65, 0), rot=(0, 0, 90), target="Body",
          explode=(0, 1.0, 0), gloss=0.8),
        P("Ladder", "box", (3.4, 0.12, 0.6), "#ADB5BD", (-0.9, 3.2, 0), target="Tank", explode=(0, 0.9, 0)),
        P("RungFront", "box", (0.1, 0.1, 0.7), "#FFD166", (0.6, 3.32, 0), target="Ladder", explode=(0.3, 0.6, 0)),
        P("RungMiddle", "box", (0.1, 0.1, 0.7), "#FFD166", (-0.9, 3.32, 0), target="Ladder", explode=(0, 0.6, 0)),
        P("RungBack", "box", (0.1, 0.1, 0.7), "#FFD166", (-2.4, 3.32, 0), target="Ladder", explode=(-0.3, 0.6, 0)),
        P("Hose", "torus", (0.8, 0.8, 0.8), "#FFD166", (-2.78, 1.6, 0), rot=(0, 0, 90), target="Body",
          explode=(-1.3, 0, 0), radius=0.12),
        P("Nozzle", "cylinder", (0.12, 0.5, 0.12), SILVER, (-2.95, 1.6, 0), rot=(0, 0, 90), target="Hose",
          explode=(-0.7, 0, 0)),
        P("BumperFront", "box", (0.16, 0.3, 2.0), SILVER, (2.84, 0.7, 0), target="Chassis", explode=(1.4, -0.2, 0)),
        P("HeadlightL", "sphere", (0.24, 0.24, 0.24), "#FFF3B0", (2.72, 1.1, -0.65), target="Cab",
          explode=(0.9, -0.3, -0.3), emission="#FFE9A0"),
        P("HeadlightR", "sphere", (0.24, 0.24, 0.24), "#FFF3B0", (2.72, 1.1, 0.65), target="Cab",
          explode=(0.9, -0.3, 0.3), emission="#FFE9A0"),
    ]
    for k in range(3):
        for side, z in (("L", -1), ("R", 1)):
            parts.append(P("Locker%d%s" % (k + 1, side), "box", (1.0, 0.8, 0.05), "#F1FAEE",
                           (-2.1 + k * 1.2, 1.55, z * 0.98), target="Body", explode=(0, 0.2 * k, z * 1.2)))
    for name, x, z in (("FL", 1.9, -1.08), ("FR", 1.9, 1.08), ("RL", -1.8, -1.08), ("RR", -1.8, 1.08)):
        out = -1 if z < 0 else 1
        parts.append(P("Wheel" + name, "cylinder", (0.95, 0.34, 0.95), TYRE, (x, 0.48, z), rot=(90, 0, 0),
                       target="Chassis", explode=(0, -0.1, 1.7 * out)))
        parts.append(P("Hub" + name, "cylinder", (0.42, 0.06, 0.42), SILVER, (x, 0.48, z + 0.2 * out),
                       rot=(90, 0, 0), target="Wheel" + name, explode=(0, 0, 0.8 * out), gloss=0.9))
    return turned(parts, -90)


# ---------------------------------------------------------------- environments


def environment(name, final_y, children):
    """Scenery parked out of sight below the level, and its marker beside it where it slides to."""
    env = {"name": name, "position": [0, -60, 0],
           "components": [{"type": "LevelEndEnvironment", "finalTransform": name + "Final"}],
           "children": children}
    return env, {"name": name + "Final", "position": [0, final_y, 0]}


def deco(name, shape, size, color, pos, rot=(0, 0, 0), radius=0.1):
    mf = {"type": "MeshFilter", "shape": shape, "size": list(size)}
    if shape in ("roundedBox", "torus"):
        mf["radius"] = radius
    return {"name": name, "position": list(pos), "rotation": list(rot),
            "components": [mf, {"type": "MeshRenderer", "material": {"shader": "Lit", "color": color}}]}


def road():
    """A road along +z (the way the cars face and drive off), with trees beside it."""
    kids = [deco("Asphalt", "box", (4.5, 0.1, 120), "#3D405B", (0, -0.05, 45))]
    for k in range(30):
        kids.append(deco("Stripe%d" % k, "box", (0.15, 0.02, 1.2), "#F4F1DE", (0, 0.01, -8 + k * 3.5)))
    kids.append(deco("Grass", "box", (24, 0.05, 120), "#81B29A", (0, -0.12, 45)))
    for k in range(8):
        x, z = (-6 if k % 2 else 6), 6 + k * 11
        kids.append(deco("RoadTree%dTrunk" % k, "cylinder", (0.3, 1.4, 0.3), "#6F4518", (x, 0.7, z)))
        kids.append(deco("RoadTree%dTop" % k, "sphere", (1.8, 1.8, 1.8), "#40916C", (x, 2.0, z)))
    return environment("Road", -0.02, kids)


def garden():
    kids = [deco("Lawn", "box", (16, 0.1, 16), "#74C69D", (0, -0.06, 0))]
    for k in range(9):
        kids.append(deco("Picket%d" % k, "box", (0.18, 0.8, 0.08), "#FFFFFF", (-4 + k, 0.4, 3.2)))
    kids.append(deco("Rail", "box", (8.4, 0.1, 0.06), "#FFFFFF", (0, 0.55, 3.2)))
    for k, x in enumerate((-4.2, 4.2)):
        kids.append(deco("Tree%dTrunk" % k, "cylinder", (0.3, 1.2, 0.3), "#6F4518", (x, 0.6, 1.5)))
        kids.append(deco("Tree%dTop" % k, "sphere", (1.6, 1.6, 1.6), "#40916C", (x, 1.8, 1.5)))
    return environment("Garden", 0, kids)


def launch_site():
    kids = [deco("Ground", "box", (18, 0.1, 18), "#CDB4DB", (0, -0.06, 0))]
    for k, (x, z) in enumerate(((-3.5, 2.0), (3.8, -1.5), (-2.5, -3.0))):
        kids.append(deco("Crate%d" % k, "box", (0.8, 0.8, 0.8), "#B08968", (x, 0.4, z)))
    kids.append(deco("Moon", "sphere", (2.0, 2.0, 2.0), "#FFF3B0", (-4.5, 7.5, 8)))
    return environment("LaunchSite", 0, kids)


def sea():
    kids = [deco("Water", "box", (40, 0.1, 40), "#48CAE4", (0, 0.15, 0))]
    for k in range(6):
        kids.append(deco("Wave%d" % k, "torus", (1.2, 1.2, 1.2), "#90E0EF", (-5 + k * 2.2, 0.22, -2.5 + (k % 2) * 5),
                         radius=0.06))
    return environment("Sea", 0, kids)


SKY_DAY = {"top": "#4EA8DE", "horizon": "#CAF0F8", "bottom": "#F1FAEE"}
SKY_SUNSET = {"top": "#5E60CE", "horizon": "#FFAFCC", "bottom": "#FFE5EC", "sun": "#FFD6A5"}
SKY_NIGHT = {"top": "#10002B", "horizon": "#5A189A", "bottom": "#9D4EDD", "sun": "#E0AAFF"}
SKY_WINTER = {"top": "#90E0EF", "horizon": "#E0FBFC", "bottom": "#FFFFFF"}
SKY_MINT = {"top": "#2EC4B6", "horizon": "#CBF3F0", "bottom": "#FFFFFF"}


def cam(eye, look, end_eye=None, end_look=None, **kw):
    d = {"eye": eye, "look": look, "endEye": end_eye or eye, "endLook": end_look or look}
    d.update(kw)
    return d


CAR_PATH = [[0, 0, 0], [0, 0, 6], [0, 0, 14], [0, 0, 30], [0, 0, 55], [0, 0, 90]]


def view(look, d=(0.35, 0.5, -1.0), end=(0.3, 0.3, -1.0), **kw):
    """A camera looking at `look` from direction `d`; the level end looks from `end`. The distances
    follow from the framing."""
    return cam(add(look, d), look, add(look, end), look, **kw)


def car_view(**kw):
    # Cars face +z, the way the road runs: seen from their right side, they drive off to the right.
    return view((0, 1.2, 0), d=(1.0, 0.55, 0.3), path=CAR_PATH, fxAt=(0, 1.5, 0), **kw)


def levels():
    out = [
        Level("BurgerClassic", 3, burger([
            ("BottomBun", "cylinder", (2.6, 0.5, 2.6), BUN, 0.1),
            ("Patty", "cylinder", (2.8, 0.4, 2.8), "#6B3E26", 0.1),
            ("Cheese", "box", (3.1, 0.08, 3.1), "#FFC93C", 0.1),
            ("Lettuce", "cylinder", (3.0, 0.14, 3.0), "#70C24A", 0.1),
            ("Tomato", "cylinder", (2.3, 0.18, 2.3), "#E5383B", 0.1),
            ("TopBun", "roundedBox", (2.6, 0.9, 2.6), BUN, 0.42)], seeds=1), "burger",
            view((0, 2.5, 0), fxAt=(0, 2.5, 0)), sky=SKY_SUNSET),
        Level("Mushroom", 15, mushroom(), "replay", view((0, 1.5, 0), fxAt=(0, 2.5, 0)), sky=SKY_MINT,
              env=garden()),
        Level("Snowman", 12, small_snowman(), "dance", view((0, 2.2, 0), fxAt=(0, 3.5, 0)), sky=SKY_WINTER, circle=True,
              fog={"fogColor": "#E0FBFC", "fogMode": 1, "fogDistances": [14, 45]}),
        Level("CarRed", 2, small_car("#E63946", "#F1FAEE"), "car", car_view(), env=road(), sky=SKY_DAY),
        Level("Pancakes", 16, pancakes(), "burger", view((0, 1.6, 0), fxAt=(0, 2.5, 0)), sky=SKY_DAY),
        Level("Duck", 7, duck(), "dance", view((0.3, 1.8, 0), fxAt=(0, 3, 0)), sky=SKY_MINT, dance_final_y=0.4),
        Level("BurgerDouble", 9, burger([
            ("BottomBun", "cylinder", (2.6, 0.5, 2.6), BUN, 0.1),
            ("PattyLower", "cylinder", (2.8, 0.38, 2.8), "#6B3E26", 0.1),
            ("CheeseLower", "box", (3.1, 0.08, 3.1), "#FFC93C", 0.1),
            ("PattyUpper", "cylinder", (2.8, 0.38, 2.8), "#5A3220", 0.1),
            ("CheeseUpper", "box", (3.1, 0.08, 3.1), "#FFB703", 0.1),
            ("Lettuce", "cylinder", (3.0, 0.14, 3.0), "#70C24A", 0.1),
            ("Onion", "cylinder", (2.4, 0.1, 2.4), "#F3E8FF", 0.1),
            ("TopBun", "roundedBox", (2.6, 0.9, 2.6), BUN, 0.42)], seeds=4), "burger",
            view((0, 3.0, 0), fxAt=(0, 3, 0)), sky=SKY_DAY),
        Level("Rocket", 10, rocket(), "replay", view((0.4, 2.5, 0), fxAt=(0, 4, 0)), env=launch_site(),
              sky=SKY_NIGHT, ambient={"lightningSource": 1}),
        Level("Ship", 14, ship(), "replay", view((0, 1.8, 0), fxAt=(0, 3, 0)), env=sea(), sky=SKY_DAY),
        Level("House", 5, house(), "replay", view((0, 2.0, 0), fxAt=(0, 3.5, 0)), env=garden(), sky=SKY_DAY),
        Level("Cake", 8, cake(), "replay", view((0, 1.8, 0), fxAt=(0, 3.5, 0)), sky=SKY_SUNSET, circle=True),
        Level("Windmill", 17, windmill(), "replay", view((0, 2.4, 0), fxAt=(0, 4, 0)), env=garden(), sky=SKY_SUNSET),
        Level("Penguin", 18, penguin(), "dance", view((0, 1.8, 0), fxAt=(0, 3, 0)), sky=SKY_WINTER,
              fog={"fogColor": "#E0FBFC", "fogMode": 1, "fogDistances": [16, 50]}),
        Level("Sandwich", 19, sandwich(), "burger", view((0, 1.5, 0), fxAt=(0, 2.5, 0)), sky=SKY_MINT),
        Level("Tree", 13, tree(), "replay", view((0, 2.5, 0), fxAt=(0, 4, 0)), sky=SKY_WINTER,
              fog={"fogColor": "#CAF0F8", "fogMode": 2, "fogDensity": 0.02}),
        Level("Lighthouse", 20, lighthouse(), "replay", view((0, 3.0, 0), fxAt=(0, 5, 0)), env=sea(), sky=SKY_SUNSET,
              circle=True),
        Level("Sunflower", 21, sunflower(), "replay", view((0, 2.4, 0), fxAt=(0, 4, 0)), env=garden(), sky=SKY_DAY,
              circle=True),
        Level("Robot", 4, robot(), "dance", view((0, 2.5, 0), fxAt=(0, 4.5, 0)), sky=SKY_NIGHT,
              ambient={"lightningSource": 3, "ambientColor": "#9D8DF1"}),
        Level("Guitar", 22, guitar(), "replay", view((0, 2.8, 0), fxAt=(0, 4, 0)), sky=SKY_NIGHT),
        Level("Cat", 23, cat(), "dance", view((0, 1.5, 0), fxAt=(0, 3, 0)), sky=SKY_SUNSET),
        Level("Frog", 24, frog(), "dance", view((0, 1.2, 0), fxAt=(0, 2.5, 0)), sky=SKY_MINT),
        Level("DrumKit", 25, drum_kit(), "replay", view((0, 1.3, 0), fxAt=(0, 3, 0)), sky=SKY_NIGHT,
              ambient={"lightningSource": 3, "ambientColor": "#9D8DF1"}),
        Level("CarTaxi", 6, turned(car("#FFC300", "#FFD60A", sign="#FFFFFF", stripe="#212529"), -90), "car",
              car_view(), env=road(), sky=SKY_SUNSET),
        Level("CarJeep", 11, turned(car("#2A9D8F", "#264653", spare=True), -90), "car", car_view(), env=road(),
              sky=SKY_MINT),
        Level("Teddy", 26, teddy(), "dance", view((0, 1.7, 0), fxAt=(0, 3, 0)), sky=SKY_SUNSET),
        Level("Bus", 27, bus(), "car", car_view(), env=road(), sky=SKY_DAY),
        Level("Train", 28, train(), "replay", view((0, 1.3, 0), d=(0.6, 0.5, -1.0), fxAt=(0, 3, 0)), sky=SKY_DAY),
        Level("Piano", 29, piano(), "replay", view((0, 1.5, 0), fxAt=(0, 3, 0)), sky=SKY_NIGHT),
        Level("Castle", 30, castle(), "replay", view((0, 1.8, 0), fxAt=(0, 4, 0)), sky=SKY_DAY),
        Level("FireTruck", 31, fire_truck(), "car", car_view(), env=road(), sky=SKY_SUNSET),
    ]
    return out


SPECIAL_OFFERS = {8: "Cake", 13: "Tree"}


def level_order(made):
    """Levels by size (pieces), the special levels marked, as the remote value spells it."""
    ids = [lv.id for lv in made]
    return ",".join("%d:s" % i if i in SPECIAL_OFFERS else str(i) for i in ids)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    os.makedirs(os.path.join(root, "MiniGames"), exist_ok=True)
    os.makedirs(os.path.join(root, "SpecialOffers"), exist_ok=True)
    made = levels()
    for lv in made:
        n = len(lv.parts)
        assert 6 <= n <= 40, "%s has %d pieces" % (lv.name, n)
        with open(os.path.join(root, "MiniGames", lv.name + ".json"), "w") as f:
            json.dump(build(lv), f, indent=1)
            f.write("\n")
    by_id = {lv.id: lv for lv in made}
    for level_id, name in SPECIAL_OFFERS.items():
        lv = by_id[level_id]
        node = {"name": name + "Offer", "children": [model_node(lv, p) for p in lv.parts if p.target is None]}
        with open(os.path.join(root, "SpecialOffers", name + ".json"), "w") as f:
            json.dump(node, f, indent=1)
            f.write("\n")
    with open(os.path.join(root, "SpecialLevelData.json"), "w") as f:
        ids = sorted(SPECIAL_OFFERS)
        json.dump({"levelIcons": {"keyData": [], "valueData": []},
                   "levelObjects": {"keyData": ids, "valueData": ["SpecialOffers/" + SPECIAL_OFFERS[i] for i in ids]}},
                  f, indent=1)
        f.write("\n")
    info_path = os.path.join(root, "MiniGamesInfo.json")
    with open(info_path) as f:
        info = json.load(f)
    ours = {lv.name for lv in made}
    kept = [e for e in info.get("miniGameInfos", []) if e.get("prefabString") not in ours]
    info["miniGameInfos"] = kept + [{"levelId": lv.id, "prefabString": lv.name} for lv in made]
    with open(info_path, "w") as f:
        f.write('{\n  "miniGameInfos": [\n')
        f.write(",\n".join("    " + json.dumps(e) for e in info["miniGameInfos"]))
        f.write("\n  ]\n}\n")
    # The level order, in the shipped remote values and as the game's built-in default.
    order = level_order(made)
    remote_path = os.path.join(root, "RemoteConfig.json")
    with open(remote_path) as f:
        remote = json.load(f)
    remote["LevelOrder"] = order
    with open(remote_path, "w") as f:
        json.dump(remote, f, indent=2)
        f.write("\n")
    game = os.path.join(root, "..", "game")
    for name in ("RemoteConfigs.h", "RemoteConfigs.cpp"):
        path = os.path.join(game, name)
        with open(path) as f:
            text = f.read()
        text = re.sub(r'LevelOrder = "[^"]*"', 'LevelOrder = "%s"' % order, text)
        with open(path, "w") as f:
            f.write(text)
    print("wrote %d levels: %s" % (len(made), ", ".join("%s (%d)" % (lv.name, len(lv.parts)) for lv in made)))
    print("level order: " + order)


if __name__ == "__main__":
    main()
