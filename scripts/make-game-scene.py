#!/usr/bin/env python3
"""Writes scenes/GameScene.json: the city block the player drives in.

A loop of roads 10 m wide round four blocks (x and z from -65 to 65), with a cross street each way
that meets the loop and the other in junctions; the blocks and the ring outside the loop are
pavements 0.15 m up (the kerbs), with buildings on them and people walking round them. The car
the player chose at the dealer stands on the south road with the walking player beside it; the
club faces the east road; the commute zone is a marked bay on the north road with a "WORK" sign
and the office behind it. The cash machine and two stacks of goods stand against the building
ahead of the walking player, with the goods' buyer further along the row (shown while goods are
carried).
On screen: the meters, the money, the city buttons (home, shop, put the car back on its wheels,
options) with their confirmation panels, the options panel, the death screen, the work panel,
the walking controls and the driving controls (pedals right, steering left), which swap as the
player gets in and out. Usage: python3 scripts/make-game-scene.py [--check | OUTPUT] (see
scene_output.py); it runs from any folder.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_output import write_or_check  # noqa: E402
from scenery import lamps_round, window_bands  # noqa: E402

ROAD_HALF = 5.0      # half the width of a road
LOOP = 60.0          # the loop's roads run along x = ±LOOP and z = ±LOOP
KERB = 0.15          # the pavements' height
OUTER = 80.0         # the outer ring of pavement ends here


def box(name, center, size, color, collide=True, rotation=None, tag=None):
    o = {"name": name, "position": list(center), "scale": list(size),
         "components": {"MeshRenderer": {"mesh": "cube", "color": color}}}
    if collide:
        o["components"]["BoxCollider"] = {}
    if rotation:
        o["rotation"] = rotation
    if tag:
        o["tag"] = tag
    return o


def rect(x0, x1, z0, z1):
    return (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0


def slab(name, x0, x1, z0, z1, top, color, collide=True):
    cx, cz, sx, sz = rect(x0, x1, z0, z1)
    return box(name, (cx, top - 0.5, cz), (sx, 1.0, sz), color, collide)


ASPHALT = [0.22, 0.23, 0.25, 1]
PAVEMENT = [0.62, 0.62, 0.6, 1]
KERBSTONE = [0.78, 0.78, 0.76, 1]
MARK = [0.95, 0.95, 0.9, 1]


def city():
    objects = []
    # The ground under everything, and the roads' asphalt as one sheet at y = 0.
    objects.append(slab("Road", -OUTER, OUTER, -OUTER, OUTER, 0.0, ASPHALT))
    blocks = []
    edges = [-LOOP, 0.0, LOOP]
    # The four blocks between the roads.
    for i in range(2):
        for j in range(2):
            x0, x1 = edges[i] + ROAD_HALF, edges[i + 1] - ROAD_HALF
            z0, z1 = edges[j] + ROAD_HALF, edges[j + 1] - ROAD_HALF
            blocks.append((f"Block{i}{j}", x0, x1, z0, z1))
    # The ring outside the loop.
    o = LOOP + ROAD_HALF
    blocks += [("RingSouth", -OUTER, OUTER, -OUTER, -o), ("RingNorth", -OUTER, OUTER, o, OUTER),
               ("RingWest", -OUTER, -o, -o, o), ("RingEast", o, OUTER, -o, o)]
    for name, x0, x1, z0, z1 in blocks:
        objects.append(slab(name, x0, x1, z0, z1, KERB, PAVEMENT))
        # A pale kerbstone edge so that the kerb reads from the driver's seat.
        cx, cz, sx, sz = rect(x0, x1, z0, z1)
        for side, (px, pz, w, d) in {"S": (cx, z0 + 0.15, sx, 0.3), "N": (cx, z1 - 0.15, sx, 0.3),
                                     "W": (x0 + 0.15, cz, 0.3, sz), "E": (x1 - 0.15, cz, 0.3, sz)}.items():
            objects.append(box(f"{name}Kerb{side}", (px, KERB + 0.005, pz), (w, 0.01, d), KERBSTONE, collide=False))
    # Lane marks along the middle of every road, broken at the junctions.
    marks = []
    for line in edges:
        for a in range(-56, 57, 8):
            if any(abs(a - e) < ROAD_HALF + 2 for e in edges):
                continue
            marks.append(box(f"Mark{len(marks)}", (line, 0.005, a), (0.15, 0.01, 3), MARK, collide=False))
            marks.append(box(f"Mark{len(marks)}", (a, 0.005, line), (3, 0.01, 0.15), MARK, collide=False))
    objects.append({"name": "LaneMarks", "children": marks})
    # A wall round the world, out of reach of a car that leaves the road.
    walls = []
    for name, c, s in [("N", (0, 3, OUTER + 0.5), (2 * OUTER + 2, 6, 1)), ("S", (0, 3, -OUTER - 0.5), (2 * OUTER + 2, 6, 1)),
                       ("E", (OUTER + 0.5, 3, 0), (1, 6, 2 * OUTER)), ("W", (-OUTER - 0.5, 3, 0), (1, 6, 2 * OUTER))]:
        walls.append(box("Wall" + name, c, s, [0.5, 0.45, 0.42, 1]))
    objects.append({"name": "Walls", "children": walls})
    # Street lamps along the kerbs, over the roads; none by the car, the bay, the sign or the club's door.
    keep_clear = [(-20, -54.3), (-20, -56.9), (-30, 62.5), (-30, 66.5), (52, 30)]
    lamps = []
    for name, x0, x1, z0, z1 in blocks[:4]:
        lamps += lamps_round(f"Lamp{name}", x0, x1, z0, z1, KERB, 0.6, 25, keep_clear)
    lamps += lamps_round("LampRing", -o, o, -o, o, KERB, -0.6, 26, keep_clear)
    objects.append({"name": "StreetLamps", "children": lamps})
    # Open ground beyond the walls, out to where the fog meets the sky.
    objects.append(box("Land", (0, -0.52, 0), (2400, 1, 2400), [0.34, 0.42, 0.3, 1], collide=False))
    return objects


def building(name, center, size, color):
    b = box(name, center, size, color)
    b["children"] = window_bands(*size, seed=int(name[len("Building"):]))
    return b


def buildings():
    out = []
    colors = [[0.72, 0.55, 0.45, 1], [0.55, 0.6, 0.68, 1], [0.8, 0.75, 0.6, 1], [0.5, 0.52, 0.5, 1],
              [0.66, 0.46, 0.4, 1], [0.6, 0.66, 0.58, 1]]
    k = 0
    # Two or three buildings a block, back from the kerb so that the pavement stays walkable.
    for bx, bz in [(-30, -30), (30, -30), (-30, 30)]:
        for dx, dz, h in [(-12, -12, 14), (12, -12, 9), (-12, 12, 11), (12, 12, 18)]:
            out.append(building(f"Building{k}", (bx + dx, KERB + h / 2, bz + dz), (16, h, 16), colors[k % len(colors)]))
            k += 1
    # The north-east block: the club takes its east side.
    for dx, dz, h in [(-12, -12, 12), (-12, 12, 16)]:
        out.append(building(f"Building{k}", (30 + dx, KERB + h / 2, 30 + dz), (16, h, 16), colors[k % len(colors)]))
        k += 1
    # Along the outer ring.
    for x in range(-60, 61, 24):
        for z, name in [(-72.5, "S"), (72.5, "N")]:
            if name == "N" and -44 <= x <= -16:
                continue  # the office stands here
            h = 8 + (k * 5) % 12
            out.append(building(f"Building{k}", (x, KERB + h / 2, z), (18, h, 10), colors[k % len(colors)]))
            k += 1
    for z in range(-48, 49, 24):
        for x in (-72.5, 72.5):
            h = 8 + (k * 7) % 12
            out.append(building(f"Building{k}", (x, KERB + h / 2, z), (10, h, 18), colors[k % len(colors)]))
            k += 1
    return {"name": "Buildings", "children": out}


def pedestrians():
    """People walking round the four blocks, on the strip of pavement between the kerb and the
    buildings, each between two to four of its block's corners. Their mesh keeps them off the
    roads: its step is lower than the kerb."""
    shirts = [[0.85, 0.3, 0.25, 1], [0.25, 0.45, 0.75, 1], [0.85, 0.75, 0.25, 1], [0.35, 0.65, 0.4, 1],
              [0.55, 0.35, 0.65, 1]]
    people = []
    edges = [-LOOP, 0.0, LOOP]
    for i in range(2):
        for j in range(2):
            x0, x1 = edges[i] + ROAD_HALF + 2.5, edges[i + 1] - ROAD_HALF - 2.5
            z0, z1 = edges[j] + ROAD_HALF + 2.5, edges[j + 1] - ROAD_HALF - 2.5
            ring = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
            for k in range(5):
                n = len(people)
                (ax, az), (bx, bz) = ring[k % 4], ring[(k + 1) % 4]
                places = min(2 + k % 3, 4)
                walk = {"totalTarget": places}
                for p in range(places):
                    cx, cz = ring[(k + 1 + p) % 4]
                    walk[f"target{p + 1}"] = [cx, KERB, cz]
                people.append({"name": f"Pedestrian{n:02d}", "position": [ax + (bx - ax) * 0.4, KERB, az + (bz - az) * 0.4],
                               "components": {"NavMeshAgent": {"speed": 1.2 + 0.1 * k, "radius": 0.3, "acceleration": 8},
                                              "PeopleMove": walk,
                                              "PedestrianFigure": {"shirtColor": shirts[n % len(shirts)]}}})
    surface = {"name": "Pavements", "components": {"NavMeshSurface": {
        "layers": 1, "agentRadius": 0.3, "agentHeight": 1.8, "stepHeight": 0.1}}}
    return [surface, {"name": "Pedestrians", "children": people}]


def club():
    # The club of the street scene, facing the east road (its door on the building's +x face).
    return {"name": "Club", "position": [47, KERB, 30], "rotation": [0, 180, 0], "children": [
        {"name": "ClubBuilding", "position": [0, 4, 0], "scale": [10, 8, 12],
         "components": {"MeshRenderer": {"mesh": "cube", "color": [0.25, 0.12, 0.3, 1]}, "BoxCollider": {}}},
        {"name": "ClubSign", "position": [-5.1, 6.5, 0], "scale": [0.1, 1.2, 6],
         "components": {"MeshRenderer": {"mesh": "cube", "color": [1, 0.2, 0.7, 1]}}},
        {"name": "ClubDoor", "tag": "ClubTrigger", "position": [-5.1, 1.3, 0], "scale": [0.2, 2.6, 2],
         "components": {"MeshRenderer": {"mesh": "cube", "color": [0.1, 0.05, 0.1, 1]}, "BoxCollider": {},
                        "CutSceneEnter": {"clubCutsceneCam": "Club/ClubCam", "buyTicketPanel": "Canvas/TicketPanel",
                                          "clubOpensAtNightText": "Canvas/ClubOpensAtNightText", "clubScreen": "Canvas/ClubScreen",
                                          "buySound": "Sounds/BuySound", "errorSound": "Sounds/ErrorSound",
                                          "clickSound": "ClickSound"}}},
        {"name": "ClubCam", "active": False, "position": [0, 3, -4], "components": {"Camera": {"fieldOfView": 70}}},
        {"name": "ClubSound", "active": False,
         "components": {"AudioSource": {"clip": "menu_music", "loop": True, "playOnAwake": True, "volume": 0.5}}}]}


# A 5 x 5 pixel font for the sign: rows from the top, "#" lit.
LETTERS = {
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "####.", "#..#.", "#...#"],
    "K": ["#...#", "#..#.", "###..", "#..#.", "#...#"],
}
ARROW = ["..#..", "..#..", "#.#.#", ".###.", "..#.."]


def pixels(name, rows, x0, y0, size, color):
    out = []
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "#":
                out.append(box(f"{name}{r}{c}", (x0 + c * size, y0 - r * size, -0.08), (size, size, 0.06), color,
                               collide=False))
    return out


def commute():
    """The bay on the north road's outer lane (a car heading west parks in it), its sign and the office."""
    bay_x, bay_z = -30.0, 62.5
    bay = [box("BayFloor", (bay_x, 0.004, bay_z), (8, 0.008, 4.2), [0.2, 0.35, 0.7, 1], collide=False)]
    for i, (dx, dz, sx, sz) in enumerate([(-4, 0, 0.2, 4.2), (4, 0, 0.2, 4.2), (0, -2.1, 8.2, 0.2)]):
        bay.append(box(f"BayLine{i}", (bay_x + dx, 0.01, bay_z + dz), (sx, 0.01, sz), MARK, collide=False))
    zone = {"name": "CommuteZone", "position": [bay_x, 1, bay_z],
            "components": {"BoxCollider": {"size": [7, 2, 4], "isTrigger": True},
                           "GoToWork": {"gotoWorkPanel": "Canvas/WorkPanel"}}}
    # The sign faces the road (-z): its letters are drawn on the board's road side.
    letters, x = [], -2.9
    for ch in "WORK":
        letters += pixels("Letter" + ch, LETTERS[ch], x, 0.9, 0.24, [1, 1, 1, 1])
        x += 1.5
    board = {"name": "Board", "position": [0, 4.2, 0], "children": [
        box("Panel", (0, 0, 0), (6.6, 3.6, 0.1), [0.1, 0.3, 0.75, 1], collide=False)] + letters
        + pixels("Arrow", ARROW, -0.48, -0.55, 0.24, [1, 0.85, 0.2, 1])}
    # The letters read from the road: the board is turned to face -z, so its x runs to -x.
    sign = {"name": "WorkSign", "position": [bay_x, KERB, 66.5], "rotation": [0, 180, 0], "children": [
        box("Post", (-2.8, 1.5, 0.1), (0.2, 3, 0.2), [0.6, 0.6, 0.62, 1], collide=False),
        box("Post2", (2.8, 1.5, 0.1), (0.2, 3, 0.2), [0.6, 0.6, 0.62, 1], collide=False), board]}
    office = {"name": "Office", "children": [
        box("OfficeTower", (-30, KERB + 12, 73), (24, 24, 12), [0.35, 0.5, 0.62, 1]),
        box("OfficeDoor", (-30, KERB + 1.4, 66.95), (3, 2.8, 0.1), [0.15, 0.2, 0.25, 1], collide=False)]}
    return [{"name": "Commute", "children": bay + [sign, office]}, zone]


