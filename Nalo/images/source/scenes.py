"""The thirteen places, each drawn in the 1600 x 1000 design space with its subject at
the place's focus point (see make-place-pictures)."""

import math
import random

from kit import H, P, W, circle, ellipse, group, line, path, poly, rect, text

# ---------------------------------------------------------------------------------
# café: a counter with a saucer waiting for its cup (the card shows the cup on it)


# The café picture's measured frame: 1229 x 768, the saucer's centre (where the cup
# stands) at (758.8, 615), the saucer 184.5 wide, the wall line at 0.39 of the height.
CAFE_FRAME = (1229, 768)
CAFE_SAUCER = (758.8, 615.0, 184.5)
CAFE_WALL = 0.39


def _cafe_cup(with_cup):
    """The saucer, and with_cup the cup on it, in the picture's own units: the onboarding's
    porcelain cup drawing at the photographed saucer's size, so the drawn one covers it
    exactly. The wide picture is the onboarding's backdrop, where the drawn cup only
    arrives with the order: there the saucer waits empty."""
    cx, cy, width = CAFE_SAUCER
    k = width / 176
    tx, ty = cx - 100 * k, cy - 128 * k
    blue = P["accent"]
    parts = [
        '<defs><linearGradient id="cupSaucer" x1="0" y1="113" x2="0" y2="143" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#EEF1F5"/></linearGradient>'
        '<linearGradient id="cupBowl" x1="44" y1="0" x2="156" y2="0" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#EEF1F5"/><stop offset="0.38" stop-color="#FFFFFF"/>'
        '<stop offset="0.7" stop-color="#FAFBFC"/><stop offset="1" stop-color="#E6EAF0"/></linearGradient>'
        '<filter id="cupShadow" x="-30%" y="-200%" width="160%" height="500%"><feGaussianBlur stdDeviation="5"/></filter></defs>',
        '<ellipse cx="100" cy="138" rx="86" ry="10" fill="#141E32" opacity="0.28" filter="url(#cupShadow)"/>',
        f'<ellipse id="saucer" cx="100" cy="128" rx="88" ry="15" fill="url(#cupSaucer)" stroke="#D9DEE6" stroke-width="0.8"/>',
        f'<ellipse cx="100" cy="125" rx="68" ry="9.8" fill="none" stroke="{blue}" stroke-opacity="0.5" stroke-width="0.8"/>',
        '<ellipse cx="100" cy="124" rx="44" ry="6" fill="#E9EDF2"/>',
        '<path d="M150 58c22 0 28 12 26 22-2.6 11.6-15 16-30 13" fill="none" stroke="#D3D9E2" stroke-width="12" stroke-linecap="round"/>',
        '<path d="M150 58c22 0 28 12 26 22-2.6 11.6-15 16-30 13" fill="none" stroke="#FCFDFE" stroke-width="9" stroke-linecap="round"/>',
        '<path d="M44 46c2 44 24 76 56 76s54-32 56-76z" fill="url(#cupBowl)" stroke="#D3D9E2" stroke-width="0.9"/>',
        '<ellipse cx="100" cy="46" rx="56" ry="10" fill="#FDFEFF" stroke="#D3D9E2" stroke-width="0.9"/>',
        '<ellipse cx="100" cy="47" rx="49" ry="7" fill="#2A2320"/>',
        '<ellipse cx="100" cy="46.4" rx="45" ry="5.6" fill="none" stroke="#5B4A40" stroke-opacity="0.55" stroke-width="1.2"/>',
        f'<path d="M45.2 53.5C60 61 140 61 154.8 53.5" fill="none" stroke="{blue}" stroke-opacity="0.9" stroke-width="1.3" stroke-linecap="round"/>',
        f'<path d="M46.6 58.4C61 65.6 139 65.6 153.4 58.4" fill="none" stroke="{blue}" stroke-opacity="0.92" stroke-width="0.7" stroke-linecap="round"/>',
        f'<path d="M74.5 113.4C88 118.6 112 118.6 125.5 113.4" fill="none" stroke="{blue}" stroke-opacity="0.92" stroke-width="0.8" stroke-linecap="round"/>',
        f'<path d="M100 84.5 C 100.6 91, 99.6 97.5, 100 104" fill="none" stroke="{blue}" stroke-opacity="0.92" stroke-width="1.1" stroke-linecap="round"/>',
        f'<path d="M100 86 c-9 -10 -20 -8 -22 2 M100 86 c9 -10 20 -8 22 2" fill="none" stroke="{blue}" stroke-opacity="0.85" stroke-width="1" stroke-linecap="round"/>',
    ]
    if not with_cup:
        parts = parts[:5]  # shadow, saucer, its ring and the well the cup's foot sits in
    # The group's transform and the "saucer" ellipse place the saucer: tests read them.
    return f'<g id="cup" transform="translate({tx:.4f} {ty:.4f}) scale({k:.6f})">' + "".join(parts) + "</g>"


def cafe(s):
    k = CAFE_FRAME[1] / H  # design units -> picture units
    wall_y = CAFE_WALL * H  # 390 design units
    sx, sy, sw = (v / k for v in CAFE_SAUCER)  # saucer in design units
    # upper wall: warm plaster
    s.add(rect(0, 0, W, wall_y, s.vgrad("#EFE2CC", "#E6D3B5")))
    s.glow(1300, 60, 520, "#FFF1D2", 0.55)
    # window on the right, morning light
    s.add(rect(1330, 40, 230, 330, P["walnut"], rx=6))
    s.add(rect(1344, 54, 202, 302, s.vgrad("#DDEBF3", "#F7EBD6")))
    s.add(line(1445, 54, 1445, 356, P["walnut"], 8), line(1344, 200, 1546, 200, P["walnut"], 8))
    s.add(path("M1344 300 Q1400 250 1460 270 T1546 240 L1546 356 L1344 356 Z", fill=P["sage"], opacity=0.8))
    # menu board (moved in from the edge so that the cover keeps it)
    start = len(s.body)
    s.add(rect(120, 60, 330, 250, P["walnut"], rx=10), rect(134, 74, 302, 222, "#2F3B36", rx=6))
    s.add(text(285, 130, "メニュー", 40, "#F4EEE2", weight=500))
    for i, (w1, price) in enumerate([(150, "450円"), (120, "500円"), (170, "380円")]):
        y = 180 + i * 40
        s.add(line(165, y, 165 + w1, y, "#F4EEE2", 5, 0.7), text(410, y + 10, price, 26, "#F4EEE2", weight=500, anchor="end"))
    s.body[start:] = [group(s.body[start:], transform="translate(180 0)")]
    # shelves with cups and jars
    start = len(s.body)
    for y in (170, 300):
        s.add(rect(560, y, 640, 16, P["woodDark"]), rect(560, y + 16, 640, 8, "#141E32", opacity=0.08))
    cup_colors = [P["porcelain"], "#DCE6F5", P["porcelain"], "#F3D9C4", P["porcelain"]]
    for i, c in enumerate(cup_colors):
        x = 600 + i * 60
        s.add(path(f"M{x - 22} {118} L{x + 22} {118} L{x + 16} {170} L{x - 16} {170} Z", fill=c))
        s.add(ellipse(x, 118, 22, 5, "#D9DEE6"))
    for i, (c, h) in enumerate([("#C58B52", 70), ("#7B5236", 90), ("#D8B27A", 60), ("#8E6A49", 80)]):
        x = 930 + i * 66
        s.add(rect(x - 24, 170 - h, 48, h, "#EAF0F2", rx=8, opacity=0.9), rect(x - 20, 170 - h * 0.6, 40, h * 0.6 - 4, c, rx=5))
        s.add(rect(x - 26, 170 - h - 10, 52, 14, P["walnut"], rx=4))
    for i in range(6):
        x = 610 + i * 95
        s.add(rect(x - 30, 240, 60, 60, P["oat"] if i % 2 else P["sand"], rx=4))
        s.add(rect(x - 30, 262, 60, 12, P["woodLight"], opacity=0.8))
    s.body[start:] = [group(s.body[start:], transform="translate(70 0)")]
    # the wall line: a wooden rail along the wall
    s.add(rect(0, wall_y - 10, W, 20, s.vgrad(P["woodLight"], P["woodDark"])))
    # lower wall: pale tiles
    s.add(rect(0, wall_y + 10, W, 330, s.vgrad("#F4F1EA", "#E4DDCF")))
    for r in range(6):
        y = wall_y + 10 + r * 55
        s.add(line(0, y, W, y, "#D6CDBC", 2))
        off = 0 if r % 2 == 0 else 55
        for c in range(-1, 16):
            x = off + c * 110
            s.add(line(x, y, x, y + 55, "#D6CDBC", 2))
    # back counter with the espresso machine
    s.add(rect(0, 600, W, 40, P["walnut"]))
    s.add(rect(150, 440, 330, 160, s.linear([(0, P["steelLight"]), (0.5, "#F3F5F7"), (1, P["steel"])], 0, 0, 1, 0), rx=14))
    s.add(rect(150, 420, 330, 30, P["steelDark"], rx=8), rect(185, 470, 260, 40, "#2D3238", rx=8))
    for x in (230, 400):
        s.add(rect(x - 8, 510, 16, 44, P["steelDark"]), rect(x - 34, 552, 68, 14, P["ink"], rx=6))
    s.add(circle(315, 490, 14, P["amber"]))
    s.add(rect(540, 470, 90, 130, P["ink"], rx=10), path("M548 470 L585 400 L622 470 Z", fill="#6B4A35", opacity=0.9))
    s.plant(1330, 600, 1.05)
    # the front counter, seen from a little above
    s.add(rect(0, 660, W, 230, s.vgrad("#C99A6B", "#B4834F")))
    for i in range(8):
        y = 672 + i * 28
        s.add(line(0, y, W, y + 4, "#A97A49", 2, 0.35))
    s.add(rect(0, 660, W, 8, "#E4BE92"))
    s.add(rect(0, 890, W, 110, s.vgrad(P["woodDark"], P["walnut"])))
    s.add(rect(0, 890, W, 6, "#E0B88A", opacity=0.7))
    # on the counter: a pastry, a sugar pot, a small vase
    s.shadow(560, 808, 120, 16, 0.25, 8)
    s.add(ellipse(560, 800, 120, 22, P["porcelain"]), ellipse(560, 797, 96, 15, "#EEF1F5"))
    s.add(path("M500 795 Q520 742 560 748 Q600 742 620 795 Q560 812 500 795 Z", fill="#D9A55E"))
    s.add(path("M520 776 Q560 760 600 776", stroke="#B27A3A", width=5, opacity=0.7))
    s.shadow(1270, 760, 46, 10, 0.22, 6)
    s.add(rect(1228, 690, 84, 70, P["porcelain"], rx=18), rect(1240, 676, 60, 18, "#E6EAF0", rx=8))
    s.shadow(300, 770, 40, 9, 0.22, 6)
    s.add(path("M280 765 Q262 720 288 690 L312 690 Q338 720 320 765 Z", fill="#9FB7C9"))
    for dx, c in ((-14, P["rose"]), (6, P["amber"]), (20, P["rose"])):
        s.add(line(300, 690, 300 + dx * 2, 630, P["pine"], 3), circle(300 + dx * 2, 626, 12, c))
    # pendant lamps: the nearest lights the cup
    s.pendant(200, 90, shade="#2F3A44", r=40)
    s.pendant(sx + 40, 120, shade="#2F3A44", r=52)
    s.glow(sx, sy - 40, 300, "#FFE7B8", 0.35)
    s.finish(warm=0.18, vignette=0.22, light=(0.62, 0.3))
    # the saucer and the wall line in the picture's own units (the frame's scale is k)
    wall = CAFE_WALL * CAFE_FRAME[1]
    wall_line = f'<line id="wall-line" x1="0" y1="{wall:g}" x2="{CAFE_FRAME[0]}" y2="{wall:g}" stroke="#7A5234" stroke-width="1.2" stroke-opacity="0.55"/>\n'
    outer = {"wide": _cafe_cup(False) + wall_line, "cover": _cafe_cup(True) + wall_line}
    return CAFE_FRAME[0], CAFE_FRAME[1], outer, (2 * CAFE_FRAME[0], 2 * CAFE_FRAME[1])


