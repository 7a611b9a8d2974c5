#!/usr/bin/python3
"""Writes a KiCad 6 schematic sheet (.kicad_sch) in the JSON host form of a
schematic design (platform/corlow/README.md, "Schematic designs"), for
trying the PADS schematic export on real sheets.

    kicad_sch_to_host.py SHEET.kicad_sch OUT.json [ROOT.kicad_sch]

(ROOT: the root sheet of a sub-sheet, whose instance list gives the units
and references of the sub-sheet's symbols.)

Symbols become one host symbol per library symbol and unit (units are the
gates of the part type), placed symbols components with their units as
symbol instances, wires are traced from pin or junction to pin or junction
(corners followed; a junction is made where three wires meet without one
and at a wire end that lands on nothing), and the nets are the wired
groups, named after the power symbols or labels on them (one name, one net)
or NET1, NET2, ... Texts, label items and buses of the sheet are not taken.
"""

import json
import math
import re
import sys

UNITS = 100000  # per millimetre


def parse(text):
    tokens = re.findall(r'\(|\)|"(?:\\.|[^"\\])*"|[^\s()]+', text)
    stack, current = [], []
    for t in tokens:
        if t == '(':
            stack.append(current)
            current = []
        elif t == ')':
            done = current
            current = stack.pop()
            current.append(done)
        elif t.startswith('"'):
            current.append(('s', bytes(t[1:-1], 'utf-8').decode('unicode_escape')))
        else:
            current.append(t)
    return current[0]


def items(node, name):
    return [n for n in node if isinstance(n, list) and n and n[0] == name]


def item(node, name):
    found = items(node, name)
    return found[0] if found else None


def text(value):
    return value[1] if isinstance(value, tuple) else value


def prop(node, name):
    for p in items(node, 'property'):
        if text(p[1]) == name:
            return p
    return None


def host(x, y):
    """A sheet point (mm, y down) in database units, y up."""
    return [round(float(x) * UNITS), round(-float(y) * UNITS)]


def lib(x, y):
    """A library point (mm, y up) in database units."""
    return [round(float(x) * UNITS), round(float(y) * UNITS)]


def turn(p, degrees):
    a = math.radians(degrees)
    c, s = round(math.cos(a)), round(math.sin(a))
    return [p[0] * c - p[1] * s, p[0] * s + p[1] * c]


def place(p, at, rotation, mirrored):
    q = [-p[0], p[1]] if mirrored else p
    q = turn(q, rotation)
    return [q[0] + at[0], q[1] + at[1]]


def arc_sweep(a, m, b):
    ax, ay = a
    bx, by = b
    mx, my = m
    d = 2 * (ax * (my - by) + mx * (by - ay) + bx * (ay - my))
    if d == 0:
        return None
    ux = ((ax * ax + ay * ay) * (my - by) + (mx * mx + my * my) * (by - ay) + (bx * bx + by * by) * (ay - my)) / d
    uy = ((ax * ax + ay * ay) * (bx - mx) + (mx * mx + my * my) * (ax - bx) + (bx * bx + by * by) * (mx - ax)) / d
    angle = lambda p: math.atan2(p[1] - uy, p[0] - ux)
    start, mid, end = angle(a), angle(m), angle(b)
    ccw = (mid - start) % (2 * math.pi) < (end - start) % (2 * math.pi)
    sweep = (end - start) % (2 * math.pi)
    if not ccw:
        sweep -= 2 * math.pi
    return round(math.degrees(sweep) * 100000)