# A town car's figures (tests/services/DrivingTest.cpp measures them): 70 km/h at most, a quick
# pace for 110 m blocks, and brakes that stop it from there in about 22 m (0.9 g, as a small car
# on dry asphalt), not the 2.3 g of a race car's.
CITY_DRIVING = {"maxSpeed": 70, "maxBrakeTorque": 950}

# What the city pays (the per-minute figures are in the commit that set them): a rewarded advert
# of 20 s at the cash machine pays 30 and the machine then waits 40 s, so it pays at most 30 a
# minute; a crate carried a few steps to the buyer is pocket change, so that a
# taxi fare (15 to 57 for a trip of a minute or so) is what pays.
CITY_ATM = {"cashAmount": 30, "waitBetweenAdverts": 40, "advertSeconds": 20}
CRATE_PRICES = [1, 2]

ROAD_LAYER = 8  # the route navigator's roads


def road_guide():
    """The route navigator's roads: a collider on the road layer over each road, flush with the
    asphalt (undrawn: the asphalt sheet shows), so that its mesh is the roads alone and "Flip car"
    finds the nearest of them; the pavements' people walk on a mesh of layer 0, which they leave
    as they were."""
    strips = []
    span = 2 * (LOOP + ROAD_HALF)
    for i, line in enumerate([-LOOP, 0.0, LOOP]):
        strips.append({"name": f"RoadAlongZ{i}", "layer": ROAD_LAYER, "position": [line, -0.05, 0],
                       "components": {"BoxCollider": {"size": [2 * ROAD_HALF, 0.1, span]}}})
        strips.append({"name": f"RoadAlongX{i}", "layer": ROAD_LAYER, "position": [0, -0.05, line],
                       "components": {"BoxCollider": {"size": [span, 0.1, 2 * ROAD_HALF]}}})
    return [{"name": "RoadGuide", "children": strips},
            {"name": "Navigator", "components": {"RouteNavigator": {"roadLayers": 1 << ROAD_LAYER}}}]