# ---------------------------------------------------------------------------------
# station: a platform with a train at the left, the ticket machines further on


def station(s):
    # sky and roof
    s.add(rect(0, 0, W, H, s.vgrad("#C9DDEC", "#F2EADD")))
    s.add(path("M0 0 L1600 0 L1600 120 L0 190 Z", fill="#C9CED6"))
    for i in range(9):
        x = 120 + i * 190
        s.add(path(f"M{x} {190 - x * 0.044} L{x + 60} {190 - (x + 60) * 0.044}", stroke="#C8CDD4", width=4))
    s.add(path("M0 190 L1600 120 L1600 140 L0 214 Z", fill="#6E7782"))
    # strip lights under the roof
    for i in range(6):
        x = 520 + i * 190
        y = 190 - x * 0.044 + 24
        s.add(rect(x, y, 110, 10, "#FFFBEF", rx=5))
        s.glow(x + 55, y + 10, 90, "#FFF6DC", 0.25)
    # distant city beyond the platform
    for i, (x, w, h) in enumerate([(640, 120, 150), (770, 90, 210), (870, 140, 130), (1020, 100, 240), (1130, 160, 170),
                                    (1300, 110, 220), (1420, 180, 150)]):
        s.add(rect(x, 520 - h, w, h, "#AFC0D0" if i % 2 else "#9FB3C6"))
        for r in range(int(h / 40)):
            s.add(rect(x + 14, 520 - h + 18 + r * 40, w - 28, 10, "#E6EEF5", opacity=0.7))
    # the far side: a low wall with a railing
    s.add(rect(560, 520, 1040, 140, s.vgrad("#D8D2C6", "#C6BFB2")), rect(560, 516, 1040, 8, "#8E959E"))
    for x in range(580, 1600, 60):
        s.add(line(x, 470, x, 520, "#8E959E", 4))
    s.add(line(560, 470, 1600, 470, "#8E959E", 6))
    # pillars
    for x in (760, 1180):
        s.add(rect(x, 180 - x * 0.044 + 40, 36, 700, s.linear([(0, "#D5DAE0"), (1, "#AEB6C0")], 0, 0, 1, 0)))
    # the station sign on the pillar
    s.add(rect(880, 300, 250, 84, "#FFFFFF", rx=8), rect(880, 300, 250, 16, "#3E7F5B", rx=4))
    s.add(text(1005, 367, "１番線", 44, P["ink"]))
    # the train: a rounded nose at the left third
    body = s.linear([(0, "#FDFDFE"), (0.55, "#E4E8EE"), (1, "#B9C1CC")])
    s.add(path("M-40 250 L420 250 Q560 258 600 420 L612 760 L-40 760 Z", fill=body))
    s.add(path("M-40 600 L612 600 L612 640 L-40 640 Z", fill="#3E7F5B"))
    s.add(path("M-40 640 L612 640 L612 656 L-40 656 Z", fill=P["amber"]))
    s.add(path("M430 300 Q530 310 566 430 L450 430 Z", fill="#26303B"))  # cab window
    s.add(path("M440 312 Q505 322 540 400", stroke="#FFFFFF", width=6, opacity=0.35))
    for x in (40, 200):
        s.add(rect(x, 330, 120, 180, "#2E3946", rx=12), rect(x + 10, 340, 44, 70, "#FFFFFF", opacity=0.15, rx=6))
    # the open door, light inside
    s.add(rect(300, 320, 110, 420, "#C9CFD7", rx=6), rect(310, 330, 90, 410, s.vgrad("#FFF6E0", "#E7DCC6"), rx=4))
    s.add(circle(570, 700, 16, "#FFF7DA"))
    s.glow(570, 700, 90, "#FFF3C6", 0.6)
    s.add(rect(-40, 760, 660, 40, "#3A4048"))
    # platform floor, the yellow tactile line and the edge
    s.add(poly([(0, 800), (1600, 620), (1600, 1000), (0, 1000)], s.vgrad("#CBC6BC", "#A9A398")))
    s.add(poly([(0, 800), (1600, 620), (1600, 640), (0, 830)], "#EDEAE3"))
    s.add(poly([(0, 850), (1600, 662), (1600, 690), (0, 895)], "#F2C12E"))
    for i in range(30):
        x = i * 56
        y = 850 - x * 0.1175
        s.add(line(x, y + 6, x + 30, y + 2, "#D6A515", 4, 0.8))
    # the ticket machines at the far end of the platform, by the gates
    for i in range(3):
        x = 1250 + i * 100
        base = 630 - (x - 1250) * 0.05
        s.add(rect(x, base - 230, 90, 230, "#E7EBEF", rx=8), rect(x + 12, base - 210, 66, 70, "#2F5FA7", rx=4))
        s.add(rect(x + 18, base - 200, 54, 50, "#8CB4E8", rx=3), rect(x + 22, base - 122, 46, 12, P["ink"], rx=3))
        s.add(rect(x + 16, base - 80, 58, 36, "#C9CFD7", rx=4))
    s.add(rect(1240, 340, 320, 50, "#2F5FA7", rx=6), text(1400, 377, "きっぷ", 34, "#FFFFFF"))
    s.finish(warm=0.1, vignette=0.22, light=(0.2, 0.45))


