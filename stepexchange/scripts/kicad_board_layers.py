#!/usr/bin/python3
"""Writes a KiCad board as a PCB design in the JSON host form with what its
3D model shows beside the copper: the board outline, a two-layer stack,
the silk screens with their drawing and texts (references and free texts).

    /usr/bin/python3 kicad_board_layers.py BOARD.kicad_pcb OUT.json

The copper comes from tools/hosttool/kicad_board_to_json.py. Silk lines and
arcs become open outlines of their width, silk polygons and rectangles
closed ones; texts keep their height, stroke width and angle (KiCad's own
fonts are drawn with the stroke font).
"""

import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "hosttool"))
import kicad_board_to_json as copper  # noqa: E402

import pcbnew  # noqa: E402

SILK = {pcbnew.F_SilkS: ("Silk Top", 0), pcbnew.B_SilkS: ("Silk Bottom", 1)}


def drawing_of(item, layer_name):
    shape = item.GetShape()
    width = copper.length(item.GetWidth())
    if shape == pcbnew.SHAPE_T_SEGMENT:
        outline = {"points": [copper.point(item.GetStart()), copper.point(item.GetEnd())], "closed": False}
    elif shape == pcbnew.SHAPE_T_CIRCLE:
        c, r = copper.point(item.GetCenter()), copper.length(item.GetRadius())
        outline = {"points": [[c[0] + r, c[1]], [c[0] - r, c[1]]], "sweeps": [18000000, 18000000]}
    elif shape == pcbnew.SHAPE_T_ARC:
        s, e, m = copper.point(item.GetStart()), copper.point(item.GetEnd()), copper.point(item.GetArcMid())
        cross = (e[0] - s[0]) * (m[1] - s[1]) - (e[1] - s[1]) * (m[0] - s[0])
        sweep = int(round(abs(item.GetArcAngle()) * 10000))
        outline = {"points": [s, e], "sweeps": [sweep if cross < 0 else -sweep], "closed": False}
    elif shape in (pcbnew.SHAPE_T_RECT, pcbnew.SHAPE_T_POLY):
        corners = item.GetRectCorners() if shape == pcbnew.SHAPE_T_RECT else None
        if corners is not None:
            outline = {"points": [copper.point(p) for p in corners]}
        else:
            outline = copper.outline_of(item.GetPolyShape().Outline(0))
    else:
        return None
    return {"layer": layer_name, "width": width, "filled": bool(item.IsFilled()), "outline": outline}


def text_of(text, layer_name):
    size = text.GetTextSize()
    return {"text": str(text.GetShownText()), "at": copper.point(text.GetTextPos()), "layer": layer_name,
            "height": copper.length(size.y), "width": copper.length(text.GetTextThickness()),
            "rotation": copper.angle(text.GetTextAngle()),
            "mirrored": bool(text.IsMirrored())}


def main(path, out):
    with tempfile.TemporaryDirectory() as folder:
        first = os.path.join(folder, "copper.json")
        copper.main(path, first)
        with open(first) as f:
            design = json.load(f)
    board = pcbnew.LoadBoard(path)
    design["otherLayers"] = [{"name": name, "type": "Silk Screen", "side": side} for name, side in SILK.values()]
    drawing, texts = [], []
    items = list(board.GetDrawings())
    for footprint in board.GetFootprints():
        items.extend(footprint.GraphicalItems())
        items.extend([footprint.Reference(), footprint.Value()])
    for item in items:
        layer = SILK.get(item.GetLayer())
        if layer is None:
            continue
        if isinstance(item, (pcbnew.PCB_TEXT, pcbnew.FP_TEXT)):
            if item.IsVisible():
                texts.append(text_of(item, layer[0]))
            continue
        entry = drawing_of(item, layer[0])
        if entry is not None:
            drawing.append(entry)
    design["drawing"] = drawing
    design["texts"] = texts
    box = board.GetBoardEdgesBoundingBox()
    left, top = copper.point(box.GetOrigin())
    right, bottom = copper.point(box.GetEnd())
    design["boards"] = [{"outline": {"points": [[left, bottom], [right, bottom], [right, top], [left, top]]}}]
    names = [layer["name"] for layer in design["layers"]]
    design["stack"] = [{"layer": names[0], "thickness": 3500}, {"name": "Core", "thickness": 153000},
                       {"layer": names[-1], "thickness": 3500}]
    with open(out, "w") as f:
        json.dump(design, f, indent=1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
