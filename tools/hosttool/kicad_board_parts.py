#!/usr/bin/python3
"""Writes a KiCad board as a PCB design in the JSON host form with its
parts: what kicad_board_to_json.py writes (copper layers, nets, pads, vias,
tracks, zones), and beside it the silk screen layers, the footprints with
their pads and silk drawing, the components placed with them, the board
outline and the board's texts. For trying hosttool orlisk's PCB export on
real boards.

    /usr/bin/python3 kicad_board_parts.py BOARD.kicad_pcb OUT.json
"""

import json
import os
import re
import sys

import pcbnew

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kicad_board_to_json as base  # noqa: E402

SILK = {pcbnew.F_SilkS: ("Silk Top", 0), pcbnew.B_SilkS: ("Silk Bottom", 1)}


def outline_of_drawing(d):
    """The open or closed outline of a line, arc, circle or polygon."""
    shape = d.GetShape()
    if shape == pcbnew.SHAPE_T_SEGMENT:
        return {"points": [base.point(d.GetStart()), base.point(d.GetEnd())], "closed": False}
    if shape == pcbnew.SHAPE_T_CIRCLE:
        c, r = base.point(d.GetCenter()), base.length(d.GetRadius())
        if r <= 0:
            return None
        return {"points": [[c[0] + r, c[1]], [c[0] - r, c[1]]], "sweeps": [18000000, 18000000]}
    if shape == pcbnew.SHAPE_T_ARC:
        s, e = base.point(d.GetStart()), base.point(d.GetEnd())
        if s == e:
            return None
        sweep = int(round(d.GetArcAngle() * 10000))
        return {"points": [s, e], "sweeps": [-sweep], "closed": False}
    if shape == pcbnew.SHAPE_T_RECT:
        a, b = base.point(d.GetStart()), base.point(d.GetEnd())
        return {"points": [[a[0], a[1]], [b[0], a[1]], [b[0], b[1]], [a[0], b[1]]]}
    if shape == pcbnew.SHAPE_T_POLY:
        outlines = base.polygons(d.GetPolyShape())
        return outlines[0] if outlines else None
    return None


def main(path, out):
    base.main(path, out)
    with open(out) as f:
        design = json.load(f)
    board = pcbnew.LoadBoard(path)
    design["otherLayers"] = [{"name": n, "type": "Silk Screen", "side": s} for n, s in SILK.values()]
    footprints, components, seen = [], [], {}
    pads_by_ref = {}
    for p in design["pads"]:
        pads_by_ref.setdefault(p.get("component"), []).append(p)
    for fp in board.GetFootprints():
        name = str(fp.GetFPID().GetLibItemName()) or "NONAME"
        ref = str(fp.GetReference())
        at = base.point(fp.GetPosition())
        rotation = base.angle(fp.GetOrientation())
        flipped = bool(fp.IsFlipped())
        if name not in seen:
            entry = {"name": name, "pads": [], "drawing": []}
            for i, pad in enumerate(fp.Pads()):
                number = str(pad.GetNumber())
                board_pad = next((p for p in pads_by_ref.get(ref, []) if p["name"] == number), None)
                if board_pad is None:
                    continue
                local = pad.GetPos0()
                fpad = {"number": int(number) if number.isdigit() else i + 1,
                        "at": [base.length(local.x), -base.length(local.y)]}
                for key in ("kind", "size", "corner", "offset", "drill", "outline"):
                    if key in board_pad:
                        fpad[key] = board_pad[key]
                fpad["rotation"] = (board_pad.get("rotation", 0) - rotation) % 36000000
                if "layers" in board_pad and len(board_pad["layers"]) == 1:
                    fpad["layers"] = [design["layers"][0]["name"]] if not flipped else [design["layers"][-1]["name"]]
                entry["pads"].append(fpad)
            seen[name] = entry
            footprints.append(entry)
        prefix = re.match(r"[A-Za-z_#]*", ref).group(0)
        components.append({"name": ref, "footprint": name, "reference": prefix, "at": at,
                           "rotation": rotation, "mirrored": flipped,
                           "attributes": {"Value": str(fp.GetValue())}})
    # Pads of components whose reference repeats keep only their first
    # component, as the form has one component per name.
    names = set()
    unique = []
    for c in components:
        if c["name"] in names or not c["name"]:
            continue
        names.add(c["name"])
        unique.append(c)
    design["footprints"] = footprints
    design["components"] = unique
    outlines, drawing, texts = [], [], []
    for d in board.GetDrawings():
        layer = d.GetLayer()
        if d.GetClass() == "PCB_TEXT":
            if layer in SILK:
                texts.append({"text": str(d.GetText()), "at": base.point(d.GetPosition()), "layer": SILK[layer][0],
                              "height": base.length(d.GetTextHeight()), "width": base.length(d.GetTextThickness()),
                              "rotation": base.angle(d.GetTextAngle()), "mirrored": bool(d.IsMirrored())})
            continue
        if d.GetClass() != "PCB_SHAPE":
            continue
        outline = outline_of_drawing(d)
        if outline is None:
            continue
        if layer == pcbnew.Edge_Cuts:
            outlines.append({"outline": outline})
        elif layer in SILK:
            drawing.append({"layer": SILK[layer][0], "width": base.length(d.GetWidth()), "outline": outline})
    design["outlines"] = outlines
    design["drawing"] = drawing
    design["texts"] = texts
    with open(out, "w") as f:
        json.dump(design, f, indent=1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