# ---------------------------------------------------------------------------------
# yakitori: a stall at dusk, skewers over the grill at the left third


def yakitori(s):
    s.add(rect(0, 0, W, H, s.linear([(0, "#3E3B66"), (0.45, "#8C5E7C"), (0.8, "#F0A27A"), (1, "#F6C48E")])))
    # the street beyond: low roofs in silhouette, lit windows
    rnd = random.Random(7)
    x = 0
    while x < W:
        w = rnd.randint(120, 220)
        h = rnd.randint(180, 320)
        s.add(rect(x, 640 - h, w, h + 60, "#3B3050"))
        s.add(poly([(x - 10, 640 - h), (x + w / 2, 600 - h), (x + w + 10, 640 - h)], "#332845"))
        for r in range(2):
            if rnd.random() < 0.7:
                s.add(rect(x + 24 + r * (w - 90), 680 - h + 30, 40, 30, "#FFC978", opacity=0.85))
        x += w + rnd.randint(6, 30)
    # the stall's roof and noren
    s.add(rect(0, 180, 1100, 60, "#4A3226"), poly([(0, 150), (1120, 150), (1100, 190), (0, 190)], "#5B3D2C"))
    for i in range(5):
        x = 60 + i * 200
        s.add(rect(x, 240, 190, 150, "#7A2E2A"), rect(x, 240, 190, 18, "#5A201D"))
    s.add(text(250, 345, "やき", 74, "#F6EBDD"), text(650, 345, "とり", 74, "#F6EBDD"))
    # red lanterns
    for x in (1180, 1330):
        s.add(line(x, 150, x, 250, "#2A1E18", 4))
        s.glow(x, 330, 200, "#FF8A5B", 0.45)
        s.add(ellipse(x, 330, 62, 86, s.radial([(0, "#FF7A52"), (1, "#C2362B")], cx=0.4, cy=0.4, r=0.7)))
        s.add(rect(x - 40, 240, 80, 14, "#2A1E18", rx=4), rect(x - 40, 408, 80, 14, "#2A1E18", rx=4))
        for dy in (-50, -20, 10, 40):
            s.add(path(f"M{x - 58} {330 + dy} Q{x} {340 + dy} {x + 58} {330 + dy}", stroke="#8E2620", width=2, opacity=0.6))
        s.add(text(x, 322, "焼", 42, "#1F1513", vertical=False), text(x, 370, "鳥", 42, "#1F1513"))
    # the counter and the grill
    s.add(rect(0, 660, W, 340, s.vgrad("#6A4630", "#3E281C")))
    s.add(rect(0, 660, W, 14, "#A87A52"))
    # the grill, seen a little from above: a bed of embers, skewers laid across it
    s.add(poly([(150, 712), (810, 712), (850, 850), (110, 850)], "#2A2422"))
    s.add(poly([(172, 724), (788, 724), (822, 838), (138, 838)], "#1B1717"))
    s.glow(480, 790, 380, "#FF7A2E", 0.55)
    rnd = random.Random(12)
    for i in range(60):
        ex, ey = rnd.uniform(180, 780), rnd.uniform(745, 830)
        s.add(ellipse(ex, ey, rnd.uniform(10, 20), rnd.uniform(5, 9), rnd.choice(["#FF6A2A", "#FFB04A", "#E8542A"]), 0.7))
    s.add(rect(110, 850, 740, 70, s.vgrad("#3A3330", "#221C1A"), rx=6), rect(110, 850, 740, 6, "#57504C"))
    for i in range(10):
        x = 210 + i * 62
        s.add(line(x - 6, 712, x + 8, 904, "#E8D2AA", 5))  # the skewer, its end over the front edge
        for j in range(4):
            cx, cy = x - 3 + j * 2.6, 738 + j * 30
            s.add(ellipse(cx, cy, 24, 15, "#7A3E1E" if (i + j) % 2 else "#9A5228"))
            s.add(ellipse(cx - 5, cy - 5, 12, 5, "#D98B4F", opacity=0.85))
        if i % 3 == 1:  # a scallion between the pieces
            s.add(ellipse(x + 1, 768 + 15, 16, 7, "#8FBF5A"))
    # the pot of sauce at the grill's end
    s.add(path("M880 760 Q876 860 930 866 Q984 860 980 760 Z", fill="#4A3A30"), ellipse(930, 760, 50, 14, "#2A1E18"))
    # smoke
    smoke = s.blur(30)
    for x, y, r in [(380, 640, 70), (470, 560, 100), (420, 470, 120), (560, 420, 130)]:
        s.add(ellipse(x, y, r, r * 0.8, "#F5E8E0", opacity=0.16, extra=f' filter="{smoke}"'))
    # a customer from behind at the counter, to the right
    s.add(group([path("M980 1000 L980 800 Q990 700 1070 690 Q1150 700 1160 800 L1160 1000 Z", fill="#2A2230"),
                 circle(1070, 640, 56, "#2A2230")], transform="translate(200 0)"))
    s.finish(warm=0.1, vignette=0.3, light=(0.3, 0.7))


def _person_back(s, x, y, scale=1.0, color="#2E3340"):
    """A figure seen from behind, standing with its feet at (x, y)."""
    k = scale
    s.add(path(f"M{x - 70 * k} {y} L{x - 62 * k} {y - 230 * k} Q{x - 60 * k} {y - 330 * k} {x} {y - 338 * k} "
               f"Q{x + 60 * k} {y - 330 * k} {x + 62 * k} {y - 230 * k} L{x + 70 * k} {y} Z", fill=color))
    s.add(circle(x, y - 390 * k, 48 * k, color))


def _price(s, x, y, label, w=110, h=62, tilt=0):
    s.add(group([rect(x - w / 2, y - h / 2, w, h, "#FFFDF6", rx=6), rect(x - w / 2, y - h / 2, w, 10, P["red"], rx=3),
                 text(x, y + h * 0.33, label, h * 0.5, P["ink"])], transform=f"rotate({tilt} {x} {y})"))


# ---------------------------------------------------------------------------------
# hello: the guesthouse entrance on a fresh morning


def hello(s):
    s.add(rect(0, 0, W, H, s.vgrad("#CFE3F1", "#FBEBD3")))
    s.glow(1350, 120, 500, "#FFF4D6", 0.7)
    # a tree behind the roof
    for cx, cy, r, c in [(1280, 250, 160, P["sage"]), (1400, 200, 140, P["leaf"]), (1180, 190, 110, P["leaf"])]:
        s.add(circle(cx, cy, r, c, 0.9))
    # the eaves and the facade
    s.add(poly([(-20, 170), (1140, 170), (1200, 250), (-20, 250)], "#4A4F5A"))
    s.add(rect(-20, 240, 1220, 16, "#2F333B"))
    s.add(rect(0, 256, 1180, 640, s.vgrad("#7A5238", "#6A452E")))
    for x in range(0, 1180, 22):
        s.add(line(x, 256, x, 896, "#5A3A26", 3, 0.6))
    # a window with a paper screen, lit from inside
    s.add(rect(760, 360, 300, 220, P["walnut"]), rect(772, 372, 276, 196, "#F7EBD0"))
    for x in range(772, 1048, 46):
        s.add(line(x, 372, x, 568, P["walnut"], 4))
    for y in range(372, 568, 49):
        s.add(line(772, y, 1048, y, P["walnut"], 4))
    # the entrance: an open sliding door, a warm hall, the noren
    s.add(rect(240, 330, 380, 566, P["umber"]))
    s.add(rect(256, 346, 348, 550, s.vgrad("#F6DDB0", "#E9C48E")))
    s.add(rect(256, 700, 348, 196, "#D7B07C"), rect(256, 700, 348, 10, "#C29A66"))
    s.add(rect(300, 470, 260, 230, "#EEDFC4"), rect(300, 470, 260, 14, P["woodLight"]))  # the inner step
    for i in range(2):  # slippers on the step
        x = 380 + i * 70
        s.add(ellipse(x, 690, 24, 10, "#9DB39A"), ellipse(x, 686, 18, 6, "#B8CBB5"))
    s.add(rect(560, 330, 170, 566, s.vgrad("#8A6040", "#744F35")))  # the door slid aside
    for y in range(360, 880, 60):
        s.add(line(572, y, 718, y, P["walnut"], 4))
    s.glow(430, 600, 330, "#FFE3AE", 0.45)
    s.add(rect(230, 330, 400, 150, "#2D3F63"))
    for x in (330, 430, 530):
        s.add(line(x, 340, x, 480, "#22304D", 4))
    s.add(text(430, 432, "宿", 84, "#F5EFE4", weight=500))
    # the wooden sign by the door
    s.add(rect(110, 380, 84, 300, "#D8B98E", rx=4), rect(104, 372, 96, 16, P["walnut"], rx=3))
    s.add(text(152, 450, "ようこそ", 46, P["umber"], weight=500, vertical=True))
    # the lantern and a plant
    s.add(rect(660, 760, 14, 136, P["umber"]), rect(630, 650, 74, 110, "#F8E8C6", rx=10))
    s.glow(667, 705, 150, "#FFE1A0", 0.6)
    s.plant(860, 900, 1.15, pot="#9A7A5C")
    # the ground: gravel, the threshold stone and stepping stones to the door
    s.add(rect(0, 896, W, 104, s.vgrad("#DCD3C3", "#C9BEA9")))
    s.add(rect(1180, 520, 420, 376, s.vgrad("#E9E1D0", "#DCD3C3")))  # a garden wall beyond
    s.add(rect(1180, 510, 420, 20, "#B9AE98"))
    rnd = random.Random(3)
    for _ in range(120):
        x, y = rnd.uniform(0, W), rnd.uniform(905, 995)
        s.add(circle(x, y, rnd.uniform(2, 4), "#B3A68E", 0.6))
    s.shadow(430, 908, 220, 14, 0.25, 6)
    s.add(rect(220, 880, 420, 36, "#8D8A84", rx=8), rect(220, 880, 420, 8, "#A9A6A0", rx=4))
    for x, y, rx in [(420, 950, 90), (470, 992, 80)]:
        s.add(ellipse(x, y, rx, 22, "#9C9890"), ellipse(x, y - 4, rx - 6, 16, "#B6B2AA"))
    s.finish(warm=0.2, vignette=0.16, light=(0.75, 0.1))


