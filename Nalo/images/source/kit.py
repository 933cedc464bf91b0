"""Drawing kit shared by every place picture: one palette, one light, one hand.

Scenes are drawn in a 1600 x 1000 design space (the wide picture's 1.6 aspect); the
cover picture is a 4:3 window onto the same drawing. Every helper returns SVG text.
"""

import itertools
import math

W, H = 1600, 1000

# The palette: warm paper and wood, muted greens and reds, the theme's ink and blue.
P = {
    "ink": "#1D1D1F",
    "graphite": "#4D4D52",
    "accent": "#1C4ED8",
    "porcelain": "#FCFDFE",
    "cream": "#F6EEDF",
    "paper": "#FBF6EC",
    "sand": "#E9DCC4",
    "oat": "#D9C6A5",
    "wood": "#B9875A",
    "woodLight": "#D2A678",
    "woodDark": "#8A5F3C",
    "walnut": "#5E3F2A",
    "umber": "#3B2A20",
    "sage": "#9DB39A",
    "leaf": "#6F9A6A",
    "pine": "#3F6B4E",
    "sky": "#CFE3F1",
    "skyDeep": "#8FB8D8",
    "dusk": "#F2A977",
    "plum": "#5B4A78",
    "night": "#2C2E4A",
    "red": "#C9473A",
    "vermilion": "#E0603F",
    "amber": "#F3B548",
    "lamp": "#FFE2A8",
    "steel": "#A9B2BD",
    "steelLight": "#D6DCE3",
    "steelDark": "#6E7782",
    "navy": "#2D3F63",
    "teal": "#4E8F95",
    "rose": "#E7A2A0",
    "white": "#FFFFFF",
}

_ids = itertools.count(1)


def _id(prefix):
    return f"{prefix}{next(_ids)}"


def reset_ids():
    global _ids
    _ids = itertools.count(1)


class Scene:
    """Collects defs (gradients, filters) and body elements of one drawing."""

    def __init__(self):
        self.defs = []
        self.body = []

    def add(self, *elements):
        self.body.extend(elements)

    # -- paints ----------------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = _id("g")
        s = "".join(_stop(o, c) for o, c in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" gradientUnits="{units}">{s}</linearGradient>'
        )
        return f"url(#{gid})"

    def vgrad(self, top, bottom, mid=None):
        stops = [(0, top), (1, bottom)] if mid is None else [(0, top), (0.5, mid), (1, bottom)]
        return self.linear(stops)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units="objectBoundingBox"):
        gid = _id("r")
        s = "".join(_stop(o, c) for o, c in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" gradientUnits="{units}">{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = _id("f")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="{sd}"/></filter>'
        )
        return f"url(#{fid})"

    # -- shared pieces ---------------------------------------------------------
    def glow(self, cx, cy, r, color=P["lamp"], strength=0.55):
        fill = self.radial([(0, (color, strength)), (0.45, (color, strength * 0.35)), (1, (color, 0))])
        self.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>')

    def shadow(self, cx, cy, rx, ry, opacity=0.22, sd=10):
        self.add(
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#141E32" opacity="{opacity}" filter="{self.blur(sd)}"/>'
        )

    def pendant(self, x, y, cord_top=0, shade="#2F3A44", r=46, glow=True):
        self.add(line(x, cord_top, x, y - 4, "#3A3A3A", 2.5))
        self.add(
            f'<path d="M{x - r} {y + r * 0.75} Q{x - r * 0.9} {y} {x} {y} Q{x + r * 0.9} {y} {x + r} {y + r * 0.75} Z" fill="{shade}"/>'
        )
        self.add(f'<ellipse cx="{x}" cy="{y + r * 0.75}" rx="{r}" ry="{r * 0.16}" fill="{P["lamp"]}"/>')
        if glow:
            self.glow(x, y + r * 1.4, r * 4.2, P["lamp"], 0.5)

    def plant(self, x, y, s=1.0, pot=P["porcelain"]):
        """A potted plant standing at (x, y) (the pot's base centre)."""
        leaves = []
        for i, (a, l, c) in enumerate(
            [(-60, 1.0, P["leaf"]), (-25, 1.25, P["pine"]), (5, 1.35, P["leaf"]), (35, 1.15, P["pine"]), (70, 0.95, P["sage"]),
             (-85, 0.7, P["sage"]), (95, 0.75, P["leaf"])]
        ):
            ang = math.radians(a - 90)
            lx, ly = x + math.cos(ang) * 120 * s * l, y - 70 * s + math.sin(ang) * 120 * s * l
            cx, cy = x + math.cos(ang + 0.5) * 60 * s * l, y - 70 * s + math.sin(ang + 0.5) * 60 * s * l
            leaves.append(
                f'<path d="M{x} {y - 70 * s} Q{cx} {cy} {lx} {ly} Q{(x + lx) / 2 + 18 * s} {(y - 70 * s + ly) / 2} {x} {y - 70 * s} Z" fill="{c}"/>'
            )
        self.add(*leaves)
        self.add(
            f'<path d="M{x - 42 * s} {y - 78 * s} L{x + 42 * s} {y - 78 * s} L{x + 32 * s} {y} L{x - 32 * s} {y} Z" fill="{pot}"/>',
            f'<rect x="{x - 46 * s}" y="{y - 84 * s}" width="{92 * s}" height="{12 * s}" rx="{4 * s}" fill="{pot}"/>',
            f'<path d="M{x + 8 * s} {y - 72 * s} L{x + 36 * s} {y - 72 * s} L{x + 28 * s} {y} L{x + 6 * s} {y} Z" fill="#141E32" opacity="0.08"/>',
        )

    def finish(self, warm=0.22, vignette=0.2, light=(0.5, 0.25)):
        """The common light over every picture: a warm wash from above, darker corners."""
        lx, ly = light
        wash = self.radial([(0, ("#FFF3DA", warm)), (0.6, ("#FFF3DA", warm * 0.3)), (1, ("#FFF3DA", 0))], cx=lx, cy=ly, r=0.75)
        self.add(f'<rect width="{W}" height="{H}" fill="{wash}"/>')
        vig = self.radial([(0, ("#1F1A16", 0)), (0.65, ("#1F1A16", 0)), (1, ("#1F1A16", vignette))], cx=0.5, cy=0.5, r=0.75)
        self.add(f'<rect width="{W}" height="{H}" fill="{vig}"/>')

    def svg(self, view_box, size, outer=""):
        """The whole document: the drawing (in the design space) under `view_box`."""
        vb = " ".join(f"{v:g}" for v in view_box)
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{vb}" width="{size[0]}" height="{size[1]}" preserveAspectRatio="none">\n'
            f'<defs>{"".join(self.defs)}</defs>\n' + "\n".join(self.body) + "\n" + outer + "</svg>\n"
        )


