#!/usr/bin/env python3
"""Writes scenes/WorkScene.json: the taxi district.

A grid of roads (layer 8, the route navigator's) with sidewalks (layer 9, the pedestrians'
navigation mesh), four blocks of buildings, the hotel with its drop-off zone on the road at the
marker's place, spawn places for pickup spots along every road, the pickup template, pedestrians
walking round their blocks, the walking player who arrives in the car, a yard with the cash
machine, goods, their buyer and the club, and the city's screen (money, taxi panels, driving and
walking controls, the use button, city buttons, options, death screen). The cars, the city
buttons, the options, the death screen, the walking player, the cash machine, the goods with their
buyer, their panels and the club are those of GameScene, read from scenes/GameScene.json, so the
two scenes keep one look.

Usage: python3 scripts/make-work-scene.py [--check | OUTPUT] (see scene_output.py); it runs from
any folder.
"""
import copy
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_output import in_root, write_or_check  # noqa: E402
from scenery import lamps_round, window_bands  # noqa: E402

ROAD, SIDEWALK = 8, 9
ROAD_HALF, WALK = 6.0, 4.0  # road half-width, sidewalk width
XS = [-90.0, 30.0, 150.0]   # roads running along z
ZS = [-130.0, -10.0, 110.0]  # roads running along x
HOTEL_STOP = (29.92, -69.31)  # where the drop-off marker shows (HotelPark)
rng = random.Random(9)


def box(name, at, size, color, layer=None, collider=True, tag=None, rotation=None):
    o = {"name": name, "position": list(at), "scale": list(size),
         "components": {"MeshRenderer": {"mesh": "cube", "color": color}}}
    if collider:
        o["components"]["BoxCollider"] = {}
    if layer is not None:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    if rotation:
        o["rotation"] = rotation
    return o


def ui(name, anchor, offset, size, **components):
    o = {"name": name, "components": {"RectTransform": {"anchorMin": [anchor[0], anchor[1], 0],
                                                         "anchorMax": [anchor[0], anchor[1], 0],
                                                         "offset": [offset[0], offset[1], 0],
                                                         "size": [size[0], size[1], 0]}}}
    o["components"].update(components)
    return o


def text(value, size, color=(1, 1, 1, 1)):
    return {"text": value, "fontSize": size, "color": list(color)}


# ---------------------------------------------------------------- the streets