# ---------------------------------------------------------------------------------
# meet: a meeting corner in an office, cards and notes on the table


def meet(s):
    s.add(rect(0, 0, W, H, s.vgrad("#EEF0F2", "#E2E4E6")))
    # the window wall with the city
    s.add(rect(560, 80, 1040, 560, s.vgrad("#CFE3F1", "#EAF1F4")))
    for i, (x, w, h) in enumerate([(580, 120, 260), (720, 160, 360), (900, 110, 220), (1030, 140, 400), (1190, 120, 290),
                                    (1330, 170, 340), (1500, 120, 250)]):
        s.add(rect(x, 640 - h, w, h, "#B8CAD8" if i % 2 else "#C6D5E1"))
        for r in range(int(h / 36)):
            s.add(rect(x + 12, 640 - h + 16 + r * 36, w - 24, 8, "#E2EBF2", opacity=0.8))
    for x in (560, 820, 1080, 1340, 1600):
        s.add(rect(x - 8, 80, 16, 560, "#C3C8CE"))
    s.add(rect(560, 72, 1040, 16, "#C3C8CE"), rect(560, 632, 1040, 16, "#C3C8CE"))
    s.add(rect(0, 0, W, 72, "#F6F6F5"))
    for x in (300, 800, 1300):
        s.add(rect(x - 90, 28, 180, 14, "#FFFFFF", rx=7))
        s.glow(x, 44, 200, "#FFFFFF", 0.4)
    # the wall on the left: a whiteboard and a plant
    s.add(rect(0, 72, 560, 640, s.vgrad("#F2EEE6", "#E6E0D5")))
    s.add(rect(70, 170, 400, 260, "#FFFFFF", rx=6), rect(70, 430, 400, 14, "#C3C8CE", rx=4))
    s.add(path("M110 230 L220 230 M110 270 L300 270 M110 310 L260 310", stroke="#2F5FA7", width=6, opacity=0.8))
    s.add(path("M320 370 L360 320 L400 340 L440 280", stroke=P["red"], width=6, opacity=0.8))
    # floor
    s.add(rect(0, 640, W, 360, s.vgrad("#D8D2C6", "#C7BFB0")))
    s.shadow(470, 760, 70, 10, 0.22, 6)
    s.plant(470, 760, 1.6, pot="#E7E2D8")
    # chairs behind the table
    for x in (950, 1450):
        s.add(rect(x - 80, 560, 160, 200, "#2D3F63", rx=40), rect(x - 70, 740, 140, 30, "#23324F", rx=12))
    # the table and what is on it
    s.shadow(1200, 960, 470, 30, 0.25, 14)
    s.add(rect(1190, 880, 24, 90, "#6E7782"), rect(1110, 960, 180, 14, "#6E7782", rx=6))
    s.add(ellipse(1200, 840, 460, 78, s.vgrad("#E2C39C", "#C9A57E")))
    s.add(ellipse(1200, 836, 456, 72, s.vgrad("#EBD0AC", "#D6B48C")))
    s.add(poly([(840, 820), (990, 780), (1060, 808), (910, 850)], "#FFFFFF"))  # notebook
    s.add(path("M880 822 L990 792 M890 832 L1000 802", stroke="#9AA3AE", width=3))
    s.add(group([rect(1040, 760, 200, 12, "#3A3F47", rx=4),
                 poly([(1055, 760), (1230, 760), (1210, 650), (1075, 650)], "#4D535C"),
                 poly([(1068, 752), (1217, 752), (1200, 660), (1085, 660)], "#8FB8D8")]))  # laptop
    for dx, dy, tilt in [(0, 0, -8), (40, 16, 6)]:  # business cards
        x, y = 1215 + dx, 866 + dy
        s.add(group([rect(x - 48, y - 28, 96, 56, "#FFFFFF", rx=4), rect(x - 36, y - 14, 40, 6, P["ink"]),
                     rect(x - 36, y, 60, 4, "#9AA3AE"), rect(x - 36, y + 10, 50, 4, "#9AA3AE")],
                    transform=f"rotate({tilt} {x} {y})"))
    for x, y in [(1400, 820), (1480, 850)]:  # two cups
        s.add(path(f"M{x - 26} {y - 56} L{x + 26} {y - 56} L{x + 20} {y} L{x - 20} {y} Z", fill=P["porcelain"]))
        s.add(ellipse(x, y - 56, 26, 6, "#6B4A35"))
    s.add(rect(960, 836, 130, 10, "#2F5FA7", rx=4), rect(1330, 880, 110, 8, P["ink"], rx=4))
    s.finish(warm=0.14, vignette=0.16, light=(0.7, 0.3))


# ---------------------------------------------------------------------------------
# market: a greengrocer's stall, prices in yen


def _crate(s, x, y, w, h, fruit, color, shade, r=34, long=False):
    s.add(rect(x, y, w, h, s.vgrad(P["woodLight"], P["wood"])), rect(x, y, w, 8, "#E2BE92"))
    rnd = random.Random(int(x + y))
    if long:
        for i in range(int(w / 44)):
            cx = x + 28 + i * 44
            s.add(group([rect(cx - 16, y - 150, 32, 160, "#F6F2E6", rx=16), rect(cx - 16, y - 150, 32, 26, P["leaf"], rx=12)],
                        transform=f"rotate({rnd.uniform(-6, 6)} {cx} {y})"))
        return
    if fruit == "cabbage":  # a row of whole heads
        n = int((w - 10) / (r * 1.9))
        for i in range(n):
            cx = x + 8 + r + i * r * 1.9
            cy = y - r * 0.55
            s.add(circle(cx, cy, r, shade), circle(cx, cy - 4, r * 0.92, color))
            s.add(path(f"M{cx - r * 0.6} {cy - r * 0.1} Q{cx} {cy - r * 0.9} {cx + r * 0.6} {cy - r * 0.1}", stroke=shade, width=4, opacity=0.7))
            s.add(path(f"M{cx} {cy - r * 0.7} Q{cx + r * 0.25} {cy} {cx} {cy + r * 0.6}", stroke="#E8F1D8", width=5, opacity=0.8))
        return
    rows = 3
    for row in range(rows):
        n = int((w - 20) / (r * 2)) - (row % 2)
        for i in range(n):
            cx = x + 10 + r + (r if row % 2 else 0) + i * r * 2 + rnd.uniform(-3, 3)
            cy = y - row * r * 1.3 + rnd.uniform(-2, 2)
            if fruit == "eggplant":  # long, glossy, a green cap
                tilt = f' transform="rotate({rnd.uniform(-35, 35):.0f} {cx:.1f} {cy:.1f})"'
                s.add(group([ellipse(cx, cy, r * 0.62, r * 1.25, color), ellipse(cx - r * 0.2, cy - r * 0.2, r * 0.14, r * 0.5, "#FFFFFF", 0.25),
                             path(f"M{cx - r * 0.5} {cy - r * 1.0} Q{cx} {cy - r * 1.5} {cx + r * 0.5} {cy - r * 1.0} Q{cx} {cy - r * 0.7} {cx - r * 0.5} {cy - r * 1.0} Z",
                                  fill=P["pine"])], extra=tilt))
                continue
            s.add(circle(cx, cy, r, color), circle(cx - r * 0.35, cy - r * 0.35, r * 0.3, "#FFFFFF", 0.28))
            s.add(ellipse(cx, cy + r * 0.55, r * 0.85, r * 0.4, shade, 0.35))
            if fruit == "tomato":
                s.add(path(f"M{cx - 10} {cy - r + 4} L{cx} {cy - r + 12} L{cx + 10} {cy - r + 4}", stroke=P["pine"], width=5))


