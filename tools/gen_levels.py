#!/usr/bin/env python3
"""Writes the exploded-puzzle level templates (assets/MiniGames/*.json), their catalogue entries in
assets/MiniGamesInfo.json and the special-level data (assets/SpecialLevelData.json).

Each object is a list of parts in its assembled pose. A part names the part it mounts on (its
target); a part without one is the fixed base. The exploded layout follows from the targets: a part
floats at its target's floating place plus its assembled offset plus its own `explode` vector, so
every mount flight is a straight move back along `explode` onto a target that is still floating.
Run from the repository root: python3 tools/gen_levels.py
"""
import json
import math
import os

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
                 group=0, radius=0.1, stable=False, snap=False, gloss=None, emission=None):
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
    if p.shape == "sphere":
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
                 ambient=None, final_y=0.0, slider=False, dance_final_y=0.3):
        self.name, self.id, self.parts, self.ending = name, level_id, parts, ending
        self.camera, self.env, self.sky, self.fog, self.ambient = camera, env, sky, fog, ambient
        self.final_y, self.title, self.dance_final_y = final_y, title or name, dance_final_y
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


def frame(points, eye, look, fov, margin):
    """Eye and look point that keep every point on a portrait (9:16) screen, seen from eye's side."""
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    centre = tuple((a + b) / 2 for a, b in zip(lo, hi))
    f = norm(sub(look, eye))
    rt = norm((f[2], 0, -f[0]))
    up = norm(cross(f, rt))
    tv = math.tan(math.radians(fov / 2)) * margin
    th = tv * 9 / 16 * 1.1
    need = 0
    for p in points:
        d = sub(p, centre)
        x, y, z = abs(dot(d, rt)), abs(dot(d, up)), dot(d, f)
        need = max(need, x / th - z, y / tv - z)
    return tuple(c - fi * need for c, fi in zip(centre, f)), centre


def corners(level, floating):
    pts = []
    for p in level.parts:
        c = level.floating(p) if floating else p.pos
        hx, hy, hz = (v / 2 for v in p.size)
        for dx in (-hx, hx):
            for dy in (-hy, hy):
                for dz in (-hz, hz):
                    pts.append((c[0] + dx, c[1] + dy, c[2] + dz))
    return pts