def streets():
    objects = []
    x0, x1, z0, z1 = XS[0], XS[-1], ZS[0], ZS[-1]
    road = [0.22, 0.22, 0.24, 1]
    walk = [0.62, 0.6, 0.56, 1]
    for i, x in enumerate(XS):
        length = z1 - z0 + 2 * ROAD_HALF
        objects.append(box(f"RoadNS{i}", (x, -0.5, (z0 + z1) / 2), (2 * ROAD_HALF, 1, length), road, ROAD))
    for j, z in enumerate(ZS):
        length = x1 - x0 + 2 * ROAD_HALF
        objects.append(box(f"RoadEW{j}", ((x0 + x1) / 2, -0.5, z), (length, 1, 2 * ROAD_HALF), road, ROAD))
    # Lane marks, every 12 m between the crossings.
    marks = []
    for x in XS:
        for a, b in zip(ZS, ZS[1:]):
            z = a + ROAD_HALF + 6
            while z < b - ROAD_HALF - 3:
                marks.append(box(f"Mark{len(marks)}", (x, 0.005, z), (0.25, 0.01, 4), [0.95, 0.9, 0.5, 1], collider=False))
                z += 12
    for z in ZS:
        for a, b in zip(XS, XS[1:]):
            x = a + ROAD_HALF + 6
            while x < b - ROAD_HALF - 3:
                marks.append(box(f"Mark{len(marks)}", (x, 0.005, z), (4, 0.01, 0.25), [0.95, 0.9, 0.5, 1], collider=False))
                x += 12
    objects.append({"name": "LaneMarks", "children": marks})
    # Each block is ringed by a sidewalk: four strips that meet at the corners.
    for bi, (a, b) in enumerate(zip(XS, XS[1:])):
        for bj, (c, d) in enumerate(zip(ZS, ZS[1:])):
            inner = (a + ROAD_HALF, b - ROAD_HALF, c + ROAD_HALF, d - ROAD_HALF)
            w = inner[1] - inner[0]
            h = inner[3] - inner[2]
            cx, cz = (inner[0] + inner[1]) / 2, (inner[2] + inner[3]) / 2
            name = f"Block{bi}{bj}"
            objects.append({"name": name, "children": [
                box("WalkS", (cx, -0.4, inner[2] + WALK / 2), (w, 0.8, WALK), walk, SIDEWALK),
                box("WalkN", (cx, -0.4, inner[3] - WALK / 2), (w, 0.8, WALK), walk, SIDEWALK),
                box("WalkW", (inner[0] + WALK / 2, -0.4, cz), (WALK, 0.8, h - 2 * WALK), walk, SIDEWALK),
                box("WalkE", (inner[1] - WALK / 2, -0.4, cz), (WALK, 0.8, h - 2 * WALK), walk, SIDEWALK),
                box("Yard", (cx, -0.45, cz), (w - 2 * WALK, 0.9, h - 2 * WALK), [0.3, 0.45, 0.25, 1]),
            ] + buildings(inner, bi, bj) + lamps_round("Lamp", *inner, 0, 0.5, 36, [HOTEL_STOP])})
    # Beyond the grid: open ground out to where the fog meets the sky, and a low kerb that keeps
    # the car in the district.
    objects.append(box("Ground", ((x0 + x1) / 2, -0.52, (z0 + z1) / 2), (2400, 1, 2400), [0.32, 0.4, 0.28, 1]))
    span_x, span_z = x1 - x0 + 40, z1 - z0 + 40
    for name, at, size in [("KerbW", (x0 - 20, 0.5, (z0 + z1) / 2), (1, 1, span_z)),
                           ("KerbE", (x1 + 20, 0.5, (z0 + z1) / 2), (1, 1, span_z)),
                           ("KerbS", ((x0 + x1) / 2, 0.5, z0 - 20), (span_x, 1, 1)),
                           ("KerbN", ((x0 + x1) / 2, 0.5, z1 + 20), (span_x, 1, 1))]:
        objects.append(box(name, at, size, [0.5, 0.5, 0.5, 1]))
    return objects


def buildings(inner, bi, bj):
    """Buildings set back from the sidewalk along the block's four sides; the hotel's block leaves
    room for the hotel."""
    out = []
    x0, x1, z0, z1 = inner[0] + WALK + 2, inner[1] - WALK - 2, inner[2] + WALK + 2, inner[3] - WALK - 2
    depth = 16
    palette = [[0.7, 0.62, 0.55, 1], [0.55, 0.6, 0.68, 1], [0.78, 0.74, 0.66, 1], [0.6, 0.5, 0.45, 1],
               [0.5, 0.55, 0.5, 1], [0.8, 0.7, 0.5, 1]]

    def row(x_from, x_to, z, along_x, side):
        n = 4
        step = (x_to - x_from) / n
        for k in range(n):
            mid = x_from + step * (k + 0.5)
            height = rng.choice([10, 14, 18, 24, 30, 36])
            at = (mid, height / 2, z) if along_x else (z, height / 2, mid)
            size = (step - 3, height, depth) if along_x else (depth, height, step - 3)
            if hotel_block and not along_x and side == "W" and abs(mid - HOTEL_STOP[1]) < 30:
                continue  # the hotel stands here
            if yard_block and (side, k) in (("W", 3), ("N", 0)):
                continue  # the yard by the car's arrival
            b = box(f"Building{side}{k}", at, size, rng.choice(palette))
            b["children"] = [box("Roof", (0, 0.5, 0), (1.02, 0.02, 1.02), [0.25, 0.25, 0.27, 1], collider=False)]
            b["children"] += window_bands(*size, seed=k + bi + bj)
            out.append(b)

    hotel_block = bi == 1 and bj == 0
    yard_block = bi == 1 and bj == 1
    row(x0 + depth, x1 - depth, z0 + depth / 2, True, "S")
    row(x0 + depth, x1 - depth, z1 - depth / 2, True, "N")
    row(z0, z1, x0 + depth / 2, False, "W")
    row(z0, z1, x1 - depth / 2, False, "E")
    return out