def market(s):
    s.add(rect(0, 0, W, H, s.vgrad("#F3E7D3", "#E6D6BB")))
    # the awning
    for i in range(0, 17):
        s.add(rect(i * 100, 0, 50, 190, "#3F8A5E"), rect(i * 100 + 50, 0, 50, 190, "#F4EFE4"))
    for i in range(0, 33):
        x = i * 50
        s.add(path(f"M{x} 190 Q{x + 25} 232 {x + 50} 190 Z", fill="#3F8A5E" if i % 2 == 0 else "#F4EFE4"))
    s.add(rect(0, 180, W, 12, "#141E32", opacity=0.1))
    s.add(rect(0, 230, W, 20, "#141E32", opacity=0.06))
    # the shop sign
    s.add(rect(560, 250, 480, 96, "#FFFDF6", rx=10), text(800, 318, "やさい", 60, "#3F6B4E"))
    # bulbs
    for x in (200, 560, 1040, 1400):
        s.add(line(x, 230, x, 300, "#3A3A3A", 2), circle(x, 310, 16, "#FFF3CF"))
        s.glow(x, 310, 150, "#FFE7B0", 0.45)
    # back shelves: baskets of greens
    s.add(rect(0, 380, W, 260, s.vgrad("#C9A57E", "#A67C52")))
    for i in range(8):
        x = 30 + i * 198
        s.add(ellipse(x + 85, 470, 90, 60, [P["leaf"], P["sage"], "#7FAE64", P["pine"]][i % 4]))
        s.add(rect(x, 480, 170, 90, "#8A5F3C", rx=8))
        for j in range(4):
            s.add(line(x + 10, 500 + j * 18, x + 160, 500 + j * 18, "#6E4A2E", 3))
    # the tiered display
    s.add(rect(0, 640, W, 360, s.vgrad("#8A5F3C", "#6E4A2E")))
    rows = [
        (640, [("tomato", P["red"], "#8E2620"), ("orange", "#F29A38", "#B4641C"), ("long", None, None),
               ("apple", "#D8584A", "#8E2620"), ("cabbage", "#9CC07F", "#5E8A47")]),
    ]
    y = 700
    crates = [("tomato", P["red"], "#8E2620", 34), ("orange", "#F29A38", "#B4641C", 34), ("long", None, None, 0),
              ("cabbage", "#A7C98A", "#5E8A47", 56), ("apple", "#D8584A", "#8E2620", 36), ("eggplant", "#5B3F6E", "#2C1E36", 30)]
    x = -20
    for fruit, color, shade, r in crates:
        w = 270
        _crate(s, x, y, w, 90, fruit, color, shade, r=r, long=(fruit == "long"))
        x += w + 6
    y = 850
    crates = [("orange", "#F6B24A", "#B4641C", 30), ("apple", "#E26A55", "#8E2620", 34), ("tomato", P["red"], "#8E2620", 30),
              ("cabbage", "#9CC07F", "#5E8A47", 50), ("orange", "#F29A38", "#B4641C", 34), ("eggplant", "#5B3F6E", "#2C1E36", 30)]
    x = -40
    for fruit, color, shade, r in crates:
        w = 290
        _crate(s, x, y, w, 150, fruit, color, shade, r=r)
        x += w + 6
    # prices
    for x, yy, label, tilt in [(130, 700, "150円", -4), (420, 690, "98円", 3), (700, 700, "120円", -2), (980, 690, "200円", 3),
                               (1260, 700, "180円", -3), (1500, 690, "250円", 2)]:
        _price(s, x, yy + 40, label, tilt=tilt)
    for x, label, tilt in [(120, "100円", 3), (420, "198円", -3), (720, "150円", 2), (960, "300円", -2), (1250, "100円", 3)]:
        _price(s, x, 900, label, w=128, h=72, tilt=tilt)
    s.finish(warm=0.16, vignette=0.2, light=(0.5, 0.35))


# ---------------------------------------------------------------------------------
# konbini: the till of a convenience store


def konbini(s):
    s.add(rect(0, 0, W, H, s.vgrad("#F7F8F9", "#EDEFF1")))
    s.add(rect(0, 0, W, 90, "#FFFFFF"))
    for x in range(100, 1600, 400):
        s.add(rect(x, 30, 260, 18, "#FFFFFF", rx=9, extra=' stroke="#E3E6EA" stroke-width="2"'))
        s.glow(x + 130, 60, 260, "#FFFFFF", 0.5)
    # the colour band of the store
    s.add(rect(0, 90, W, 22, "#3F8A5E"), rect(0, 112, W, 10, P["amber"]), rect(0, 122, W, 8, P["red"]))
    # shelves behind the till
    rnd = random.Random(11)
    colors = ["#E0603F", "#F3B548", "#4E8F95", "#2F5FA7", "#9DB39A", "#E7A2A0", "#FFFFFF", "#6F9A6A", "#C9473A", "#F6EEDF"]
    for row, y in enumerate((200, 330, 460)):
        s.add(rect(0, y + 100, W, 16, "#D6DCE3"), rect(0, y + 116, W, 8, "#141E32", opacity=0.08))
        x = 10
        while x < W:
            w = rnd.randint(40, 90)
            h = rnd.randint(60, 98)
            c = rnd.choice(colors)
            s.add(rect(x, y + 100 - h, w - 8, h, c, rx=4), rect(x + 6, y + 100 - h + 12, w - 20, 10, "#FFFFFF", opacity=0.5))
            x += w
    # the hanging sign
    s.add(line(880, 90, 880, 150, "#9AA3AE", 3), line(1040, 90, 1040, 150, "#9AA3AE", 3))
    s.add(rect(840, 150, 240, 80, "#3F8A5E", rx=10), text(960, 207, "レジ", 50, "#FFFFFF"))
    # the counter
    s.add(rect(0, 640, W, 80, s.vgrad("#F2F3F4", "#DADDE1")))
    s.add(rect(0, 720, W, 280, s.vgrad("#E8EAED", "#C9CDD3")))
    s.add(rect(0, 640, W, 6, "#FFFFFF"))
    s.add(rect(0, 760, W, 12, "#3F8A5E", opacity=0.8))
    for x in range(0, W, 200):
        s.add(rect(x + 20, 800, 160, 150, "#F6F7F8", rx=8, extra=' stroke="#D6DCE3" stroke-width="2"'))
    s.add(rect(250, 820, 220, 110, "#E0603F", rx=8), rect(270, 840, 180, 20, "#FFFFFF", opacity=0.7, rx=6))
    s.add(rect(1050, 820, 220, 110, "#2F5FA7", rx=8), rect(1070, 840, 120, 20, "#FFFFFF", opacity=0.7, rx=6))
    # the till
    s.shadow(960, 700, 150, 16, 0.25, 8)
    s.add(rect(850, 600, 220, 90, "#3A3F47", rx=12), rect(862, 612, 196, 60, "#4D535C", rx=8))
    s.add(rect(880, 440, 160, 150, "#2B3038", rx=10), rect(892, 452, 136, 110, "#8FD1B5", rx=6))
    s.add(rect(944, 590, 32, 20, "#2B3038"))
    for i in range(3):
        s.add(rect(904, 470 + i * 28, 112 - i * 24, 12, "#FFFFFF", opacity=0.7, rx=4))
    # the card reader and the tray
    s.add(rect(1120, 620, 90, 56, "#2B3038", rx=10), rect(1132, 630, 66, 22, "#9AA3AE", rx=4))
    s.add(ellipse(760, 668, 80, 14, "#5B8CC7"), ellipse(760, 664, 70, 9, "#7FA9DA"))
    # the hot snack case on the right
    s.add(rect(1260, 470, 300, 176, "#EFD9B0", rx=10), rect(1272, 482, 276, 150, "#FFF0CC", rx=6))
    for i in range(4):
        s.add(ellipse(1320 + i * 62, 600, 26, 20, "#D98B4F"), ellipse(1320 + i * 62, 540, 24, 18, "#C97A3A"))
    s.glow(1410, 560, 220, "#FFD98A", 0.4)
    # goods put down to pay for
    s.add(rect(620, 560, 110, 80, "#F3B548", rx=8), rect(640, 580, 70, 14, "#FFFFFF", opacity=0.6))
    s.add(rect(560, 520, 44, 120, "#4E8F95", rx=12), rect(568, 500, 28, 24, "#2F5FA7", rx=6))
    s.finish(warm=0.1, vignette=0.14, light=(0.6, 0.4))