# The way shown: the minimap's and the world markers' colours, one per kind of place.
MARKER_COLORS = {"Work": [0.3, 0.55, 1, 1], "Shop": [0.95, 0.55, 0.2, 1], "Home": [0.4, 0.85, 0.4, 1],
                 "Club": [1, 0.45, 0.85, 1], "Cash machine": [0.3, 0.85, 0.55, 1], "Buyer": [0.25, 0.65, 1, 1],
                 "Pickup": [1, 0.85, 0.2, 1], "Hotel": [0.85, 0.4, 1, 1]}


def map_marker(label, symbol=""):
    return {"MapMarker": {"label": label, "symbol": symbol, "color": MARKER_COLORS[label]}}


# The doors home and into the shop, on the south faces of the buildings either side of the
# walker's start (the ground floors of Building0 and Building4, across the south pavement from the
# road): USE on one asks, as the Home and Shop buttons do, whether to go there.
CITY_DOORS = [("HomeDoor", "Home", "Building0", [0.25, 0.45, 0.25, 1]), ("ShopDoor", "Shop", "Building4", [0.55, 0.3, 0.12, 1])]


def city_doors(buildings):
    doors = []
    by_name = {b["name"]: b for b in buildings}
    for name, label, building, color in CITY_DOORS:
        at, size = by_name[building]["position"], by_name[building]["scale"]
        x, face = at[0], at[2] - size[2] / 2
        door = box(name, (x, KERB + 1.3, face - 0.06), (2.2, 2.6, 0.12), color, tag=name)
        door["components"] |= map_marker(label)
        sign = box(f"{label}Sign", (x, KERB + 3.2, face - 0.05), (3.2, 0.7, 0.1), MARKER_COLORS[label], collide=False)
        doors += [door, sign]
    return doors