# ---------------------------------------------------------------- the taxi job

def spawn_places():
    """Three places on every road between two crossings, in the lane going one way (traffic keeps
    right), facing along it: their +x points at the kerb, where the passenger waits."""
    places = []
    for x in XS:
        for a, b in zip(ZS, ZS[1:]):
            for t in (0.3, 0.55, 0.8):
                z = a + (b - a) * t
                places.append(((x - 3, 0, z), (0, 180, 0)))  # heading -z, the kerb at -x
    for z in ZS:
        for a, b in zip(XS, XS[1:]):
            for t in (0.3, 0.55, 0.8):
                x = a + (b - a) * t
                places.append(((x, 0, z - 3), (0, 90, 0)))  # heading +x, the kerb at -z
    # None where its spot would overlap the hotel's drop-off zone.
    places = [(p, r) for p, r in places if math.hypot(p[0] - HOTEL_STOP[0], p[2] - HOTEL_STOP[1]) > 20]
    return [{"name": f"Place{i:02d}", "position": list(p), "rotation": list(r), "components": {"SpawnpointGizmoz": {}}}
            for i, (p, r) in enumerate(places)]


def figure(name, at, shirt):
    return {"name": name, "position": list(at), "children": [
        {"name": "Legs", "position": [0, 0.45, 0], "scale": [0.35, 0.9, 0.25], "components": {"MeshRenderer": {"mesh": "cube", "color": [0.2, 0.2, 0.35, 1]}}},
        {"name": "Body", "position": [0, 1.2, 0], "scale": [0.45, 0.65, 0.28], "components": {"MeshRenderer": {"mesh": "cube", "color": shirt}}},
        {"name": "Head", "position": [0, 1.7, 0], "scale": [0.26, 0.26, 0.26], "components": {"MeshRenderer": {"mesh": "sphere", "color": [0.93, 0.76, 0.62, 1]}}},
        {"name": "Hair", "position": [0, 1.72, -0.05], "scale": [0.3, 0.34, 0.22], "components": {"MeshRenderer": {"mesh": "sphere", "color": [0.35, 0.2, 0.1, 1]}}}]}


def park_here_template():
    return {"name": "ParkHere",
            "components": {"BoxCollider": {"size": [5, 3, 8], "center": [0, 1.5, 0], "isTrigger": True},
                           "ParkCar": {"snacksOnGround": "ParkHere/Goods", "myParkTeleport": "ParkHere/Marker"}},
            "children": [
                figure("Girl1", (4.5, 0.15, 0), [0.85, 0.25, 0.45, 1]),
                {"name": "Goods", "position": [4.2, 0.15, 1.2], "children": [
                    box("Crate", (0, 0.3, 0), (0.6, 0.6, 0.6), [0.7, 0.5, 0.25, 1], collider=False),
                    box("Bag", (0.1, 0.8, 0), (0.4, 0.4, 0.3), [0.9, 0.9, 0.85, 1], collider=False)]},
                {"name": "Sign", "position": [2.8, 3.2, 0], "rotation": [0, 90, 0], "scale": [1.6, 1.6, 1],
                 "components": {"SpriteRenderer": {"color": [0.15, 0.45, 0.95, 1]}}},
                box("SignPost", (2.8, 1.2, 0), (0.12, 2.4, 0.12), [0.6, 0.6, 0.62, 1], collider=False),
                {"name": "Marker", "position": [0, 0.02, 0], "scale": [4.2, 0.02, 7],
                 "components": {"MeshRenderer": {"mesh": "cube", "color": [0.2, 0.55, 1, 0.6]}}}]}