# ---------------------------------------------------------------------------------
# taxi: the back seat with its lace covers, the street through the window


def taxi(s):
    # the street through the side window
    s.add(rect(0, 0, W, H, s.vgrad("#BBD3E6", "#F0E3CE")))
    for i, (x, w, h, c) in enumerate([(-20, 220, 420, "#C9B59A"), (210, 180, 520, "#B3C1CF"), (400, 260, 380, "#D8C3A4"),
                                       (670, 200, 560, "#A9B8C6"), (880, 240, 440, "#CDB89C"), (1130, 200, 500, "#B7C5D2"),
                                       (1340, 280, 400, "#D3BFA3")]):
        s.add(rect(x, 560 - h, w, h, c))
        for r in range(int(h / 60)):
            for cc in range(int(w / 60)):
                s.add(rect(x + 16 + cc * 60, 560 - h + 20 + r * 60, 34, 30, "#EEF3F6", opacity=0.7))
    s.add(rect(0, 560, W, 80, "#9A9A98"))
    for x in range(0, W, 140):
        s.add(rect(x, 596, 70, 8, "#F2F2EE"))
    # signs and trees along the street
    s.add(rect(520, 300, 60, 180, "#C9473A", rx=4), text(550, 350, "本", 40, "#FFFFFF"), text(550, 395, "屋", 40, "#FFFFFF"))
    for x in (300, 1000, 1450):
        s.add(rect(x - 8, 400, 16, 170, "#6E4A2E"), circle(x, 380, 80, P["leaf"], 0.95))
    # the car's interior framing the window
    frame = "#3A3C42"
    s.add(path("M0 0 L1600 0 L1600 110 Q1200 70 700 90 Q300 110 120 200 L60 520 L0 520 Z", fill=frame))
    s.add(path("M1600 110 Q1560 300 1580 520 L1600 520 Z", fill=frame))
    s.add(rect(0, 500, W, 500, s.vgrad("#4A4D55", "#34363C")))
    s.add(rect(0, 500, W, 12, "#5C6068"))
    # the back seat: backrest with white lace covers, then the cushion
    seat = s.vgrad("#6A6E78", "#50535B")
    s.add(path("M80 1000 L120 560 Q140 520 200 518 L1420 518 Q1480 520 1500 560 L1540 1000 Z", fill=seat))
    for x0 in (170, 960):
        s.add(rect(x0, 540, 470, 250, "#FBFAF6", rx=26))
        for i in range(11):
            s.add(circle(x0 + 22 + i * 43, 790, 20, "#FBFAF6"))
        for i in range(5):
            for j in range(3):
                s.add(circle(x0 + 70 + i * 84, 600 + j * 66, 16, "none"), circle(x0 + 70 + i * 84, 600 + j * 66, 12, "#E6E2D8"))
    s.add(path("M40 1000 Q60 760 190 730 L1430 730 Q1560 760 1580 1000 Z", fill=s.vgrad("#5E626B", "#44464D")))
    s.add(path("M190 730 L1430 730", stroke="#777B85", width=6))
    # seat belt buckles and the seam
    s.add(line(800, 740, 800, 1000, "#3E4148", 5))
    for x in (560, 1040):
        s.add(rect(x - 16, 700, 32, 60, "#2B2D31", rx=6), rect(x - 10, 708, 20, 14, "#B8BCC4", rx=3))
    s.shadow(720, 820, 140, 16, 0.25, 8)
    s.add(rect(620, 720, 180, 100, "#E9DCC4", rx=8), rect(620, 720, 180, 20, "#D2A678", rx=6))  # a paper bag
    s.add(path("M660 720 Q710 660 760 720", stroke="#B9875A", width=6))
    s.finish(warm=0.14, vignette=0.24, light=(0.5, 0.2))


# ---------------------------------------------------------------------------------
# ramen: a bowl on the counter, the kitchen behind


def ramen(s):
    s.add(rect(0, 0, W, H, s.vgrad("#E9D6B8", "#D9BF98")))
    # the noren over the kitchen
    for i in range(6):
        x = 20 + i * 265
        s.add(rect(x, 0, 255, 170, "#2D3F63"))
    s.add(text(800, 120, "ラーメン", 92, "#F5EFE4", weight=700, spacing=40))
    # menu tags on the wall
    tags = [("しょうゆ", "800円"), ("みそ", "900円"), ("しお", "800円"), ("ぎょうざ", "400円"), ("ごはん", "150円")]
    for i, (name, price) in enumerate(tags):
        x = 120 + i * 120
        s.add(rect(x - 46, 220, 92, 330, "#F8EFD9", rx=4), rect(x - 46, 220, 92, 10, P["woodDark"], rx=3))
        s.add(text(x, 285, name, 40, P["umber"], weight=500, vertical=True))
        s.add(text(x, 535, price, 24, P["red"], weight=700))
    # the kitchen: pots and steam
    s.add(rect(760, 260, 840, 320, s.vgrad("#C9B08A", "#B39772")))
    s.add(rect(760, 440, 840, 140, s.vgrad("#C2C8CF", "#A3AAB3")))
    steam = s.blur(26)
    for x, w in [(880, 180), (1120, 220), (1380, 180)]:
        s.add(rect(x - w / 2, 330, w, 140, s.linear([(0, "#8D96A1"), (0.5, "#D5DAE0"), (1, "#8D96A1")], 0, 0, 1, 0), rx=14))
        s.add(ellipse(x, 330, w / 2, 16, "#6E7782"))
        for j in range(3):
            s.add(ellipse(x - 20 + j * 20, 250 - j * 50, 60, 50, "#FFFFFF", opacity=0.35, extra=f' filter="{steam}"'))
    s.add(rect(760, 580, 840, 40, P["walnut"]))
    s.add(rect(0, 580, 760, 40, P["walnut"]))
    # a lamp over the counter
    s.glow(980, 700, 420, "#FFE2A8", 0.4)
    # the counter
    s.add(rect(0, 620, W, 80, s.vgrad("#8A5F3C", "#6E4A2E")))
    s.add(rect(0, 700, W, 300, s.vgrad("#D2A678", "#B9875A")))
    s.add(rect(0, 700, W, 8, "#E7C39A"))
    for i in range(7):
        s.add(line(0, 730 + i * 38, W, 734 + i * 38, "#A97A49", 2, 0.3))
    # the bowl
    cx, cy = 976, 820
    s.shadow(cx, cy + 108, 240, 22, 0.3, 12)
    s.add(path(f"M{cx - 250} {cy - 20} Q{cx - 230} {cy + 120} {cx} {cy + 122} Q{cx + 230} {cy + 120} {cx + 250} {cy - 20} Z",
               fill=s.vgrad("#2A2A30", "#141418")))
    s.add(path(f"M{cx - 246} {cy + 10} Q{cx} {cy + 40} {cx + 246} {cy + 10}", stroke=P["red"], width=8, opacity=0.9))
    s.add(ellipse(cx, cy - 20, 250, 64, "#1F1F24"))
    s.add(ellipse(cx, cy - 18, 232, 54, s.radial([(0, "#E3A25A"), (1, "#B86E2E")])))
    for i in range(9):  # noodles
        s.add(path(f"M{cx - 170 + i * 10} {cy + 10} Q{cx - 120 + i * 16} {cy - 40} {cx - 40 + i * 14} {cy + 8} T{cx + 60 + i * 10} {cy + 12}",
                   stroke="#F6D98A", width=7, opacity=0.95))
    s.add(ellipse(cx + 100, cy - 36, 66, 30, "#C98A5E"), ellipse(cx + 100, cy - 38, 52, 22, "#E3B08A"))  # chashu
    s.add(ellipse(cx - 90, cy - 40, 44, 24, "#FFFFFF"), ellipse(cx - 90, cy - 40, 22, 14, "#F3A83A"))  # egg
    s.add(ellipse(cx - 10, cy - 52, 34, 18, "#FFFFFF"), path(f"M{cx - 30} {cy - 52} Q{cx - 10} {cy - 66} {cx + 10} {cy - 50}", stroke="#E7A2A0", width=5))
    s.add(poly([(cx + 150, cy - 80), (cx + 220, cy - 70), (cx + 200, cy + 20), (cx + 140, cy + 6)], "#1F2D22"))  # nori
    for i in range(12):
        s.add(circle(cx - 160 + i * 28, cy - 2 + (i % 3) * 6, 7, "#7FB06A"))
    steam2 = s.blur(18)
    for j, (dx, dy) in enumerate([(-60, -150), (20, -220), (80, -140)]):
        s.add(ellipse(cx + dx, cy + dy, 44, 70, "#FFFFFF", opacity=0.32, extra=f' filter="{steam2}"'))
    # chopsticks and a spoon
    s.add(line(cx + 300, 900, cx + 560, 780, "#6E4A2E", 10), line(cx + 320, 914, cx + 580, 798, "#6E4A2E", 10))
    s.shadow(cx - 420, 900, 90, 12, 0.25, 6)
    s.add(ellipse(cx - 420, 880, 90, 26, "#F2EEE6"), ellipse(cx - 420, 876, 70, 16, "#2D3F63"))
    for i in range(5):
        s.add(ellipse(cx - 460 + i * 20, 872 + (i % 2) * 4, 14, 8, "#E9DCC4"))
    s.finish(warm=0.18, vignette=0.22, light=(0.6, 0.5))