def way_shown(objects):
    """Map markers on the places the player goes (the commute bay, the club's door, the cash
    machine, the buyer, the doors home and into the shop), the use prompt that names what USE acts
    on, and the crosshair on foot."""
    by_name = {o["name"]: o for o in objects}
    by_name["CommuteZone"]["components"] |= map_marker("Work")
    by_name["Atm"]["components"] |= map_marker("Cash machine", "$")
    for o in by_name["Yard"]["children"]:
        if o["name"] == "Buyer":
            o["components"] |= map_marker("Buyer")
    for o in by_name["Club"]["children"]:
        if o["name"] == "ClubDoor":
            o["components"] |= map_marker("Club")
    objects += [
        {"name": "CityDoors", "children": city_doors(by_name["Buildings"]["children"])},
        {"name": "Hud", "components": {"UsePrompt": {"prompt": "Canvas/UsePrompt"}}}]
    canvas = by_name["Canvas"]
    for c in canvas["children"]:
        if c["name"] == "WalkControls":
            c["children"].append({"name": "Crosshair", "components": {
                "RectTransform": rt((0.5, 0.5), (0, 0), (10, 10)), "Image": {"color": [1, 1, 1, 0.8]}}})
    return objects


WHEEL_VISUAL = {"rotation": [0, 0, 90], "scale": [0.7, 0.15, 0.7],
                "components": {"MeshRenderer": {"mesh": "cylinder", "color": [0.1, 0.1, 0.1, 1]}}}


def car(name, index, color, cabin_color, body_h, body_l, cabin_h, cabin_l, wheelbase, extra=()):
    """A car whose origin is at its wheels' centres (its centre of mass low, between the wheels)."""
    lift = -0.35  # from the dealer's models, whose origin is on the ground
    parts = [
        box("Body", (0, 0.6 + lift, 0), (1.8, body_h, body_l), color, collide=False),
        box("Cabin", (0, cabin_h + lift, -0.2), (1.6, 0.6, cabin_l), cabin_color, collide=False),
        box("Windshield", (0, cabin_h + lift, -0.2 + cabin_l / 2 + 0.01), (1.5, 0.5, 0.02), [0.3, 0.45, 0.6, 1], collide=False),
        box("Rear window", (0, cabin_h + lift, -0.2 - cabin_l / 2 - 0.01), (1.5, 0.5, 0.02), [0.3, 0.45, 0.6, 1], collide=False),
        box("HeadlightL", (-0.6, 0.65 + lift, body_l / 2 + 0.01), (0.35, 0.15, 0.02), [1, 1, 0.85, 1], collide=False),
        box("HeadlightR", (0.6, 0.65 + lift, body_l / 2 + 0.01), (0.35, 0.15, 0.02), [1, 1, 0.85, 1], collide=False),
        box("TailL", (-0.6, 0.65 + lift, -body_l / 2 - 0.01), (0.35, 0.15, 0.02), [0.8, 0.05, 0.05, 1], collide=False),
        box("TailR", (0.6, 0.65 + lift, -body_l / 2 - 0.01), (0.35, 0.15, 0.02), [0.8, 0.05, 0.05, 1], collide=False),
    ] + list(extra)
    wheels = []
    for wname, x, z, front in [("WheelFL", -0.9, wheelbase, True), ("WheelFR", 0.9, wheelbase, True),
                               ("WheelBL", -0.9, -wheelbase, False), ("WheelBR", 0.9, -wheelbase, False)]:
        wheels.append({"name": wname, "tag": "Wheel", "position": [x, 0, z],
                       "components": {"SphereCollider": {"radius": 0.35},
                                      "CarWheel": {"radius": 0.35, "steers": front, "driven": not front,
                                                   "canHandbrake": not front}},
                       "children": [dict(WHEEL_VISUAL, name="Tyre")]})
    return {"name": name, "tag": "Player",
            "components": {
                "NewCarData": {"carIndex": index},
                "Rigidbody": {"mass": 1200},
                "BoxCollider": {"size": [1.8, 0.9, body_l], "center": [0, 0.5, 0]},
                "CarController": dict({"wheels": [f"{name}/{w['name']}" for w in wheels]}, **CITY_DRIVING),
                "CarSound": {"engineSound": f"{name}/EngineSound", "tyreSound": f"{name}/TyreSound"}},
            "children": parts + wheels + [
                {"name": "EngineSound", "components": {"AudioSource": {"clip": "engine", "loop": True, "volume": 0.5}}},
                {"name": "TyreSound", "components": {"AudioSource": {"clip": "tyres", "loop": True, "volume": 0.6}}}]}


def cars():
    return [
        car("Taxi", 0, [1, 0.8, 0.1, 1], [0.95, 0.75, 0.1, 1], 0.7, 4.0, 1.25, 2.0, 1.3,
            [box("Sign", (0, 1.3, -0.2), (0.6, 0.2, 0.3), [0.15, 0.15, 0.15, 1], collide=False)]),
        car("Van", 1, [0.9, 0.9, 0.92, 1], [0.85, 0.85, 0.88, 1], 1.0, 4.6, 1.4, 3.2, 1.6),
        car("Sedan", 2, [0.2, 0.35, 0.75, 1], [0.18, 0.3, 0.65, 1], 0.7, 4.4, 1.25, 2.0, 1.5),
        car("Sports", 3, [0.85, 0.12, 0.1, 1], [0.75, 0.1, 0.08, 1], 0.5, 4.2, 1.15, 1.6, 1.4),
    ]