def build(level):
    ids = self_ids = level.ids()
    base = [p for p in level.parts if p.target is None]
    assert base, level.name + ": needs a base"
    groups = {}
    for p in level.parts:
        if not p.stable:
            groups.setdefault(p.group, []).append("Puzzle/" + p.name)
    keys = sorted(groups)
    assert keys == list(range(len(keys))), level.name + ": groups must be 0..N-1"
    puzzle = {"name": "Puzzle", "components": [{"type": "Puzzle", "order": {
        "keyData": keys, "valueData": [{"puzzlePiecesFromList": groups[k]} for k in keys]}}],
        "children": [piece_node(level, p, self_ids) for p in level.parts]}
    reference = {"name": "ReferencePuzzle", "components": [{"type": "Puzzle"}],
                 "children": [reference_node(level, b, ids) for b in base]}
    cam = level.camera
    fov = cam.get("fov", 50)
    eye, look = frame(corners(level, True), cam["eye"], cam["look"], fov, 0.9)
    end_eye, end_look = cam.get("endEye", eye), cam.get("endLook", look)
    if level.ending != "car":
        end_eye, end_look = frame(corners(level, False), end_eye, end_look, fov, 0.75)
    children = [
        {"name": "Camera", "position": r(eye), "rotation": look_at(eye, look),
         "components": [{"type": "Camera", "fieldOfView": cam.get("fov", 50), "nearClipPlane": 0.3,
                         "farClipPlane": 200, "clearFlags": "Skybox"},
                        {"type": "CameraBrain", "blendStyle": "EaseInOut", "blendTime": 1.2},
                        {"type": "CameraController", "target": "Puzzle", "turn": False}]},
        vcam("GameplayVCam", eye, look, 1, cam.get("fov", 50)),
        vcam("LevelEndVCam", end_eye, end_look, 0, cam.get("fov", 50)),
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
                         "material": {"shader": "Particles", "blend": "additive"}}]},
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
        car = model_node(level, base[0])
        car_root = {"name": "DrivableCar", "active": False, "position": [0, 0, 0],
                    "components": [{"type": "SplineFollower", "points": cam["path"], "followSpeed": 0,
                                    "wrapMode": "Stop", "faceDirection": True}],
                    "children": [car]}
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
        P("AntennaBall", "sphere", (0.2, 0.2, 0.2), "#FF4D6D", (0, 4.46, 0), target="Antenna", explode=(0, 0.5, 0),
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
        parts.append(P("Cherry%d" % (k + 1), "sphere", (0.25, 0.25, 0.25), "#D00000", (c * 1.2, 1.1, s * 1.2),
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


def snowman():
    P = Part
    white, coal = "#F8F9FA", "#212529"
    return [
        P("Base", "sphere", (1.8, 1.8, 1.8), white, (0, 0.9, 0)),
        P("Middle", "sphere", (1.3, 1.3, 1.3), white, (0, 2.3, 0), target="Base", explode=(0, 1.5, 0), group=3),
        P("Head", "sphere", (0.9, 0.9, 0.9), white, (0, 3.25, 0), target="Middle", explode=(0, 1.3, 0), group=2),
        P("Nose", "cone", (0.18, 0.5, 0.18), "#F77F00", (0, 3.25, -0.6), rot=(-90, 0, 0), target="Head",
          explode=(0, 0, -0.8), group=0),
        P("EyeL", "sphere", (0.14, 0.14, 0.14), coal, (-0.18, 3.42, -0.4), target="Head", explode=(0, 0.3, -0.8),
          group=0),
        P("EyeR", "sphere", (0.14, 0.14, 0.14), coal, (0.18, 3.42, -0.4), target="Head", explode=(0, 0.3, -0.8),
          group=0),
        P("Brim", "cylinder", (1.1, 0.06, 1.1), coal, (0, 3.65, 0), target="Head", explode=(0, 0.8, 0), group=1),
        P("Hat", "cylinder", (0.7, 0.55, 0.7), coal, (0, 3.96, 0), target="Brim", explode=(0, 0.8, 0), group=0),
        P("Button1", "sphere", (0.16, 0.16, 0.16), "#E63946", (0, 2.55, -0.62), target="Middle",
          explode=(0, 0, -0.9), group=1),
        P("Button2", "sphere", (0.16, 0.16, 0.16), "#E63946", (0, 2.25, -0.66), target="Middle",
          explode=(0, 0, -0.9), group=1),
        P("Button3", "sphere", (0.16, 0.16, 0.16), "#E63946", (0, 1.95, -0.6), target="Middle",
          explode=(0, 0, -0.9), group=1),
        P("ArmL", "cylinder", (0.08, 1.1, 0.08), "#7F5539", (-0.95, 2.55, 0), rot=(0, 0, 55), target="Middle",
          explode=(-1.0, 0.4, 0), group=1),
        P("ArmR", "cylinder", (0.08, 1.1, 0.08), "#7F5539", (0.95, 2.55, 0), rot=(0, 0, -55), target="Middle",
          explode=(1.0, 0.4, 0), group=1),
    ]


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
        P("Sail", "box", (1.0, 1.4, 0.04), "#FFFFFF", (1.1, 2.25, -0.06), target="Mast", explode=(0, 0, -0.9), group=0),
        P("Flag", "box", (0.4, 0.25, 0.03), "#E63946", (1.32, 3.2, 0), target="Mast", explode=(0, 0.6, 0), group=0),
        P("Lifebuoy", "torus", (0.5, 0.5, 0.5), "#F77F00", (-0.4, 1.4, -0.53), rot=(90, 0, 0), target="Cabin",
          explode=(0, 0, -0.9), group=0, radius=0.08),
        P("Anchor", "box", (0.2, 0.3, 0.06), "#ADB5BD", (1.7, 0.5, -0.82), target="Hull", explode=(0, 0, -1.0),
          group=1),
    ]
    for k, x in enumerate((-1.0, 0.0, 1.0)):
        parts.append(P("Porthole%d" % (k + 1), "sphere", (0.28, 0.28, 0.28), "#FFE8A3", (x, 0.55, -0.76),
                       target="Hull", explode=(0, 0, -1.0), group=1, emission="#8C6A00"))
    return parts


# ---------------------------------------------------------------- environments


def environment(name, final_y, children):
    """Scenery parked out of sight below the level, and its marker beside it where it slides to."""
    env = {"name": name, "position": [0, -30, 0],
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
    kids = [deco("Asphalt", "box", (60, 0.1, 4.5), "#3D405B", (10, -0.05, 0))]
    for k in range(12):
        kids.append(deco("Stripe%d" % k, "box", (1.2, 0.02, 0.15), "#F4F1DE", (-10 + k * 3.5, 0.01, 0)))
    kids.append(deco("Grass", "box", (60, 0.05, 30), "#81B29A", (10, -0.12, 0)))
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


CAR_PATH = [[0, 0, 0], [6, 0, 0], [14, 0, 0], [24, 0, 0], [36, 0, 0]]


def levels():
    out = []
    car_cam = dict(path=CAR_PATH, fxAt=(0, 1.5, 0), fov=50)
    out.append(Level("CarRed", 2, car("#E63946", "#F1FAEE"), "car",
                     cam((5.5, 6.5, -12.5), (0, 1.9, 0), (3, 3.5, -11), (3, 0.8, 0), **car_cam),
                     env=road(), sky=SKY_DAY))
    out.append(Level("BurgerClassic", 3, burger([
        ("BottomBun", "cylinder", (2.6, 0.5, 2.6), BUN, 0.1),
        ("Patty", "cylinder", (2.8, 0.4, 2.8), "#6B3E26", 0.1),
        ("Cheese", "box", (2.7, 0.08, 2.7), "#FFC93C", 0.1),
        ("Lettuce", "cylinder", (3.0, 0.14, 3.0), "#70C24A", 0.1),
        ("Tomato", "cylinder", (2.3, 0.18, 2.3), "#E5383B", 0.1),
        ("TopBun", "roundedBox", (2.6, 0.9, 2.6), BUN, 0.42)]), "burger",
        cam((0, 5.5, -13), (0, 3.4, 0), (0, 3.5, -9), (0, 1.2, 0), fxAt=(0, 2.5, 0)), sky=SKY_SUNSET, final_y=0.0))
    out.append(Level("Robot", 4, robot(), "dance",
                     cam((4, 6.5, -14), (0, 4.2, 0), (2.5, 3.5, -9), (0, 2.2, 0), fxAt=(0, 4.5, 0)),
                     sky=SKY_NIGHT, ambient={"lightningSource": 3, "ambientColor": "#9D8DF1"}))
    out.append(Level("House", 5, house(), "replay",
                     cam((5, 6, -12), (0, 2.8, 0), (7, 6, -11), (0, 1.5, 0), fxAt=(0, 3.5, 0)),
                     env=garden(), sky=SKY_DAY))
    out.append(Level("CarTaxi", 6, car("#FFC300", "#FFD60A", sign="#FFFFFF", stripe="#212529"), "car",
                     cam((5.5, 6.5, -12.5), (0, 1.9, 0), (3, 3.5, -11), (3, 0.8, 0), **car_cam),
                     env=road(), sky=SKY_SUNSET))
    out.append(Level("Duck", 7, duck(), "dance",
                     cam((4, 5.5, -11.5), (0.3, 2.4, 0), (2, 3, -7.5), (0.3, 1.4, 0), fxAt=(0, 3, 0)),
                     sky=SKY_MINT, dance_final_y=0.4))
    out.append(Level("Cake", 8, cake(), "replay",
                     cam((0, 6.5, -12), (0, 2.8, 0), (0, 5, -9), (0, 1.5, 0), fxAt=(0, 3.5, 0)),
                     sky=SKY_SUNSET))
    out.append(Level("BurgerDouble", 9, burger([
        ("BottomBun", "cylinder", (2.6, 0.5, 2.6), BUN, 0.1),
        ("PattyLower", "cylinder", (2.8, 0.38, 2.8), "#6B3E26", 0.1),
        ("CheeseLower", "box", (2.7, 0.08, 2.7), "#FFC93C", 0.1),
        ("PattyUpper", "cylinder", (2.8, 0.38, 2.8), "#5A3220", 0.1),
        ("CheeseUpper", "box", (2.7, 0.08, 2.7), "#FFB703", 0.1),
        ("Lettuce", "cylinder", (3.0, 0.14, 3.0), "#70C24A", 0.1),
        ("Onion", "cylinder", (2.4, 0.1, 2.4), "#F3E8FF", 0.1),
        ("TopBun", "roundedBox", (2.6, 0.9, 2.6), BUN, 0.42)], seeds=4), "burger",
        cam((0, 6.5, -15.5), (0, 4.4, 0), (0, 4, -10), (0, 1.5, 0), fxAt=(0, 3, 0)), sky=SKY_DAY, final_y=0.0))
    out.append(Level("Rocket", 10, rocket(), "replay",
                     cam((5, 6, -13), (0.4, 3.2, 0), (6, 3, -10), (0, 2.5, 0), fxAt=(0, 4, 0)),
                     env=launch_site(), sky=SKY_NIGHT, ambient={"lightningSource": 1}))
    out.append(Level("CarJeep", 11, car("#2A9D8F", "#264653", spare=True), "car",
                     cam((5.5, 6.5, -12.5), (-0.2, 1.9, 0), (3, 3.5, -11), (3, 0.8, 0), **car_cam),
                     env=road(), sky=SKY_MINT))
    out.append(Level("Snowman", 12, snowman(), "replay",
                     cam((3.5, 5.5, -12), (0, 3.2, 0), (2, 4, -8), (0, 2, 0), fxAt=(0, 3.5, 0)),
                     sky=SKY_WINTER, fog={"fogColor": "#E0FBFC", "fogMode": 1, "fogDistances": [14, 45]}))
    out.append(Level("Tree", 13, tree(), "replay",
                     cam((3.5, 6, -12.5), (0, 3.3, 0), (2, 4, -8.5), (0, 2.2, 0), fxAt=(0, 4, 0)),
                     sky=SKY_WINTER, fog={"fogColor": "#CAF0F8", "fogMode": 2, "fogDensity": 0.02}))
    out.append(Level("Ship", 14, ship(), "replay",
                     cam((5, 6, -12.5), (0, 2.4, 0), (6, 4, -9), (0, 1.2, 0), fxAt=(0, 3, 0)),
                     env=sea(), sky=SKY_DAY))
    return out


SPECIAL_OFFERS = {8: "Cake", 13: "Tree"}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    os.makedirs(os.path.join(root, "MiniGames"), exist_ok=True)
    os.makedirs(os.path.join(root, "SpecialOffers"), exist_ok=True)
    made = levels()
    for lv in made:
        n = len(lv.parts)
        assert 6 <= n <= 30, "%s has %d pieces" % (lv.name, n)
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
    info["miniGameInfos"] = kept + [{"levelId": lv.id, "prefabString": lv.name} for lv in sorted(made, key=lambda l: l.id)]
    with open(info_path, "w") as f:
        f.write('{\n  "miniGameInfos": [\n')
        f.write(",\n".join("    " + json.dumps(e) for e in info["miniGameInfos"]))
        f.write("\n  ]\n}\n")
    print("wrote %d levels: %s" % (len(made), ", ".join("%s (%d)" % (lv.name, len(lv.parts)) for lv in made)))


if __name__ == "__main__":
    main()