def drawing(unit_node):
    lines = []
    for pl in items(unit_node, 'polyline'):
        pts = [lib(p[1], p[2]) for p in items(item(pl, 'pts'), 'xy')]
        if len(pts) >= 2:
            lines.append({"lineStyle": "Thin", "outline": {"points": pts, "closed": False}})
    for r in items(unit_node, 'rectangle'):
        (x0, y0), (x1, y1) = lib(*item(r, 'start')[1:3]), lib(*item(r, 'end')[1:3])
        lines.append({"lineStyle": "Thin", "outline": {"points": [[x0, y0], [x1, y0], [x1, y1], [x0, y1]]}})
    for c in items(unit_node, 'circle'):
        cx, cy = lib(*item(c, 'center')[1:3])
        radius = round(float(item(c, 'radius')[1]) * UNITS)
        if radius > 0:
            lines.append({"lineStyle": "Thin", "outline": {"points": [[cx - radius, cy], [cx + radius, cy]],
                                                          "sweeps": [18000000, 18000000]}})
    for a in items(unit_node, 'arc'):
        s, m, e = (lib(*item(a, k)[1:3]) for k in ('start', 'mid', 'end'))
        sweep = arc_sweep(s, m, e)
        if sweep and s != e:
            lines.append({"lineStyle": "Thin", "outline": {"points": [s, e], "sweeps": [sweep], "closed": False}})
    return lines