def way_shown(objects, templates, game_by_name):
    """Map markers on the pickup spot (its template) and the hotel, in GameScene's colours, and
    GameScene's use prompt, which names what USE acts on. The cash machine, the buyer and the
    club's door bring their markers from GameScene."""
    colors = {"Pickup": [1, 0.85, 0.2, 1], "Hotel": [0.85, 0.4, 1, 1]}
    for t in templates:
        if t["name"] == "ParkHere":
            t["components"]["MapMarker"] = {"label": "Pickup", "color": colors["Pickup"]}
    for o in objects:
        if o["name"] == "Hotel":
            o["components"]["MapMarker"] = {"label": "Hotel", "color": colors["Hotel"]}
    objects.append(copy.deepcopy(game_by_name["Hud"]))


def hotel():
    x, z = HOTEL_STOP
    return [
        {"name": "Hotel", "tag": "Hotel", "position": [x, 0, z], "components": {
            "BoxCollider": {"size": [9, 3, 10], "center": [0, 1.5, 0], "isTrigger": True},
            "HotelPark": {"ingameMoneyText": "Canvas/TaxiPanel/TaxiMoneyText",
                          "checkYourConnectionText": "Canvas/ConnectionText",
                          "starImages": ["Canvas/EarnPanel/Star0", "Canvas/EarnPanel/Star1", "Canvas/EarnPanel/Star2"],
                          "earnPanel": "Canvas/EarnPanel", "inGameMoney": 0, "advertSeconds": 20,
                          "timerText": "Canvas/TimerText",
                          "myHotelTeleport": "HotelMarker", "cashSound": "Sounds/CashSound",
                          "danceMusic": "DanceMusic"}}},
        {"name": "HotelBuilding", "position": [x + 26, 14, z], "scale": [24, 28, 44],
         "components": {"MeshRenderer": {"mesh": "cube", "color": [0.86, 0.8, 0.62, 1]}, "BoxCollider": {}},
         "children": [box("Canopy", (-0.56, -0.36, 0), (0.12, 0.02, 0.3), [0.6, 0.1, 0.12, 1], collider=False),
                      box("Name", (-0.51, 0.3, 0), (0.02, 0.08, 0.6), [0.6, 0.1, 0.12, 1], collider=False)]
         + window_bands(24, 28, 44, first=6.0, lit_every=4)},
        {"name": "HotelSign", "tag": "HotelParkSprite", "position": [x + 8, 4.5, z], "rotation": [0, 90, 0],
         "scale": [2.5, 2.5, 1], "components": {"SpriteRenderer": {"color": [1, 1, 1, 1]}}},
        {"name": "HotelMarker", "tag": "MyHotelTeleport", "position": [x, 0.15, z], "scale": [7, 0.02, 8],
         "components": {"MeshRenderer": {"mesh": "cube", "color": [0.2, 1, 0.4, 0.6]}}},
    ]


def pedestrians():
    """Walkers on the sidewalk rings, each between two to four corners of its own block."""
    out = []
    shirts = [[0.8, 0.2, 0.2, 1], [0.2, 0.5, 0.8, 1], [0.9, 0.8, 0.2, 1], [0.3, 0.7, 0.35, 1], [0.6, 0.3, 0.7, 1],
              [0.95, 0.55, 0.2, 1]]
    n = 0
    for bi, (a, b) in enumerate(zip(XS, XS[1:])):
        for bj, (c, d) in enumerate(zip(ZS, ZS[1:])):
            lo_x, hi_x = a + ROAD_HALF + WALK / 2, b - ROAD_HALF - WALK / 2
            lo_z, hi_z = c + ROAD_HALF + WALK / 2, d - ROAD_HALF - WALK / 2
            corners = [(lo_x, lo_z), (hi_x, lo_z), (hi_x, hi_z), (lo_x, hi_z)]
            for k in range(7):
                start = corners[k % 4]
                t = (k + 1) / 8
                at = (start[0] + (corners[(k + 1) % 4][0] - start[0]) * t, 0, start[1] + (corners[(k + 1) % 4][1] - start[1]) * t)
                count = 2 + k % 3
                targets = {f"target{i + 1}": [corners[(k + i + 1) % 4][0], 0, corners[(k + i + 1) % 4][1]] for i in range(count)}
                out.append({"name": f"Pedestrian{n:02d}", "position": list(at), "components": {
                    "NavMeshAgent": {"speed": 1.3 + 0.1 * (k % 4), "radius": 0.3, "acceleration": 8},
                    "PeopleMove": dict(totalTarget=count, **targets),
                    "PedestrianFigure": {"shirtColor": shirts[n % len(shirts)]}}})
                n += 1
    return out


