"""Pieces of street scenery shared by the scene generators (make-game-scene.py,
make-work-scene.py): window bands round a building and street lamps. Each glows at night through
its NightLight."""

GLASS = [0.2, 0.25, 0.32, 1]
WINDOW_LIGHT = [0.62, 0.5, 0.26, 1]
LAMP_LIGHT = [0.85, 0.7, 0.4, 1]
POLE = [0.32, 0.33, 0.35, 1]
FLOOR = 3.5        # storey height
BAND = 1.3         # a window band's height
PROUD = 0.06       # how far a band stands out of the wall: enough not to flicker into it


def window_bands(width, height, depth, first=2.0, lit_every=3, seed=0):
    """Children of a width x height x depth building box (its origin in its middle, so child
    places and sizes are fractions of it): one band of windows a storey, a single box round all
    four walls so that no seam shows where walls meet. Most storeys light up at night, a few stay
    dark."""
    bands = []
    y = first
    n = 0
    while y + BAND <= height - 1.0:
        band = {"name": f"Windows{n}", "position": [0, (y + BAND / 2) / height - 0.5, 0],
                "scale": [(width + 2 * PROUD) / width, BAND / height, (depth + 2 * PROUD) / depth],
                "components": {"MeshRenderer": {"mesh": "cube", "color": GLASS}}}
        if (n + seed) % lit_every != lit_every - 1:
            band["components"]["NightLight"] = {"emission": WINDOW_LIGHT}
        bands.append(band)
        y += FLOOR
        n += 1
    return bands


def street_lamp(name, at, toward, height=5.0, collide=True):
    """A post on the pavement at `at` (x, y, z of its foot) with an arm and a lamp reaching out
    `toward` the road (a unit direction along x or z)."""
    tx, tz = toward
    post = {"name": "Post", "position": [0, height / 2, 0], "scale": [0.16, height, 0.16],
            "components": {"MeshRenderer": {"mesh": "cube", "color": POLE}}}
    if collide:
        post["components"]["BoxCollider"] = {}
    arm = {"name": "Arm", "position": [tx * 0.65, height - 0.1, tz * 0.65],
           "scale": [0.08 + abs(tx) * 1.3, 0.08, 0.08 + abs(tz) * 1.3],
           "components": {"MeshRenderer": {"mesh": "cube", "color": POLE}}}
    lamp = {"name": "Lamp", "position": [tx * 1.3, height - 0.22, tz * 1.3], "scale": [0.55, 0.16, 0.55],
            "components": {"MeshRenderer": {"mesh": "cube", "color": [0.55, 0.55, 0.52, 1]},
                           "NightLight": {"emission": LAMP_LIGHT}}}
    return {"name": name, "position": list(at), "children": [post, arm, lamp]}


def lamps_round(prefix, x0, x1, z0, z1, y, inset, spacing, keep_clear=()):
    """Lamps along the four sides of a block whose edge is x0..x1, z0..z1, `inset` in from it and
    reaching out over the road, about `spacing` apart, none within 5 m of a point of keep_clear.
    A negative inset puts them outside the edge, reaching in (the pavement round a ring road)."""
    out = []
    reach = 1 if inset >= 0 else -1
    sides = [("S", (x0, z0 + inset), (x1, z0 + inset), (0, -1)), ("N", (x0, z1 - inset), (x1, z1 - inset), (0, 1)),
             ("W", (x0 + inset, z0), (x0 + inset, z1), (-1, 0)), ("E", (x1 - inset, z0), (x1 - inset, z1), (1, 0))]
    for side, (ax, az), (bx, bz), toward in sides:
        length = abs(bx - ax) + abs(bz - az)
        count = max(1, int(length // spacing))
        for k in range(count):
            t = (k + 0.5) / count
            x, z = ax + (bx - ax) * t, az + (bz - az) * t
            if any((x - cx) ** 2 + (z - cz) ** 2 < 25 for cx, cz in keep_clear):
                continue
            out.append(street_lamp(f"{prefix}{side}{k}", (x, y, z), (toward[0] * reach, toward[1] * reach)))
    return out