def goods():
    """Against the south face of the building ahead of the walking player: the cash machine, two
    stacks of goods and, further along, their buyer (hidden unless goods are carried, so an
    empty-handed click cannot sell again), facing the pavement. WorkScene copies these into its
    yard."""
    atm = {"name": "Atm", "tag": "Atm", "position": [-23.5, KERB + 1, -50.5], "scale": [1, 2, 0.8], "components": {
        "MeshRenderer": {"mesh": "cube", "color": [0.2, 0.5, 0.3, 1]}, "BoxCollider": {},
        "AtmManager": {"withrawMoneyPanel": "Canvas/WithdrawPanel", "rewardedAdIsNotReadyText": "Canvas/AdNotReadyText",
                       "errorSound": "Sounds/ErrorSound", "buySound": "Sounds/BuySound", "clickSound": "ClickSound",
                       **CITY_ATM}}}
    stacks = []
    for i, x in enumerate([-20.0, -17.0]):
        body = box("Body", (0, 0.85, 0), (1.1, 1.7, 1.1), [0.7, 0.5, 0.25, 1], tag="SalableItem")
        body["children"] = [box("Band", (0, 0.2, 0), (1.02, 0.06, 1.02), [0.35, 0.22, 0.1, 1], collide=False)]
        stacks.append({"name": f"Goods{i + 1}", "position": [x, KERB, -50.7],
                       "components": {"SalableData": {"sellPrice": CRATE_PRICES[i]}}, "children": [body]})
    buyer = {"name": "Buyer", "tag": "CarMechanicObjective", "active": False, "position": [-13.5, KERB, -51.2],
             "rotation": [0, 180, 0],
             "components": {"BoxCollider": {"size": [0.9, 2, 0.9], "center": [0, 1, 0]},
                            "CarMechanicDisabler": {"buySound": "Sounds/BuySound"},
                            "PedestrianFigure": {"shirtColor": [0.2, 0.55, 0.9, 1]}},
             "children": [{"name": "Marker", "position": [0, 0.02, 0], "scale": [1.6, 0.02, 1.6],
                           "components": {"MeshRenderer": {"mesh": "cube", "color": [0.2, 1, 0.4, 0.6]}}}]}
    return [atm, {"name": "Yard", "children": stacks + [buyer]},
            {"name": "GoodsManager", "components": {"SalableManager": {
                "crateOnPlayer": "FpsPlayer/Camera/CarriedCrate", "sellPanel": "Canvas/SellPanel",
                "carMechanicObjective": "Yard/Buyer", "clickSound": "ClickSound"}}}]


def walker():
    # The walking player, on the pavement by the car's driver's door, facing the goods against the
    # building ahead. The camera turns only up and down on the body: walking goes the way it looks.
    return {"name": "FpsPlayer", "tag": "FpsPlayer", "position": [-20, KERB + 1.08, -54.3],
            "components": {
                "CharacterMover": {"height": 2, "radius": 0.5, "skinWidth": 0.08, "slopeLimit": 45, "stepOffset": 0.3},
                "PlayerController": {"RunJoystickAngle": 90, "RunSpeed": 8, "WalkSpeed": 4, "StrafeSpeed": 3,
                                     "CrouchSpeed": 2, "CrouchStrafeSpeed": 1.5, "JumpWhileCrouching": False,
                                     "CrouchHeight": 1, "JumpVelocity": 7, "Gravity": -19.6, "GroundLayer": 1},
                "InputManager": {}, "PlayerState": {}, "VehiclePlayer": {},
                # As in the Playground: crouching while running slides.
                "Sliding": {"SlidingVelocity": 3.5, "SlideDuration": 1, "EndOfSlideCancelsCrouch": True},
                "AudioSource": {"volume": 0.8},
                "MovementAudioManager": {"AudioSource": "FpsPlayer", "TimeBetweenWalkingSteps": 0.5,
                                         "TimeBetweenRunningSteps": 0.3,
                                         "WalkingAudioClips": ["footstep_1", "footstep_2", "footstep_3"],
                                         "RunningAudioClips": ["run_step_1", "run_step_2", "run_step_3"],
                                         "JumpAudioClips": ["jump"], "LandAudioClips": ["land"],
                                         "SlidingAudioClip": "slide"}},
            "children": [{"name": "Camera", "position": [0, 0.9, 0], "rotation": [8, 0, 0],
                          "components": {"Camera": {"fieldOfView": 65}, "CameraLook": {"Sensitivity": 0.2},
                                         "ItemInteractions": {"distance": 3, "pickupMessage": "Canvas/UsePrompt"}},
                          # Carried goods in the lower right of the view, shown while a load is carried.
                          "children": [box("CarriedCrate", (0.45, -0.55, 0.9), (0.45, 0.35, 0.35), [0.7, 0.5, 0.25, 1],
                                           collide=False) | {"active": False}]}]}


def rt(anchor, offset, size):
    return {"anchorMin": [anchor[0], anchor[1], 0], "anchorMax": [anchor[0], anchor[1], 0],
            "offset": [offset[0], offset[1], 0], "size": [size[0], size[1], 0]}


# Opaque: a prompt or a control behind a panel must not show through it.
PANEL = [0.08, 0.09, 0.12, 1]


def button(name, anchor, offset, size, text, on_click, color=(0.2, 0.24, 0.3, 0.9), font=28):
    return {"name": name, "components": {"RectTransform": rt(anchor, offset, size), "Image": {"color": list(color)},
                                         "Button": {"onClick": on_click},
                                         "Text": {"text": text, "fontSize": font}}}


def label(name, anchor, offset, size, text, font=30, color=(1, 1, 1, 1)):
    return {"name": name, "components": {"RectTransform": rt(anchor, offset, size),
                                         "Text": {"text": text, "fontSize": font, "color": list(color)}}}


def confirm(name, question, accept, decline, accept_text="Yes", decline_text="No"):
    return {"name": name, "active": False,
            "components": {"RectTransform": rt((0.5, 0.5), (0, 0), (520, 240)), "Image": {"color": PANEL}},
            "children": [label("Question", (0.5, 1), (0, -60), (480, 60), question, 36),
                         button("AcceptButton", (0.5, 0), (-115, 60), (190, 76), accept_text, accept, (0.2, 0.5, 0.25, 0.95)),
                         button("DeclineButton", (0.5, 0), (115, 60), (190, 76), decline_text, decline)]}


def low_meter_warning(meter):
    # The bar flashes and a beep sounds while the meter is below 20.
    return {"LowMeterWarning": {"meter": meter}, "AudioSource": {"clip": "warning", "volume": 0.7}}


def cutscene_screen(name, caption, veil, clock, clip, hide):
    # Shown while a cutscene passes the night: a veil fading in, a caption, a running clock, a
    # looping sound; every control hides meanwhile.
    start, end, seconds = clock
    return {"name": name, "active": False,
            "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]},
                           "Image": {"color": veil[:3] + [0]},
                           "AudioSource": {"clip": clip, "loop": True, "volume": 0.8},
                           "CutsceneScreen": {"veil": f"Canvas/{name}", "darkness": veil[3], "clock": f"Canvas/{name}/Clock",
                                              "fromHour": start, "toHour": end, "seconds": seconds, "hide": hide}},
            "children": [label("Caption", (0.5, 1), (0, -150), (700, 60), caption, 40),
                         label("Clock", (0.5, 1), (0, -220), (300, 70), "", 56, (1, 0.85, 0.3, 1))]}


