#!/usr/bin/python3
"""Writes a KiCad board as a PCB design in the JSON host form for trying
hosttool tovebrand's STEP export on real boards: what
tools/hosttool/kicad_board_parts.py writes, and beside it the board as a
solid (its outline and cut-outs from the board's outline polygons) and
each component's STEP model as its "STEP Model" attribute.

    /usr/bin/python3 kicad_board_models.py BOARD.kicad_pcb OUT.json

A model path of the footprint ("${KICAD6_3DMODEL_DIR}/Lib.3dshapes/X.wrl")
becomes the name of its STEP form relative to the model folder
("Lib.3dshapes/X.step"); set the folder (/usr/share/kicad/3dmodels for
Debian's kicad-packages3d) as a STEP model folder of the settings. KiCad
places a model's own origin on the footprint's position, so the design
asks for the same (design flag bit 15: ignore STEP transformations).
"""

import json
import os
import re
import sys

import pcbnew

HOSTTOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "hosttool")
sys.path.insert(0, os.path.abspath(HOSTTOOL))
import kicad_board_parts as parts  # noqa: E402
import kicad_board_to_json as base  # noqa: E402

IGNORE_STEP_TRANSFORMATIONS = 1 << 15


def model_name(path):
    name = re.sub(r"^\$\{[^}]*\}/?", "", path)
    return os.path.splitext(name)[0] + ".step"


def outline(chain):
    points = [base.point(chain.CPoint(i)) for i in range(chain.PointCount())]
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return {"points": points}


def main(path, out):
    parts.main(path, out)
    with open(out) as f:
        design = json.load(f)
    board = pcbnew.LoadBoard(path)
    polygons = pcbnew.SHAPE_POLY_SET()
    board.GetBoardPolygonOutlines(polygons)
    boards = []
    for i in range(polygons.OutlineCount()):
        entry = {"outline": outline(polygons.Outline(i))}
        holes = [outline(polygons.Hole(i, h)) for h in range(polygons.HoleCount(i))]
        if holes:
            entry["outline"]["cutouts"] = holes
        boards.append(entry)
    design["boards"] = boards
    models = {}
    for fp in board.GetFootprints():
        for model in fp.Models():
            if model.m_Show and model.m_Filename:
                models.setdefault(str(fp.GetReference()), model_name(str(model.m_Filename)))
                break
    for c in design["components"]:
        if c["name"] in models:
            c.setdefault("attributes", {})["STEP Model"] = models[c["name"]]
    design["attributeNames"] = ["STEP Model", "STEP Offsets", "STEP Rotations"]
    design["designFlags"] = IGNORE_STEP_TRANSFORMATIONS
    with open(out, "w") as f:
        json.dump(design, f)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: kicad_board_models.py BOARD.kicad_pcb OUT.json")
    main(sys.argv[1], sys.argv[2])