def main(source, target, root=None):
    sheet = parse(open(source, encoding='utf-8').read())
    libs = {text(s[1]): s for s in items(item(sheet, 'lib_symbols'), 'symbol')}

    # Library symbols by unit: pins (number, position) and drawing.
    def units_of(lib_id):
        node = libs[lib_id]
        stem = lib_id.split(':')[-1]
        count = max([int(m.group(1)) for s in items(node, 'symbol')
                     for m in [re.match(r'.*_(\d+)_\d+$', text(s[1]))] if m] + [1])
        result = []
        for u in range(1, count + 1):
            pins, lines = [], []
            for s in items(node, 'symbol'):
                m = re.match(r'.*_(\d+)_(\d+)$', text(s[1]))
                if not m or int(m.group(2)) > 1 or int(m.group(1)) not in (0, u):
                    continue
                lines += drawing(s)
                for p in items(s, 'pin'):
                    at = item(p, 'at')
                    pins.append((text(item(p, 'number')[1]), text(item(p, 'name')[1]), lib(at[1], at[2])))
            name = stem if count == 1 else "%s-%d" % (stem, u)
            result.append({"name": name, "pins": pins, "lines": lines})
        return result

    # The units the sheet's instance list gives its symbols, by the symbol's
    # id (the last part of the path).
    # A sub-sheet's list is its root sheet's: the first path of a symbol
    # (the first use of the sub-sheet) gives its unit and reference.
    instance_units, instance_refs = {}, {}
    listing = parse(open(root, encoding='utf-8').read()) if root else sheet
    for entry in items(item(listing, 'symbol_instances') or [], 'path'):
        uuid = text(entry[1]).split('/')[-1]
        if item(entry, 'unit') and uuid not in instance_units:
            instance_units[uuid] = int(item(entry, 'unit')[1])
            if item(entry, 'reference'):
                instance_refs[uuid] = text(item(entry, 'reference')[1])
    symbols, part_types, components = [], [], []
    lib_units = {}
    pin_points = []  # (point, node name)
    for s in items(sheet, 'symbol'):
        lib_id = text(item(s, 'lib_id')[1])
        if lib_id not in lib_units:
            lib_units[lib_id] = units_of(lib_id)
            power = item(libs[lib_id], 'power') is not None
            footprint = text(prop(libs[lib_id], 'Footprint')[2]) if prop(libs[lib_id], 'Footprint') else ''
            if not footprint and prop(s, 'Footprint'):
                footprint = text(prop(s, 'Footprint')[2])
            reference = text(prop(libs[lib_id], 'Reference')[2])
            gates, pcb = [], []
            for u in lib_units[lib_id]:
                symbols.append({"name": u["name"], "origin": [0, 0],
                                "pads": [{"number": i + 1, "position": p[2], "style": "PIN"}
                                         for i, p in enumerate(u["pins"])],
                                "lines": u["lines"]})
                gates.append({"symbol": u["name"], "pins": [p[1] if p[1] != '~' else '' for p in u["pins"]]})
                pcb.append([{"number": p[0], "pcbPin": int(p[0]) if p[0].isdigit() else -1} for p in u["pins"]])
            part_types.append({"name": lib_id.split(':')[-1], "reference": reference.lstrip('#'),
                               "scmOnly": power, "gates": gates,
                               "package": {"name": "default", "symbol": footprint, "gates": pcb}})
        at = item(s, 'at')
        origin = host(at[1], at[2])
        rotation = float(at[3]) if len(at) > 3 else 0.0
        mirror = item(s, 'mirror')
        unit = int(item(s, 'unit')[1]) if item(s, 'unit') else None
        uuid = text(item(s, 'uuid')[1]) if item(s, 'uuid') else ''
        if unit is None and uuid in instance_units:
            unit = instance_units[uuid]
        if unit is None:
            # A sub-sheet's symbol without its unit: the unit whose pins it
            # lists.
            listed = set(text(p[1]) for p in items(s, 'pin'))
            unit = next((u + 1 for u, x in enumerate(lib_units[lib_id])
                         if listed and listed == set(p[0] for p in x["pins"])), 1)
        # Sheet rotation turns anticlockwise as seen; mirror y flips left and
        # right, mirror x top and bottom (a left-right flip turned half round).
        mirrored = mirror is not None
        if mirror is not None and mirror[1] == 'x':
            rotation += 180
        rotation %= 360
        ref = instance_refs.get(uuid, text(prop(s, 'Reference')[2]))
        value = prop(s, 'Value')
        name_at = item(prop(s, 'Reference'), 'at')
        instance = {"symbol": lib_units[lib_id][unit - 1]["name"], "gate": unit - 1, "at": origin,
                    "rotation": round(rotation * 100000), "mirrored": mirrored,
                    "labels": [{"kind": 1, "position": host(name_at[1], name_at[2]), "style": "Std"}]}
        for c in components:
            if c["name"] == ref:
                c["instances"].append(instance)
                break
        else:
            components.append({"name": ref, "partType": lib_id.split(':')[-1], "shown": ["RefDes"],
                               "attributes": [{"name": "Value", "value": text(value[2]), "shown": True}] if value else [],
                               "instances": [instance]})
        for number, pin_name, position in lib_units[lib_id][unit - 1]["pins"]:
            pin_points.append((tuple(place(position, origin, rotation, mirrored)), "%s-%s.%s" % (
                ref, chr(ord('A') + unit - 1), number), text(value[2]) if item(libs[lib_id], 'power') is not None else None))

    # Wires as segments; split where a pin, junction or wire end lies inside.
    segments = [tuple(tuple(host(p[1], p[2])) for p in items(item(w, 'pts'), 'xy')) for w in items(sheet, 'wire')]
    junction_points = [tuple(host(*item(j, 'at')[1:3])) for j in items(sheet, 'junction')]
    special = set(p for p, _, _ in pin_points) | set(junction_points) | set(e for s in segments for e in s)

    def inside(p, a, b):
        if p in (a, b):
            return False
        if (b[0] - a[0]) * (p[1] - a[1]) != (b[1] - a[1]) * (p[0] - a[0]):
            return False
        return min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])

    edges = []
    for a, b in segments:
        cuts = sorted([p for p in special if inside(p, a, b)], key=lambda p: abs(p[0] - a[0]) + abs(p[1] - a[1]))
        chain = [a] + cuts + [b]
        edges += [(chain[i], chain[i + 1]) for i in range(len(chain) - 1) if chain[i] != chain[i + 1]]
    degree = {}
    for a, b in edges:
        degree[a] = degree.get(a, 0) + 1
        degree[b] = degree.get(b, 0) + 1
    pins_at = {}
    for p, node, power in pin_points:
        pins_at.setdefault(p, []).append((node, power))
    junctions = list(junction_points)
    for p, d in degree.items():
        if p not in pins_at and p not in junction_points and d != 2:
            junctions.append(p)
    node_at = {p: "junction:%d" % i for i, p in enumerate(junctions)}
    for p, nodes in pins_at.items():
        node_at.setdefault(p, nodes[0][0])

    # Nets: the groups of points the edges join.
    parent = {}

    def find(p):
        parent.setdefault(p, p)
        while parent[p] != p:
            parent[p] = parent[parent[p]]
            p = parent[p]
        return p

    for a, b in edges:
        parent[find(a)] = find(b)
    groups = {}
    for p in list(degree) + list(pins_at):
        groups.setdefault(find(p), []).append(p)
    # Labels name the wired group they stand on (on a point of it or inside
    # one of its wires).
    label_names = {}
    for kind in ('label', 'global_label', 'hierarchical_label'):
        for l in items(sheet, kind):
            p = tuple(host(*item(l, 'at')[1:3]))
            if p not in degree:
                p = next((a for a, b in edges if inside(p, a, b)), None)
            if p is not None:
                label_names.setdefault(find(p), set()).add(text(l[1]))
    nets, net_of = [], {}
    for root, points in sorted(groups.items(), key=lambda g: min(g[1])):
        # Power symbols name their net, else its labels, and one name is one
        # net however many wired groups carry it (a power flag names nothing).
        names = sorted(set(power for p in points for _, power in pins_at.get(p, [])
                           if power and power != "PWR_FLAG")) or sorted(label_names.get(root, []))
        wired = any(p in degree for p in points)
        if not wired:
            continue
        name = names[0] if names else "NET%d" % (len(nets) + 1)
        if not any(n["name"] == name for n in nets):
            nets.append({"name": name, "key": name})
        net_of[root] = name
    junction_list = [{"at": list(p), "net": net_of[find(p)]} for p in junctions]

    # Wires from node to node, through corners.
    adjacent = {}
    for i, (a, b) in enumerate(edges):
        adjacent.setdefault(a, []).append((i, b))
        adjacent.setdefault(b, []).append((i, a))
    used, wires = set(), []
    for start in sorted(node_at):
        for i, nxt in adjacent.get(start, []):
            if i in used:
                continue
            path, point = [start], start
            while True:
                used.add(i)
                path.append(nxt)
                point = nxt
                if point in node_at:
                    break
                onward = [(j, q) for j, q in adjacent[point] if j not in used]
                if not onward:
                    break
                i, nxt = onward[0]
            wires.append({"net": net_of[find(start)], "from": node_at[start], "to": node_at[point],
                          "outline": {"points": [list(p) for p in path], "closed": False}})
    # Pins on a wired net that stand on the same point as another pin.
    for p, nodes in pins_at.items():
        for node, _ in nodes[1:]:
            if find(p) in net_of:
                for n in nets:
                    if n["name"] == net_of[find(p)]:
                        n.setdefault("nodes", []).append(node)

    title = item(sheet, 'title_block')
    document = {"schematicDesign": {
        "name": text(item(title, 'title')[1]) if title and item(title, 'title') else "",
        "settings": {"units": "mm", "precision": 2, "workingGrid": 127000, "screenGrid": 254000,
                     "busEntrySize": 254000, "textStyle": "Std", "nameStyle": "Std", "pinNameStyle": "Pin",
                     "pinNumberStyle": "Pin", "netNameStyle": "Std", "lineStyle": "Thin", "wireStyle": "Wire",
                     "junctionStyle": "DOT"},
        "textStyles": [{"name": "Std", "height": 127000, "width": 15240}, {"name": "Pin", "height": 101600, "width": 12700}],
        "lineStyles": [{"name": "Thin", "width": 15240}],
        "wireStyles": [{"name": "Wire", "width": 15240}],
        "padStyles": [{"name": "PIN", "shape": 0, "size": 25400}, {"name": "DOT", "shape": 0, "size": 101600}],
        "symbols": symbols, "partTypes": part_types, "components": components,
        "nets": nets, "junctions": junction_list, "wires": wires}}
    with open(target, 'w', encoding='utf-8') as out:
        json.dump(document, out, indent=1)
        out.write('\n')
    loose = [n for p, ns in pins_at.items() for n, _ in ns if p not in degree]
    print("%d components, %d nets, %d wires, %d junctions; pins on no wire: %d" % (
        len(components), len(nets), len(wires), len(junctions), len(loose)), file=sys.stderr)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