def goal_panel():
    # The first run's goal under way, at the top in the middle, under the navigator's arrow, with
    # Skip; pointers pass through it but for Skip, so it never counts as an open panel. Narrow
    # enough to stay clear of the buttons down the right edge on a screen held upright; Skip is a
    # fingertip tall (44 CSS px) on a phone held sideways, where a reference pixel is 0.54 of one.
    r = rt((0.5, 1), (0, -173), (400, 86)) | {"raycastTarget": False}
    return {"name": "GoalPanel", "active": False,
            "components": {"RectTransform": r, "Image": {"color": [0.08, 0.09, 0.12, 0.8]}},
            "children": [label("GoalText", (0.5, 0.5), (-45, 0), (302, 82), "", 18, (1, 0.9, 0.5, 1)),
                         button("SkipButton", (1, 0.5), (-47, 0), (86, 82), "Skip", ["Goals:GoalChain.Skip"], font=28)]}


def goal_chain(targets, done_on_arrival):
    # The goals' objects in this scene, one per goal (None where it lies in another scene), and
    # the goals a player here has done by being here.
    # At the wheel the panel is the goal's one line, over less of the road.
    return {"name": "Goals", "components": {"GoalChain": {"goalPanel": "Canvas/GoalPanel", "goalText": "Canvas/GoalPanel/GoalText",
                                                          "targets": targets, "doneOnArrival": done_on_arrival,
                                                          "oneLineWhile": "Canvas/DriveControls", "oneLineHeight": 40,
                                                          "oneLineFontSize": 26, "skipButton": "Canvas/GoalPanel/SkipButton"}}}


def walk_moves():
    # Jump, crouch (a slide while running) and sprint on foot, as in the Playground; Space, C and
    # Left Shift press them. They sit in the walking controls, so they hide at the wheel. Crouch
    # stays clear of the joystick on a screen held upright, 720 reference pixels wide.
    move = lambda name, offset, size, text, color, kind: {
        "name": name, "components": {"RectTransform": rt((1, 0), offset, size), "Image": {"color": color},
                                     "Text": {"text": text, "fontSize": 20}, kind: {}}}
    return [move("JumpButton", (-290, 110), (120, 120), "JUMP", [0.3, 0.7, 1, 0.55], "JumpButton"),
            move("CrouchButton", (-420, 80), (110, 110), "CROUCH", [1, 0.75, 0.3, 0.55], "CrouchButton"),
            move("SprintButton", (-290, 260), (110, 110), "SPRINT", [1, 0.4, 0.35, 0.55], "SprintButton")]