# ---------------------------------------------------------------------------------
# shopping: a clothing shop, the rail and the fitting room


def shopping(s):
    s.add(rect(0, 0, W, H, s.vgrad("#F5EFE6", "#EDE4D6")))
    for x in (300, 800, 1300):
        s.add(circle(x, 30, 22, "#FFFBEF"))
        s.glow(x, 40, 260, "#FFF6DC", 0.45)
    # the fitting room on the left
    s.add(rect(80, 120, 440, 680, P["woodLight"]), rect(96, 150, 408, 650, "#EFE7DA"))
    s.add(rect(96, 150, 408, 12, "#9AA3AE"))
    for i in range(9):
        x = 96 + i * 46
        s.add(path(f"M{x} 162 Q{x + 23} 480 {x} 800 L{x + 46} 800 Q{x + 23} 480 {x + 46} 162 Z",
                   fill="#D9C6A5" if i % 2 else "#E6D6BB"))
    s.add(rect(350, 130, 140, 40, P["ink"], rx=6), text(420, 162, "試着室", 26, "#FFFFFF", weight=500))
    # a mirror
    s.add(rect(580, 160, 150, 560, P["woodDark"], rx=75), rect(592, 172, 126, 536, s.vgrad("#E3EEF4", "#C9D9E3"), rx=63))
    s.add(path("M620 260 L690 200 M620 330 L700 250", stroke="#FFFFFF", width=8, opacity=0.6))
    # the rail of clothes
    s.add(line(800, 250, 1540, 250, "#8A8F97", 10), line(810, 250, 810, 800, "#8A8F97", 10), line(1530, 250, 1530, 800, "#8A8F97", 10))
    colors = ["#E7A2A0", "#F6EEDF", "#4E8F95", "#2D3F63", "#D9C6A5", "#C9473A", "#9DB39A", "#F3B548", "#FFFFFF", "#5B4A78", "#B9875A",
              "#8FB8D8"]
    for i, c in enumerate(colors):
        x = 860 + i * 56
        s.add(path(f"M{x} 250 q-2 -16 12 -16", stroke="#6E7782", width=4))
        s.add(path(f"M{x - 48} 290 L{x} 262 L{x + 48} 290 L{x + 52} 560 L{x - 52} 560 Z", fill=c))
        s.add(path(f"M{x - 48} 290 L{x} 262 L{x + 48} 290", stroke="#141E32", width=2, opacity=0.12))
        s.add(rect(x + 28, 262, 24, 300, "#141E32", opacity=0.06))
    # floor
    s.add(rect(0, 800, W, 200, s.vgrad("#D8BF9C", "#C5A77F")))
    for x in range(0, W, 160):
        s.add(line(x, 800, x - 60, 1000, "#B99A72", 2, 0.5))
    # the table of folded clothes in front, and a shopping bag
    s.shadow(1030, 960, 330, 20, 0.25, 10)
    s.add(rect(700, 800, 660, 40, s.vgrad("#F6EEDF", "#E9DCC4"), rx=6), rect(730, 840, 20, 130, P["woodDark"]), rect(1310, 840, 20, 130, P["woodDark"]))
    for i, (c, n) in enumerate([("#2D3F63", 4), ("#F6EEDF", 3), ("#E7A2A0", 4), ("#9DB39A", 3), ("#8FB8D8", 2)]):
        x = 760 + i * 118
        for j in range(n):
            y = 790 - j * 26
            s.add(rect(x, y - 26, 104, 26, c, rx=6), rect(x, y - 8, 104, 4, "#141E32", opacity=0.08))
    s.add(rect(1000, 860, 100, 60, "#FFFDF6", rx=4), text(1050, 902, "2,900円", 22, P["ink"]))
    s.shadow(1430, 988, 80, 10, 0.25, 6)
    s.add(rect(1370, 850, 130, 140, "#3F8A5E", rx=4), path("M1400 850 Q1435 790 1470 850", stroke="#2D5E40", width=7))
    s.finish(warm=0.16, vignette=0.16, light=(0.55, 0.3))


# ---------------------------------------------------------------------------------
# izakaya: a table with drinks and small dishes


def izakaya(s):
    s.add(rect(0, 0, W, H, s.vgrad("#6A452E", "#4A3022")))
    for x in range(0, W, 120):
        s.add(line(x, 0, x, 640, "#3E281C", 4, 0.5))
    # the menu strips on the wall
    items = [("枝豆", "380円"), ("焼き鳥", "450円"), ("刺身", "980円"), ("冷奴", "320円"), ("からあげ", "520円"), ("おでん", "480円"),
             ("生ビール", "550円"), ("日本酒", "600円")]
    for i, (name, price) in enumerate(items):
        x = 100 + i * 110
        s.add(rect(x - 44, 80, 88, 400, "#F4E9D2", rx=3), rect(x - 44, 80, 88, 8, P["red"]))
        s.add(text(x, 148, name, 42, P["umber"], weight=500, vertical=True))
        s.add(text(x, 462, price, 22, P["red"]))
    # a lantern and its light
    for x in (1130, 1420):
        s.add(line(x, 0, x, 120, "#2A1E18", 4))
        s.glow(x, 220, 260, "#FFB070", 0.5)
        s.add(ellipse(x, 220, 80, 104, s.radial([(0, "#FF8A5B"), (1, "#C2362B")], cx=0.4, cy=0.4, r=0.7)))
        s.add(rect(x - 52, 112, 104, 16, "#2A1E18", rx=4), rect(x - 52, 314, 104, 16, "#2A1E18", rx=4))
        s.add(text(x, 244, "酒", 72, "#1F1513"))
    # the bench and the table
    s.add(rect(0, 560, W, 120, s.vgrad("#3E281C", "#2C1C13")))
    s.add(rect(0, 640, W, 360, s.vgrad("#B98455", "#95643C")))
    s.add(rect(0, 640, W, 10, "#D7A777"))
    for i in range(8):
        s.add(line(0, 670 + i * 44, W, 676 + i * 44, "#85562F", 2, 0.35))
    s.glow(1184, 760, 500, "#FFD08A", 0.35)
    # two mugs of beer
    for x, y in [(1110, 800), (1280, 790)]:
        s.shadow(x, y + 6, 80, 12, 0.3, 8)
        s.add(path(f"M{x + 62} {y - 160} q60 0 60 60 q0 60 -60 60", stroke="#E9EEF2", width=16, opacity=0.85))
        s.add(rect(x - 66, y - 200, 132, 200, s.linear([(0, "#E9A53A"), (0.5, "#F6C65A"), (1, "#D48E2A")], 0, 0, 1, 0), rx=12))
        s.add(rect(x - 66, y - 236, 132, 52, "#FFFDF6", rx=20), circle(x - 40, y - 236, 22, "#FFFDF6"), circle(x + 30, y - 240, 26, "#FFFDF6"))
        s.add(rect(x - 50, y - 170, 14, 150, "#FFFFFF", opacity=0.35, rx=7))
    # sake and a cup
    s.shadow(1480, 806, 44, 8, 0.3, 6)
    s.add(path("M1450 800 Q1440 700 1466 660 L1466 620 L1494 620 L1494 660 Q1520 700 1510 800 Z", fill="#F2EEE6"))
    s.add(path("M1456 720 Q1480 730 1504 720", stroke="#2D3F63", width=5))
    # edamame and small plates
    s.shadow(900, 860, 120, 14, 0.3, 8)
    s.add(ellipse(900, 840, 124, 38, "#2D3F63"), ellipse(900, 834, 108, 28, "#3E5278"))
    for i in range(11):
        a = i * 0.6
        s.add(ellipse(900 + math.cos(a) * (20 + i * 6), 826 + math.sin(a) * 10, 24, 10, "#8FC46A",
                      extra=f' transform="rotate({i * 31} {900 + math.cos(a) * (20 + i * 6)} {826 + math.sin(a) * 10})"'))
    s.shadow(1230, 910, 140, 14, 0.3, 8)
    s.add(rect(1090, 870, 280, 40, "#F2EEE6", rx=10))
    for i in range(4):
        s.add(ellipse(1140 + i * 62, 872, 26, 16, "#C98A3A"), line(1100 + i * 62, 880, 1190 + i * 62, 858, "#E8D2AA", 3))
    s.add(line(700, 940, 960, 900, "#2A1E18", 8), line(706, 956, 966, 916, "#2A1E18", 8))
    s.finish(warm=0.12, vignette=0.3, light=(0.72, 0.6))