# ---------------------------------------------------------------- the screen

def goals(by_name):
    """The first run's goals here, with the city's panel: the goods in the yard to sell, the hotel
    to take a fare to; a player here came in the taxi and has driven to work."""
    chain = copy.deepcopy(by_name["Goals"])
    chain["components"]["GoalChain"] |= {"targets": [None, "Yard/Goods1", None, "Hotel"],
                                         "doneOnArrival": ["Get the taxi", "Drive to work"]}
    return chain


def taxi_screen():
    dark = [0.08, 0.09, 0.12, 0.92]
    stars = [ui(f"Star{i}", (0.5, 0.5), (-90 + 90 * i, 30), (80, 80), Image={"sprite": "star"})
             for i in range(3)]
    for s in stars:
        s["active"] = False
    return [
        ui("TaxiPanel", (1, 1), (-140, -374), (250, 54), Image={"color": [0.08, 0.09, 0.12, 0.8]}) | {"children": [
            ui("TaxiLabel", (0.5, 0.5), (-70, 0), (100, 50), Text=text("Taxi", 24, (1, 0.85, 0.2, 1))),
            ui("TaxiMoneyText", (0.5, 0.5), (45, 0), (130, 50), Text=text("0", 30))]},
        # Under the meters: the top centre is the navigator's arrow.
        ui("TimerText", (0, 1), (110, -175), (200, 60), Image={"color": [0.08, 0.09, 0.12, 0.8]},
           Text=text("0", 40, (1, 0.9, 0.3, 1))) | {"active": False},
        # The delivery panel lies under the offer and the reward panel, which take the finger.
        ui("ConnectionText", (0.5, 0.5), (0, 200), (600, 60), Text=text("", 34, (1, 0.6, 0.4, 1)) | {"enabled": False}),
        ui("BackToHotelPanel", (0.5, 0), (0, 240), (640, 150), Image={"color": dark}) | {"tag": "BackToHotelPanel", "children": [
            ui("Background", (0.5, 0.5), (0, 0), (620, 130), Image={"color": [0.15, 0.3, 0.55, 0.9]}) | {"tag": "BackToHotelBG"},
            ui("Message", (0.5, 0.5), (0, 25), (600, 50), Text=text("", 30)) | {"tag": "BackToHotelText"},
            ui("OkButton", (0.5, 0.5), (0, -35), (140, 50), Image={"color": [0.2, 0.5, 0.25, 0.9]},
               Button={"onClick": ["Hotel:HotelPark.BackToHotelButton"]}) | {"tag": "BackToHotelButton", "children": [
                ui("Label", (0.5, 0.5), (0, 0), (130, 46), Text=text("OK", 28))]}]},
        ui("NewPassengerPanel", (0.5, 0.5), (0, 0), (560, 260), Image={"color": dark}) | {"active": False, "children": [
            ui("Offer", (0.5, 1), (0, -60), (520, 60), Text=text("A passenger needs a ride!", 36)),
            ui("AcceptButton", (0.5, 0), (-120, 60), (200, 80), Image={"color": [0.2, 0.5, 0.25, 0.9]},
               Button={"onClick": ["Spawner:SpawnPassenger.AcceptPassenger"]}, Text=text("Accept", 34)),
            ui("DeclineButton", (0.5, 0), (120, 60), (200, 80), Image={"color": [0.45, 0.2, 0.2, 0.9]},
               Button={"onClick": ["Spawner:SpawnPassenger.DeclinePassenger"]}, Text=text("Decline", 34))]},
        ui("EarnPanel", (0.5, 0.5), (0, 0), (600, 330), Image={"color": dark}) | {"active": False, "children": [
            ui("FareText", (0.5, 1), (0, -50), (560, 60), Text=text("You earned: 0", 40, (0.5, 1, 0.5, 1)))] + stars + [
            ui("NoThanksButton", (0.5, 0), (-140, 60), (240, 80), Image={"color": [0.25, 0.3, 0.4, 0.9]},
               Button={"onClick": ["Hotel:HotelPark.NoThanksButton"]}, Text=text("Take it", 32)),
            ui("Earn2xButton", (0.5, 0), (140, 60), (240, 80), Image={"color": [0.2, 0.5, 0.25, 0.9]},
               Button={"onClick": ["Hotel:HotelPark.Earn2xButton"]}, Text=text("2x with an ad", 30))]},
    ]