def _stop(offset, color):
    if isinstance(color, tuple):
        c, a = color
        return f'<stop offset="{offset}" stop-color="{c}" stop-opacity="{a:.3f}"/>'
    return f'<stop offset="{offset}" stop-color="{color}"/>'


# -- plain shapes ---------------------------------------------------------------

def rect(x, y, w, h, fill, rx=0, opacity=None, extra=""):
    op = f' opacity="{opacity}"' if opacity is not None else ""
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}"{r} fill="{fill}"{op}{extra}/>'


def ellipse(cx, cy, rx, ry, fill, opacity=None, extra=""):
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<ellipse cx="{cx:.2f}" cy="{cy:.2f}" rx="{rx:.2f}" ry="{ry:.2f}" fill="{fill}"{op}{extra}/>'


def circle(cx, cy, r, fill, opacity=None):
    return ellipse(cx, cy, r, r, fill, opacity)


def path(d, fill="none", stroke=None, width=None, opacity=None, extra=""):
    s = f' stroke="{stroke}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{s}{op}{extra}/>'


def line(x1, y1, x2, y2, stroke, width, opacity=None):
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" stroke-width="{width}" stroke-linecap="round"{op}/>'


def poly(points, fill, opacity=None):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<polygon points="{pts}" fill="{fill}"{op}/>'


def text(x, y, s, size, fill, weight=700, anchor="middle", vertical=False, opacity=None, spacing=0):
    """Signage. Japanese in Noto Sans CJK JP; vertical signs are set one character a line."""
    op = f' opacity="{opacity}"' if opacity is not None else ""
    font = "Noto Sans CJK JP"
    if vertical:
        parts = []
        for i, ch in enumerate(s):
            cx, cy = x, y + i * size * 1.08
            extra = ""
            if ch in "ー〜":  # the long mark runs down the column
                extra = f' transform="rotate(90 {cx:.1f} {cy - size * 0.36:.1f})"'
            elif ch in "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ":  # small kana sit at the column's upper right
                cx, cy = cx + size * 0.12, cy - size * 0.12
            parts.append(
                f'<text x="{cx:.1f}" y="{cy:.1f}" font-family="{font}" font-size="{size}" font-weight="{weight}" fill="{fill}" text-anchor="middle"{op}{extra}>{ch}</text>'
            )
        return "".join(parts)
    ls = f' letter-spacing="{spacing}"' if spacing else ""
    return f'<text x="{x:.1f}" y="{y:.1f}" font-family="{font}" font-size="{size}" font-weight="{weight}" fill="{fill}" text-anchor="{anchor}"{ls}{op}>{s}</text>'


def group(content, transform=None, opacity=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f"<g{t}{op}{extra}>" + "".join(content) + "</g>"