# ---------------------------------------------------------------------------------
# drugstore: the pharmacy counter under its sign


def drugstore(s):
    s.add(rect(0, 0, W, H, s.vgrad("#F6F8F9", "#EAEEF0")))
    s.add(rect(0, 0, W, 70, "#FFFFFF"))
    for x in range(200, 1600, 400):
        s.add(rect(x - 120, 26, 240, 14, "#FFFFFF", rx=7, extra=' stroke="#E3E6EA" stroke-width="2"'))
    # shelves on the left
    rnd = random.Random(5)
    colors = ["#FFFFFF", "#8FB8D8", "#E7A2A0", "#9DB39A", "#F3B548", "#4E8F95", "#F6EEDF", "#5B8CC7", "#E0603F"]
    s.add(rect(0, 140, 640, 860, "#E1E5EA"))
    for y in (250, 390, 530, 670, 810):
        s.add(rect(0, y, 640, 14, "#C3C8CE"))
        x = 10
        while x < 630:
            w = rnd.randint(36, 70)
            h = rnd.randint(60, 104)
            s.add(rect(x, y - h, w - 6, h, rnd.choice(colors), rx=5), rect(x + 5, y - h + 14, w - 16, 8, "#FFFFFF", opacity=0.6))
            x += w
    # the sign: a green cross and "薬"
    s.add(rect(880, 120, 420, 130, "#FFFFFF", rx=14, extra=' stroke="#D6DCE3" stroke-width="3"'))
    s.add(rect(910, 150, 70, 70, "#3F8A5E", rx=6))
    s.add(rect(937, 158, 16, 54, "#FFFFFF"), rect(918, 177, 54, 16, "#FFFFFF"))
    s.add(text(1130, 222, "薬", 96, "#3F8A5E"))
    # the pharmacy behind the counter: drawers and shelves of boxes
    s.add(rect(700, 290, 900, 360, "#EEF1F3"))
    for r in range(3):
        for c in range(7):
            x, y = 730 + c * 124, 310 + r * 100
            s.add(rect(x, y, 112, 86, "#FFFFFF", rx=6, extra=' stroke="#D6DCE3" stroke-width="2"'), rect(x + 40, y + 58, 32, 8, "#9AA3AE", rx=4))
    # the counter
    s.add(rect(680, 640, 920, 40, s.vgrad("#F3F4F5", "#DADDE1")))
    s.add(rect(700, 680, 900, 320, s.vgrad("#7FB59A", "#5E9A7D")))
    s.add(rect(700, 680, 900, 10, "#4E8A6C"))
    s.add(rect(680, 636, 920, 6, "#FFFFFF"))
    s.add(rect(840, 740, 420, 74, "#FFFFFF", rx=8), text(1050, 792, "処方せん受付", 40, "#3F6B4E", spacing=4))
    # on the counter: a paper bag of medicine, a tray, a small screen
    s.shadow(1090, 664, 90, 10, 0.25, 6)
    s.add(rect(1030, 560, 120, 100, "#FFFFFF", rx=4), rect(1030, 560, 120, 16, "#E6EAF0"))
    s.add(rect(1052, 600, 76, 14, "#3F8A5E", rx=3), rect(1052, 626, 56, 8, "#9AA3AE", rx=3))
    s.add(ellipse(1270, 650, 70, 12, "#D6DCE3"), ellipse(1270, 646, 60, 8, "#E9EDF2"))
    s.add(rect(1360, 540, 130, 96, "#3A3F47", rx=8), rect(1370, 550, 110, 70, "#8FD1B5", rx=4), rect(1410, 636, 30, 10, "#3A3F47"))
    s.add(rect(860, 600, 50, 40, "#F3B548", rx=6), rect(920, 590, 40, 50, "#8FB8D8", rx=6))
    s.glow(1090, 600, 320, "#FFFFFF", 0.35)
    s.finish(warm=0.1, vignette=0.14, light=(0.65, 0.4))


# ---------------------------------------------------------------------------------
# hotel: the front desk with its bell


def hotel(s):
    s.add(rect(0, 0, W, H, s.vgrad("#EFE6D8", "#E2D5C1")))
    # wood panelling behind the desk
    s.add(rect(560, 0, 1000, 560, s.vgrad("#9A6A44", "#7E5536")))
    for x in range(560, 1560, 80):
        s.add(line(x, 0, x, 560, "#6E4A2E", 3, 0.5))
    s.add(rect(780, 170, 460, 110, "#F6EEDF", rx=8))
    s.add(text(1010, 248, "フロント", 64, P["umber"], weight=500, spacing=12))
    for x in (680, 1340):  # wall lamps
        s.add(rect(x - 30, 250, 60, 90, "#FFF3D6", rx=10))
        s.glow(x, 290, 200, "#FFE2A8", 0.6)
    # a clock and a key cabinet
    s.add(circle(1460, 150, 56, "#F6EEDF"), line(1460, 150, 1460, 112, P["ink"], 5), line(1460, 150, 1486, 160, P["ink"], 5))
    # the lobby's left side: columns, a sofa, a plant
    s.add(rect(120, 0, 90, 780, s.linear([(0, "#E9DFCE"), (0.5, "#F7F1E6"), (1, "#D8CBB5")], 0, 0, 1, 0)))
    s.add(rect(260, 520, 260, 130, "#B9875A", rx=30), rect(250, 600, 280, 100, "#A87A52", rx=24))
    s.plant(470, 760, 1.5, pot="#E7E2D8")
    # the floor
    s.add(rect(0, 760, W, 240, s.vgrad("#D7C8AE", "#C2B193")))
    for i in range(5):
        s.add(line(0, 790 + i * 44, W, 790 + i * 44, "#B8A686", 2, 0.4))
    # the desk
    s.shadow(1010, 790, 480, 20, 0.3, 12)
    s.add(rect(560, 600, 900, 190, s.vgrad("#F4EEE4", "#E2D9CA"), rx=6))
    for x in range(600, 1460, 170):
        s.add(rect(x, 630, 130, 130, "#141E32", opacity=0.04, rx=4))
    s.add(rect(540, 570, 940, 36, s.vgrad(P["walnut"], "#4A3022"), rx=6))
    s.add(rect(540, 570, 940, 6, "#8A5F3C", rx=3))
    # on the desk: the bell, a key card, a small lamp, a vase
    bx, by = 1008, 574
    s.shadow(bx, by + 4, 60, 8, 0.3, 5)
    s.add(ellipse(bx, by, 60, 12, "#B08A3C"), path(f"M{bx - 50} {by - 4} Q{bx - 50} {by - 70} {bx} {by - 72} Q{bx + 50} {by - 70} {bx + 50} {by - 4} Z",
                                                  fill=s.linear([(0, "#C89B44"), (0.4, "#F3D27A"), (1, "#A67A2E")], 0, 0, 1, 0)))
    s.add(rect(bx - 6, by - 90, 12, 20, "#A67A2E", rx=4), ellipse(bx - 18, by - 50, 10, 18, "#FFF1C4", opacity=0.7))
    s.add(group([rect(1110, 548, 100, 62, "#2D3F63", rx=6), rect(1124, 560, 40, 8, P["amber"], rx=3)], transform="rotate(-8 1160 579)"))
    s.add(rect(700, 470, 16, 100, P["walnut"]), path("M660 470 L756 470 L736 400 L680 400 Z", fill="#F6EEDF"))
    s.glow(708, 440, 180, "#FFE2A8", 0.5)
    s.add(path("M1330 570 Q1310 520 1340 490 L1360 490 Q1390 520 1370 570 Z", fill="#8FB8D8"))
    for dx in (-16, 0, 16):
        s.add(line(1350, 490, 1350 + dx * 3, 420, P["pine"], 3), circle(1350 + dx * 3, 416, 14, "#FFFDF6"))
    s.finish(warm=0.18, vignette=0.18, light=(0.63, 0.45))