# ---------------------------------------------------------------- on foot

# The yard by the road where the car arrives, ahead on the driver's side, where two buildings of
# the block would stand: the cash machine, two stacks of goods and the buyer in a row facing the
# way the player comes (who looks south, down the road, on getting out), and the club at the
# row's east end, its door facing the same way.
YARD_Z = 86.0
YARD_X = [44.0, 47.5, 50.5, 54.0]  # cash machine, goods, goods, buyer
CLUB_AT = (61.0, 81.0)


def on_foot(by_name, club):
    """The walking player (out of sight in the car until the use button gets them out), the
    enter/exit service with the car camera, and GameScene's cash machine, goods, buyer and goods
    manager; moves the cash machine, the goods, the buyer and the club to the yard."""
    walker = copy.deepcopy(by_name["FpsPlayer"])
    walker["position"] = [YARD_X[0], 1.1, YARD_Z + 3]
    camera = walker["children"][0]
    camera["rotation"] = [8, 0, 0]  # looking the way the body faces: out of the car, along the road
    club["position"] = [CLUB_AT[0], 0, CLUB_AT[1]]
    club["rotation"] = [0, 90, 0]
    atm = copy.deepcopy(by_name["Atm"])
    atm["position"] = [YARD_X[0], 1, YARD_Z]
    yard = copy.deepcopy(by_name["Yard"])
    # In a row facing the player who comes up the road from the north.
    for o, x in zip(yard["children"], YARD_X[1:]):
        o["position"] = [x, 0, YARD_Z]
        o.pop("rotation", None)
    return [
        walker, atm,
        {"name": "CarCamera", "active": False,
         "components": {"Camera": {"fieldOfView": 62, "depth": 1}, "VehicleCamera": {"distance": 7, "height": 2.8}}},
        {"name": "Service", "components": {"VehicleEnterExit": {"walkingControls": "Canvas/WalkControls",
                                                                "drivingControls": "Canvas/DriveControls",
                                                                "carCamera": "CarCamera"}}},
        yard,
        copy.deepcopy(by_name["GoodsManager"]),
    ]