def canvas():
    bars = {"name": "Bars_Panel", "components": {"RectTransform": rt((0, 1), (190, -70), (360, 120)),
                                                  "Image": {"color": [0.08, 0.09, 0.12, 0.8]}},
            "children": [
                {"name": "SanityFace", "components": {"RectTransform": rt((0.5, 0.5), (-135, 0), (80, 80)),
                                                      "Image": {"sprite": "face_very_happy"}}},
                label("FoodLabel", (0.5, 0.5), (-40, 26), (90, 32), "Hunger", 20),
                {"name": "FoodBarBack", "components": {"RectTransform": rt((0.5, 0.5), (90, 26), (160, 30)),
                                                       "Image": {"color": [0, 0, 0, 0.55]}}},
                {"name": "FoodBar", "components": {"RectTransform": rt((0.5, 0.5), (90, 26), (160, 30)),
                                                   "Image": {"color": [1, 0.6, 0.15, 1]}, **low_meter_warning("Hunger")}},
                label("FoodText", (0.5, 0.5), (90, 26), (160, 30), "100 %", 20),
                label("HealthLabel", (0.5, 0.5), (-40, -26), (90, 32), "Sanity", 20),
                {"name": "HealthBarBack", "components": {"RectTransform": rt((0.5, 0.5), (90, -26), (160, 30)),
                                                         "Image": {"color": [0, 0, 0, 0.55]}}},
                {"name": "HealthBar", "components": {"RectTransform": rt((0.5, 0.5), (90, -26), (160, 30)),
                                                     "Image": {"color": [0.35, 0.7, 1, 1]}, **low_meter_warning("Sanity")}},
                label("HealthText", (0.5, 0.5), (90, -26), (160, 30), "100 %", 20)]}
    money = {"name": "MoneyPanel", "components": {"RectTransform": rt((1, 1), (-140, -50), (250, 64)),
                                                   "Image": {"color": [0.08, 0.09, 0.12, 0.8]}},
             "children": [label("MoneyIcon", (0.5, 0.5), (-90, 0), (50, 56), "$", 38, (0.4, 0.9, 0.4, 1)),
                          label("MoneyText", (0.5, 0.5), (25, 0), (170, 56), "0", 38)]}
    city = [button("HomeButton", (1, 1), (-85, -120 - 62 * i), (140, 54), text, [f"CityButtons:ButtonClicks.{op}"], font=24)
            for i, (text, op) in enumerate([("Home", "HomeButton"), ("Shop", "ShopButton"), ("Flip car", "RespawnCar")])]
    for b, n in zip(city, ["HomeButton", "ShopButton", "RespawnButton"]):
        b["name"] = n
    city.append(button("OptionsButton", (1, 1), (-85, -306), (140, 54), "Options", ["Canvas/OptionsPanel:Panel.Toggle"], font=24))
    # The sliders as tall as the list, for a finger.
    options = {"name": "OptionsPanel", "active": False,
               "components": {"RectTransform": rt((0.5, 0.5), (0, 0), (560, 410)), "Image": {"color": PANEL}, "Panel": {}},
               "children": [
                   label("Title", (0.5, 1), (0, -40), (400, 50), "Options", 38),
                   label("MusicLabel", (0.5, 1), (-170, -110), (160, 40), "Music", 28),
                   {"name": "MusicSlider", "components": {"RectTransform": rt((0.5, 1), (80, -110), (300, 48)),
                                                          "Image": {"color": [0.3, 0.34, 0.4, 1]},
                                                          "Slider": {"value": 0.7, "onValueChanged": ["Options:OptionsManager.ChangeMusicVolume"]}}},
                   label("QualityLabel", (0.5, 1), (-170, -180), (160, 40), "Quality", 28),
                   {"name": "QualityDropdown", "components": {"RectTransform": rt((0.5, 1), (80, -180), (300, 48)),
                                                              "Image": {"color": [0.3, 0.34, 0.4, 1]},
                                                              "Dropdown": {"value": 1, "options": ["Low", "Medium", "High"],
                                                                           "onValueChanged": ["Options:OptionsManager.ChangeGraphics"]}}},
                   label("LookLabel", (0.5, 1), (-170, -250), (160, 40), "Look speed", 28),
                   {"name": "LookSlider", "components": {"RectTransform": rt((0.5, 1), (80, -250), (300, 48)),
                                                         "Image": {"color": [0.3, 0.34, 0.4, 1]},
                                                         "Slider": {"value": 0, "minValue": -2, "maxValue": 2,
                                                                    "onValueChanged": ["Options:OptionsManager.ChangeLookSensitivity"]}}},
                   button("MenuButton", (0.5, 0), (-120, 50), (200, 64), "Main menu", ["Menu:ChoseScene.LoadScene:MainMenu"], font=26),
                   button("CloseButton", (0.5, 0), (120, 50), (200, 64), "Close", ["Canvas/OptionsPanel:Panel.Hide"], font=26)]}
    dead = {"name": "DeadPanel", "active": False,
            "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]},
                           "Image": {"color": [0.15, 0.02, 0.02, 0.85]}},
            "children": [label("DeadText", (0.5, 0.5), (0, 90), (600, 80), "You passed out", 52, (1, 0.5, 0.45, 1)),
                         label("DeadHint", (0.5, 0.5), (0, 30), (640, 40), "Everything you had is gone", 28),
                         button("RestartButton", (0.5, 0.5), (-130, -70), (220, 76), "Restart", ["Death:DeadManager.RestartButton"]),
                         button("MainMenuButton", (0.5, 0.5), (130, -70), (220, 76), "Main menu", ["Death:DeadManager.MainMenuButton"])]}
    walking = {"name": "WalkControls", "children": [
        {"name": "Joystick", "tag": "Joystick", "components": {"RectTransform": rt((0, 0), (135, 135), (200, 200)),
                                                               "Image": {"color": [1, 1, 1, 0.25]}, "Joystick": {"deadZone": 0.05}}},
        button("GetInButton", (1, 0), (-110, 110), (160, 90), "Get in", ["CityButtons:ButtonClicks.GetInButton"], (0.2, 0.5, 0.25, 0.8))]
        + walk_moves()}
    pedal = lambda name, anchor, offset, size, text, axis, value, color: {
        "name": name, "components": {"RectTransform": rt(anchor, offset, size), "Image": {"color": color},
                                     "Text": {"text": text, "fontSize": 26}, "DrivingButton": {"axis": axis, "value": value}}}
    driving = {"name": "DriveControls", "active": False, "children": [
        pedal("SteerLeft", (0, 0), (90, 100), (130, 130), "<", "Horizontal", -1, [1, 1, 1, 0.3]),
        pedal("SteerRight", (0, 0), (240, 100), (130, 130), ">", "Horizontal", 1, [1, 1, 1, 0.3]),
        pedal("BrakePedal", (1, 0), (-235, 85), (110, 110), "BRAKE", "Vertical", -1, [0.9, 0.3, 0.25, 0.55]),
        pedal("GasPedal", (1, 0), (-90, 110), (120, 170), "GAS", "Vertical", 1, [0.3, 0.8, 0.35, 0.55]),
        # Clear of the use button, which stays on screen at the wheel.
        button("GetOutButton", (1, 0), (-245, 200), (140, 60), "Get out", ["Service:VehicleEnterExit.Interact"], font=24)]}
    ticket = {"name": "TicketPanel", "active": False,
              "components": {"RectTransform": rt((0.5, 0.5), (0, 0), (560, 260)), "Image": {"color": PANEL}},
              "children": [label("TicketText", (0.5, 1), (0, -60), (520, 60), "Club ticket: 80", 42, (1, 0.5, 0.85, 1)),
                           button("AcceptButton", (0.5, 0), (-120, 60), (200, 80), "Buy", ["Club/ClubDoor:CutSceneEnter.BuyTicketAccept"]),
                           button("DeclineButton", (0.5, 0), (120, 60), (200, 80), "No thanks", ["Club/ClubDoor:CutSceneEnter.BuyTicketDecline"])]}
    closed = {"name": "ClubOpensAtNightText", "active": False,
              "components": {"RectTransform": rt((0.5, 0.5), (0, 100), (600, 80)), "Image": {"color": [0.1, 0.1, 0.12, 0.9]},
                             "Text": {"text": "The club opens at night", "fontSize": 38, "color": [1, 0.5, 0.85, 1]}}}
    no_car = {"name": "NoCarNearText", "active": False,
              "components": {"RectTransform": rt((0.5, 0.5), (0, 100), (600, 80)), "Image": {"color": [0.1, 0.1, 0.12, 0.9]},
                             "Text": {"text": "No car near", "fontSize": 38}}}
    # On screen on foot and at the wheel alike: E clicks it to get out again.
    use = {"name": "UseButton", "components": {"RectTransform": rt((1, 0), (-110, 290), (140, 100)),
                                               "Image": {"color": [0.35, 0.9, 0.45, 0.6]},
                                               "Text": {"text": "USE", "fontSize": 26}, "UIInteractionButton": {}}}
    prompt = label("UsePrompt", (0.5, 0.5), (0, -60), (420, 44), "Tap USE", 26) | {"active": False}
    refusal = {"name": "YouCantCarryMore", "tag": "YouCantCarryMore",
               "components": {"RectTransform": rt((0.5, 0.5), (0, 90), (620, 60)), "Image": {"color": [0.5, 0.1, 0.1, 0.85]},
                              "Text": {"text": "You can't carry more", "fontSize": 30}}}
    # Active at the start: the use button finds it by its tag, then hides it.
    sell = {"name": "SellPanel", "tag": "SellPanel",
            "components": {"RectTransform": rt((0.5, 0.5), (0, 0), (600, 240)), "Image": {"color": PANEL}},
            "children": [label("Message", (0.5, 1), (0, -60), (560, 90), "Goods picked up: take them to the buyer", 32),
                         button("OkButton", (0.5, 0), (0, 55), (200, 76), "OK", ["GoodsManager:SalableManager.SellPanelAccept"],
                                (0.2, 0.5, 0.25, 0.9), 32)]}
    return {"name": "Canvas", "components": {"Canvas": {}}, "children": [
        bars, goal_panel(), money, sell, walking, driving, use, prompt, refusal] + city + [
        cutscene_screen("ClubScreen", "A night at the club", [0.25, 0.05, 0.3, 0.45], (23, 3, 30), "club",
                        ["Canvas/WalkControls", "Canvas/DriveControls", "Canvas/UseButton", "Canvas/GoalPanel",
                         "Canvas/HomeButton", "Canvas/ShopButton", "Canvas/RespawnButton", "Canvas/OptionsButton"]),
        confirm("GoToMenuPanel", "Go home?", ["CityButtons:ButtonClicks.HomeButtonAccept"], ["CityButtons:ButtonClicks.HomeButtonDecline"]),
        confirm("GoToShopPanel", "Go to the shop?", ["CityButtons:ButtonClicks.ShopButtonAccept"], ["CityButtons:ButtonClicks.ShopButtonDecline"]),
        confirm("WorkPanel", "Go to work?", ["CommuteZone:GoToWork.GoToWorkAccept"], ["CommuteZone:GoToWork.GoToWorkDecline"]),
        confirm("WithdrawPanel", "", ["Atm:AtmManager.WithrawPanelAccept"], ["Atm:AtmManager.WitrawPanelDecline"], "Watch", "No"),
        label("AdNotReadyText", (0.5, 0.5), (0, 150), (600, 60), "Rewarded ad is not ready", 32, (1, 0.6, 0.4, 1)) | {"active": False},
        ticket, closed, no_car, options, dead]}


