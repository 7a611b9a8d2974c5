#!/usr/bin/python3
"""Writes a KiCad board as a PCB design in the JSON host form, for trying
hosttool fenmarch's clearance commands on real boards.

    /usr/bin/python3 kicad_board_to_json.py BOARD.kicad_pcb OUT.json

KiCad's nanometres become database units (100000 per millimetre) and its
downward y axis is turned upwards, so that angles keep their sense. Pads of
custom or trapezoid shape become free outlines (kind 0) of their polygon.
"""

import json
import math
import sys

import pcbnew


def length(v):
    return int(round(v / 10.0))


def point(p):
    return [length(p.x), -length(p.y)]


def angle(tenths):
    # KiCad turns clockwise on screen with y down: the same sense with y up
    # is anticlockwise, so the value is kept.
    return int(round(tenths * 10000)) % 36000000


def outline_of(chain):
    points = []
    for i in range(chain.PointCount()):
        points.append(point(chain.CPoint(i)))
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return {"points": points}


def polygons(poly_set):
    result = []
    for i in range(poly_set.OutlineCount()):
        outline = outline_of(poly_set.Outline(i))
        holes = [outline_of(poly_set.Hole(i, h)) for h in range(poly_set.HoleCount(i))]
        if holes:
            outline["cutouts"] = holes
        result.append(outline)
    return result


KINDS = {
    pcbnew.PAD_SHAPE_CIRCLE: 1,
    pcbnew.PAD_SHAPE_RECT: 3,
    pcbnew.PAD_SHAPE_OVAL: 6,
    pcbnew.PAD_SHAPE_ROUNDRECT: 4,
    pcbnew.PAD_SHAPE_CHAMFERED_RECT: 5,
}


def main(path, out):
    board = pcbnew.LoadBoard(path)
    copper = [board.GetLayerName(l) for l in board.GetEnabledLayers().CuStack()]
    nets, classes = [], {}
    netclasses = {str(k): v for k, v in board.GetAllNetClasses().items()}
    for name, info in board.GetNetsByName().items():
        name = str(name)
        if not name:
            continue
        cname = str(info.GetNetClassName())
        netclass = netclasses[cname]
        classes.setdefault(cname, {"clearance": length(netclass.GetClearance()),
                                   "track": length(netclass.GetTrackWidth()),
                                   "pair_gap": length(netclass.GetDiffPairGap()),
                                   "pair_width": length(netclass.GetDiffPairWidth())})
        nets.append({"name": name, "class": cname})

    pads = []
    for pad in board.GetPads():
        size = pad.GetSize()
        entry = {"component": str(pad.GetParent().GetReference()), "name": str(pad.GetNumber()),
                 "at": point(pad.GetPosition())}
        kind = KINDS.get(pad.GetShape())
        if kind is None:
            poly = pad.GetEffectivePolygon()
            outline = outline_of(poly.Outline(0))
            centre = entry["at"]
            outline["points"] = [[x - centre[0], y - centre[1]] for x, y in outline["points"]]
            entry.update({"kind": 0, "size": [length(size.y), length(size.x)], "outline": outline})
        else:
            entry.update({"kind": kind, "size": [length(size.y), length(size.x)]})
            if kind == 4:
                entry["corner"] = length(pad.GetRoundRectCornerRadius())
            if kind == 5:
                entry["corner"] = length(pad.GetChamferRectRatio() * min(size.x, size.y))
            entry["rotation"] = angle(pad.GetOrientation())
            offset = pad.GetOffset()
            entry["offset"] = [length(offset.x), -length(offset.y)]
        drill = pad.GetDrillSize()
        if pad.GetAttribute() in (pcbnew.PAD_ATTRIB_PTH, pcbnew.PAD_ATTRIB_NPTH) and drill.x > 0:
            entry["drill"] = length(min(drill.x, drill.y))
        else:
            on = [board.GetLayerName(l) for l in pad.GetLayerSet().CuStack()]
            if len(on) == 0:
                continue
            entry["layers"] = on[:1] if len(on) != len(copper) else on
        if pad.GetNetname():
            entry["net"] = str(pad.GetNetname())
        pads.append(entry)

    vias, tracks = [], []
    for t in board.GetTracks():
        net = str(t.GetNetname())
        if t.GetClass() == "PCB_VIA":
            via = {"at": point(t.GetPosition()), "size": length(t.GetWidth()), "drill": length(t.GetDrillValue()),
                   "layers": [board.GetLayerName(t.TopLayer()), board.GetLayerName(t.BottomLayer())]}
            if net:
                via["net"] = net
            vias.append(via)
            continue
        entry = {"points": [point(t.GetStart()), point(t.GetEnd())]}
        if t.GetClass() == "PCB_ARC":
            s, e, m = entry["points"][0], entry["points"][1], point(t.GetMid())
            cross = (e[0] - s[0]) * (m[1] - s[1]) - (e[1] - s[1]) * (m[0] - s[0])
            sweep = int(round(abs(t.GetAngle()) * 10000))
            entry["sweeps"] = [sweep if cross < 0 else -sweep]
        entry.update({"width": length(t.GetWidth()), "layer": board.GetLayerName(t.GetLayer())})
        if net:
            entry["net"] = net
        tracks.append(entry)

    zones = []
    for z in board.Zones():
        for layer in z.GetLayerSet().CuStack():
            outline = polygons(z.Outline())
            if not outline:
                continue
            zone = {"layer": board.GetLayerName(layer)}
            if z.GetNetname():
                zone["net"] = str(z.GetNetname())
            zone.update({"keepout": bool(z.GetIsRuleArea()), "thermal_gap": length(z.GetThermalReliefGap()),
                         "spoke_width": length(z.GetThermalReliefSpokeWidth()),
                         "clearance": length(z.GetLocalClearance()), "outline": outline[0],
                         "filled": polygons(z.GetFilledPolysList(layer))})
            zones.append(zone)

    # Differential pairs as KiCad names them: nets "X+" and "X-" (or "X_P"
    # and "X_N"), at the gap of the first net's class.
    names = {n["name"]: n["class"] for n in nets}
    pairs = []
    for name in sorted(names):
        for plus, minus in (("+", "-"), ("_P", "_N")):
            if name.endswith(plus) and name[:-len(plus)] + minus in names:
                pairs.append({"nets": [name, name[:-len(plus)] + minus], "gap": classes[names[name]]["pair_gap"]})

    design = {"layers": [{"name": n} for n in copper], "classes": classes, "nets": nets, "pads": pads,
              "vias": vias, "tracks": tracks, "zones": zones, "pairs": pairs}
    with open(out, "w") as f:
        json.dump(design, f, indent=1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