def main():
    with open(in_root("scenes/GameScene.json")) as f:
        game = json.load(f)
    by_name = {o["name"]: o for o in game["objects"]}
    canvas_from_game = {o["name"]: o for o in by_name["Canvas"]["children"]}

    cars = copy.deepcopy(game["templates"])
    for car in cars:
        root = car["name"]
        car["components"]["CarController"]["canControl"] = True  # the player arrives driving it
        # The opening shot rides with the car: while it shows it is the car's active camera, and
        # the chase camera takes over when it ends.
        car["components"]["WorkSceneOpeningCutscene"] = {"cutsceneTime": 6, "openingCutCam": f"{root}/OpeningCam"}
        car["children"] += [
            {"name": "OpeningCam", "active": False, "position": [-9, 14, 26], "rotation": [28, 160, 0],
             "components": {"Camera": {"fieldOfView": 60}, "TimelinePlayer": {"duration": 6}}},
            {"name": "CarSnacks", "tag": "CarSnacks", "position": [0, 0.7, -1.2], "scale": [0.01, 0.01, 0.01], "children": [
                box("Crate", (0, 0, 0), (0.6, 0.5, 0.6), [0.7, 0.5, 0.25, 1], collider=False)]}]

    places = spawn_places()
    assert len(places) >= 31
    keep = ["ClickSound", "Menu", "DayNight", "Ambience", "CityButtons", "Options", "Death", "Meters", "MoneyDisplay"]
    objects = [copy.deepcopy(by_name[n]) for n in keep]
    sounds = copy.deepcopy(by_name["Sounds"])
    sounds["children"] += [{"name": "TickSound", "components": {"AudioSource": {"clip": "click", "volume": 0.4}}},
                           {"name": "CashSound", "components": {"AudioSource": {"clip": "buy"}}}]
    objects.append(sounds)
    club = copy.deepcopy(by_name["Club"])
    objects.append(club)
    objects += [
        {"name": "Sun", "rotation": [50, -30, 0], "components": {"Light": {"intensity": 1}}},
        {"name": "DanceMusic", "components": {"AudioSource": {"clip": "menu_music", "loop": True, "playOnAwake": True}}},
        {"name": "Streets", "children": streets()},
        {"name": "Sidewalks", "components": {"NavMeshSurface": {"layers": 1 << SIDEWALK, "agentRadius": 0.3, "agentHeight": 1.8}}},
        {"name": "Navigator", "components": {"RouteNavigator": {"roadLayers": 1 << ROAD}}},
        {"name": "SpawnPoints", "children": places},
        {"name": "Spawner", "components": {
            "AudioSource": {"clip": "buy"},
            "SpawnPassenger": {"newPassengerPanel": "Canvas/NewPassengerPanel", "parkHere": ["template:ParkHere"],
                               "spawnPoint": [f"SpawnPoints/{p['name']}" for p in places],
                               "timerText": "Canvas/TimerText", "timerSound": "Sounds/TickSound",
                               "errorSound": "Sounds/ErrorSound"}}},
        {"name": "CarSpawnPoint", "position": [XS[1] - 3, 0.05, 95], "rotation": [0, 180, 0]},
        {"name": "CarLoader", "components": {"CarLoader": {"cars": [f"template:{c['name']}" for c in cars],
                                                           "carSpawnPoint": "CarSpawnPoint"}}},
    ]
    objects += hotel()
    objects.append(goals(by_name))
    objects.append({"name": "People", "children": pedestrians()})
    objects += on_foot(by_name, club)

    canvas_children = [copy.deepcopy(canvas_from_game[n]) for n in
                       ["Bars_Panel", "GoalPanel", "MoneyPanel", "WithdrawPanel", "AdNotReadyText", "SellPanel", "WalkControls", "DriveControls", "UseButton", "UsePrompt",
                        "YouCantCarryMore", "HomeButton", "ShopButton", "RespawnButton",
                        "OptionsButton", "ClubScreen", "GoToMenuPanel", "GoToShopPanel", "TicketPanel", "ClubOpensAtNightText", "NoCarNearText",
                        "OptionsPanel", "DeadPanel"]]
    for c in canvas_children:
        if c["name"] == "DriveControls":
            c["active"] = True  # the player arrives driving
        if c["name"] == "ClubScreen":
            # A night at the club hides the offer of a ride too, until it is over.
            c["components"]["CutsceneScreen"]["hide"].append("Canvas/NewPassengerPanel")
        if c["name"] == "UseButton":
            # Lower and narrower than in the city: under the taxi panel, beside "Get out".
            c["components"]["RectTransform"] |= {"offset": [-100, 262, 0], "size": [130, 90, 0]}
        # The walking controls stay active until the player is seated: the walker finds its
        # joystick as it is created.
    canvas_children[2:2] = taxi_screen()
    # The death screen over everything.
    canvas_children.append(canvas_children.pop([c["name"] for c in canvas_children].index("DeadPanel")))
    objects.append({"name": "Canvas", "components": {"Canvas": {}}, "children": canvas_children})

    templates = cars + [park_here_template()]
    way_shown(objects, templates, by_name)
    scene = {"name": "WorkScene", "environment": game["environment"], "objects": objects,
             "templates": templates}
    write_or_check(scene, "scenes/WorkScene.json", sys.argv)


if __name__ == "__main__":
    main()