def scene():
    objects = [
        {"name": "ClickSound", "tag": "ClickSound", "components": {"AudioSource": {"clip": "click"}}},
        {"name": "Sounds", "children": [{"name": "BuySound", "components": {"AudioSource": {"clip": "buy"}}},
                                        {"name": "ErrorSound", "components": {"AudioSource": {"clip": "error"}}}]},
        {"name": "Menu", "components": {"ChoseScene": {}}},
        {"name": "DayNight", "components": {"DayNightCycle": {
            "cycleTime": 120, "daySky": "DaySky", "nightSky": "NightSky", "daySkyColor": [0.45, 0.62, 0.85, 1],
            "nightSkyColor": [0.03, 0.04, 0.12, 1], "clubSound": "Club/ClubSound"}}},
        # The street's own sound by day and by night: the cycle destroys the menu's music as it starts.
        {"name": "Ambience", "components": {"AudioSource": {}, "SceneAmbience": {
            "dayClip": "street_day", "nightClip": "street_night", "volume": 0.8}}},
        {"name": "City", "children": city()},
        buildings(),
        club(),
    ] + commute() + pedestrians() + [
        # On the south road's outer lane, heading east; the driver's door (its left) faces the pavement.
        {"name": "CarSpawnPoint", "position": [-20, 0.45, -56.9], "rotation": [0, 90, 0]},
        {"name": "CarLoader", "components": {"ChosenCarLoader": {
            "cars": ["template:Taxi", "template:Van", "template:Sedan", "template:Sports"], "carSpawnPoint": "CarSpawnPoint"}}},
        walker(),
    ] + goods() + [
        {"name": "Service", "components": {"VehicleEnterExit": {"walkingControls": "Canvas/WalkControls",
                                                                "drivingControls": "Canvas/DriveControls"}}},
        {"name": "Meters", "components": {
            "Hunger": {"foodText": "Canvas/Bars_Panel/FoodText", "foodBar": "Canvas/Bars_Panel/FoodBar"},
            "Sanity": {"sanityText": "Canvas/Bars_Panel/HealthText", "sanityBar": "Canvas/Bars_Panel/HealthBar",
                       "sanityImage": "Canvas/Bars_Panel/SanityFace", "veryHappy": "face_very_happy",
                       "happy": "face_happy", "normal": "face_normal", "sad": "face_sad", "dead": "face_dead"}}},
        {"name": "MoneyDisplay", "components": {"Money": {"moneyText": "Canvas/MoneyPanel/MoneyText"}}},
        goal_chain([None, "Yard/Goods1", "CommuteZone", None], ["Get the taxi"]),  # the car stands here
        {"name": "CityButtons", "components": {"ButtonClicks": {"GoToMenuPanel": "Canvas/GoToMenuPanel",
                                                                "GoToShopPanel": "Canvas/GoToShopPanel",
                                                                "noCarNearText": "Canvas/NoCarNearText"}}},
        {"name": "Options", "components": {"OptionsManager": {"musicSlider": "Canvas/OptionsPanel/MusicSlider",
                                                              "graphicsDropdown": "Canvas/OptionsPanel/QualityDropdown",
                                                              "lookSlider": "Canvas/OptionsPanel/LookSlider"}}},
        {"name": "Death", "components": {"DeadManager": {"deadPanel": "Canvas/DeadPanel", "clickSound": "ClickSound"}}},
        canvas(),
    ]
    objects = way_shown(objects) + road_guide()
    return {"name": "GameScene",
            "environment": {"skyColor": [0.45, 0.62, 0.85, 1], "ambientIntensity": 1, "skyMaterial": "DaySky",
                            "lightColor": [1, 0.96, 0.9, 1], "lightDirection": [-0.4, -1, 0.3]},
            "objects": objects, "templates": cars()}


def main():
    write_or_check(scene(), "scenes/GameScene.json", sys.argv)


if __name__ == "__main__":
    main()
