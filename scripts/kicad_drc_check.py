#!/usr/bin/python3
"""Routes KiCad boards with boardtool and has KiCad's own DRC judge the result.

Per board: the KiCad board loses its tracks and vias and is exported to the
design file (pcbnew's ExportSpecctraDSN); `boardtool route` routes it; the
routed wires and vias are put back onto the KiCad board with pcbnew's Python
interface; the zones are refilled and KiCad's DRC runs. The table gives the
unconnected items and the copper clearance faults per board, the board as it
came (hand-routed) beside it.

Run through scripts/check-kicad-drc, which installs KiCad when it is missing.
Runs under the system Python, which carries the pcbnew module.
"""

import argparse
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pcbnew

# DRC entries that are faults of the copper: clearance between items of
# different nets, items of different nets touching, copper over holes.
CLEARANCE_KINDS = {
    "clearance", "hole_clearance", "hole_to_hole", "tracks_crossing", "shorting_items",
    "copper_edge_clearance", "drill_out_of_range", "via_diameter", "track_width",
}
UNCONNECTED_KINDS = {"unconnected_items"}


# --- design file reading -----------------------------------------------------

def tokens(text):
    """The tokens of a design file: brackets, quoted strings and words."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
        elif c in "()":
            yield c
            i += 1
        elif c == '"':
            j = text.index('"', i + 1)
            yield ("q", text[i + 1:j])
            i = j + 1
        else:
            j = i
            while j < n and not text[j].isspace() and text[j] not in "()":
                j += 1
            yield text[i:j]
            i = j


def parse(text):
    """The design file as nested lists; quoted strings become plain strings."""
    # The quote character of the parser scope is no string.
    text = re.sub(r'\(string_quote\s+"\s*\)', "(string_quote Q)", text)
    stack = [[]]
    for token in tokens(text):
        if token == "(":
            stack.append([])
        elif token == ")":
            done = stack.pop()
            stack[-1].append(done)
        elif isinstance(token, tuple):
            stack[-1].append(token[1])
        else:
            stack[-1].append(token)
    return stack[0][0]


def children(node, name):
    return [c for c in node[1:] if isinstance(c, list) and c and c[0] == name]


def child(node, name):
    found = children(node, name)
    return found[0] if found else None


UNIT_NM = {"um": 1000.0, "mm": 1e6, "mil": 25400.0, "inch": 25.4e6, "cm": 1e7}


def unit_of(pcb):
    unit = child(pcb, "unit")
    if unit is None:
        unit = child(pcb, "resolution")
    return UNIT_NM[unit[1].lower()] if unit else 1000.0


def routed_copper(design_path):
    """The wires (layer name, width nm, points nm, net) and vias (padstack,
    x nm, y nm, net) of a routed design file, y as KiCad has it."""
    with open(design_path, encoding="utf-8", errors="replace") as f:
        pcb = parse(f.read())
    scale = unit_of(pcb)
    wiring = child(pcb, "wiring")
    wires, vias = [], []
    if wiring is None:
        return wires, vias
    for wire in children(wiring, "wire"):
        path = child(wire, "path")
        net = child(wire, "net")
        if path is None:
            continue
        numbers = [float(v) for v in path[2:]]
        width = numbers[0] * scale
        points = [(numbers[i] * scale, -numbers[i + 1] * scale) for i in range(1, len(numbers) - 1, 2)]
        wires.append((path[1], width, points, net[1] if net else None))
    for via in children(wiring, "via"):
        net = child(via, "net")
        vias.append((via[1], float(via[2]) * scale, -float(via[3]) * scale, net[1] if net else None))
    return wires, vias


def padstack_sizes(design_path):
    """Diameter and drill in nm of each via padstack, from the design's library."""
    with open(design_path, encoding="utf-8", errors="replace") as f:
        pcb = parse(f.read())
    scale = unit_of(pcb)
    sizes = {}
    library = child(pcb, "library")
    for padstack in children(library, "padstack") if library else []:
        name = padstack[1]
        diameter = 0.0
        for shape in children(padstack, "shape"):
            for circle in children(shape, "circle"):
                diameter = max(diameter, float(circle[2]) * scale)
        # KiCad names its via padstacks Via[a-b]_DIAMETER:DRILL_um.
        match = re.search(r"_(\d+(?:\.\d+)?):(\d+(?:\.\d+)?)_um$", name)
        drill = float(match.group(2)) * 1000.0 if match else 0.0
        sizes[name] = (diameter, drill)
    return sizes


# --- KiCad board handling ----------------------------------------------------

def remove_tracks(board):
    for track in list(board.GetTracks()):
        board.Remove(track)


def strip(board_path, out_path):
    board = pcbnew.LoadBoard(board_path)
    remove_tracks(board)
    pcbnew.SaveBoard(out_path, board)


def export_design(board_path, design_path):
    board = pcbnew.LoadBoard(board_path)
    if not pcbnew.ExportSpecctraDSN(board, design_path):
        raise RuntimeError("ExportSpecctraDSN failed for " + board_path)


def count_connections(board_path):
    board = pcbnew.LoadBoard(board_path)
    board.BuildConnectivity()
    return board.GetConnectivity().GetUnconnectedCount()


# The pcbnew module loses track of its types once items were taken off a
# board in Python: every step on a board runs in a process of its own.
STEPS = {
    "strip": lambda a: strip(a[0], a[1]),
    "export": lambda a: export_design(a[0], a[1]),
    "count": lambda a: count_connections(a[0]),
    "apply": lambda a: apply_routing(a[0], a[1], a[2]),
    "drc": lambda a: dict(run_drc(a[0], a[1])),
}


def step(name, *args):
    result = subprocess.run([sys.executable, os.path.abspath(__file__), "--step", name] + list(args),
                            capture_output=True, text=True)
    lines = [l for l in result.stdout.splitlines() if l.startswith("RESULT ")]
    if result.returncode != 0 or not lines:
        errors = [l for l in result.stderr.splitlines() if "swig/python detected" not in l]
        raise RuntimeError(name + " failed: " + " ".join(errors[-3:]))
    return json.loads(lines[-1][len("RESULT "):])


def apply_routing(board_path, design_path, out_path):
    board = pcbnew.LoadBoard(board_path)
    remove_tracks(board)
    # The exporter names the layers as the board does.
    layers = {board.GetLayerName(layer): layer for layer in range(pcbnew.PCB_LAYER_ID_COUNT)}
    nets = board.GetNetsByName()
    sizes = padstack_sizes(design_path)
    wires, vias = routed_copper(design_path)
    default_drill = board.GetDesignSettings().GetCurrentViaDrill()
    for layer_name, width, points, net in wires:
        if layer_name not in layers:
            raise RuntimeError("unknown layer " + layer_name)
        for a, b in zip(points, points[1:]):
            track = pcbnew.PCB_TRACK(board)
            track.SetStart(pcbnew.wxPoint(int(round(a[0])), int(round(a[1]))))
            track.SetEnd(pcbnew.wxPoint(int(round(b[0])), int(round(b[1]))))
            track.SetWidth(int(round(width)))
            track.SetLayer(layers[layer_name])
            if net is not None and nets.has_key(net):
                track.SetNet(nets[net])
            board.Add(track)
    for padstack, x, y, net in vias:
        diameter, drill = sizes.get(padstack, (0.0, 0.0))
        via = pcbnew.PCB_VIA(board)
        via.SetPosition(pcbnew.wxPoint(int(round(x)), int(round(y))))
        via.SetWidth(int(round(diameter)) if diameter > 0 else board.GetDesignSettings().GetCurrentViaSize())
        via.SetDrill(int(round(drill)) if drill > 0 else default_drill)
        via.SetLayerPair(pcbnew.F_Cu, pcbnew.B_Cu)
        if net is not None and nets.has_key(net):
            via.SetNet(nets[net])
        board.Add(via)
    pcbnew.SaveBoard(out_path, board)
    return [len(wires), len(vias)]


def run_drc(board_path, report_path):
    """Counts of the DRC entries by kind, zones refilled first."""
    board = pcbnew.LoadBoard(board_path)
    pcbnew.ZONE_FILLER(board).Fill(board.Zones())
    board.BuildConnectivity()
    if not pcbnew.WriteDRCReport(board, report_path, pcbnew.EDA_UNITS_MILLIMETRES, True):
        raise RuntimeError("WriteDRCReport failed for " + board_path)
    return count_report(report_path)


def count_report(report_path):
    """Counts of a DRC report's entries by kind. Copper texts are not in the
    design file, so a fault against one counts apart, as KIND_text."""
    counts = collections.Counter()
    kind = None
    with open(report_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = re.match(r"^\[([a-z_]+)\]:", line)
            if match:
                kind = match.group(1)
                counts[kind] += 1
            elif kind and line.lstrip().startswith("@(") and "PCB Text" in line:
                counts[kind] -= 1
                counts[kind + "_text"] += 1
                kind = None
    return counts


def summary(counts):
    unconnected = sum(counts[k] for k in UNCONNECTED_KINDS)
    clearance = sum(counts[k] for k in CLEARANCE_KINDS)
    return unconnected, clearance


# --- one board -----------------------------------------------------------------

def check_board(board_path, boardtool, work, route_options, keep):
    name = os.path.splitext(os.path.basename(board_path))[0]
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    # A copy beside its project file keeps the design rules with the board.
    source_dir = os.path.dirname(os.path.abspath(board_path))
    for entry in os.listdir(source_dir):
        if entry.endswith((".kicad_pro", ".kicad_dru")):
            shutil.copy(os.path.join(source_dir, entry), folder)
    board = os.path.join(folder, os.path.basename(board_path))
    shutil.copy(board_path, board)
    row = {"board": name}
    before = collections.Counter(step("drc", board, os.path.join(folder, "before.rpt")))
    row["hand_unconnected"], row["hand_clearance"] = summary(before)
    stripped = os.path.join(folder, name + "-stripped.kicad_pcb")
    step("strip", board, stripped)
    row["connections"] = step("count", stripped)
    design = os.path.join(folder, name + ".dsn")
    step("export", stripped, design)
    routed_design = os.path.join(folder, name + "-routed.dsn")
    result = subprocess.run([boardtool, "route", design, routed_design] + route_options,
                            capture_output=True, text=True)
    figures = {}
    for line in result.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            try:
                figures = json.loads(line)
            except ValueError:
                pass
    if result.returncode != 0 or not os.path.exists(routed_design):
        row["error"] = "boardtool route failed: " + (result.stdout + result.stderr).strip()[-300:]
        return row
    row["router_open"] = figures.get("unrouted", "?")
    row["router_breaches"] = figures.get("clearance_violations", "?")
    row["seconds"] = round(figures.get("route_seconds", 0.0) + figures.get("optimize_seconds", 0.0), 1)
    routed_board = os.path.join(folder, name + "-routed.kicad_pcb")
    step("apply", stripped, routed_design, routed_board)
    after = collections.Counter(step("drc", routed_board, os.path.join(folder, "after.rpt")))
    row["unconnected"], row["clearance"] = summary(after)
    row["kinds"] = {k: v for k, v in sorted(after.items())
                    if v and (k in CLEARANCE_KINDS | UNCONNECTED_KINDS or k.endswith("_text"))}
    if not keep:
        for entry in os.listdir(folder):
            if entry.endswith(".kicad_pcb") and entry != os.path.basename(routed_board):
                os.remove(os.path.join(folder, entry))
    return row


def print_table(rows):
    header = ["board", "connections", "router_open", "router_breaches", "unconnected", "clearance",
              "hand_unconnected", "hand_clearance", "seconds"]
    print("| " + " | ".join(header) + " | kinds |")
    print("|" + "---|" * (len(header) + 1))
    for row in rows:
        if "error" in row:
            print("| " + row["board"] + " | " + row["error"].replace("\n", " ") + " |")
            continue
        kinds = ", ".join(f"{k} {v}" for k, v in row.get("kinds", {}).items())
        print("| " + " | ".join(str(row.get(h, "")) for h in header) + " | " + kinds + " |")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--step":
        print("RESULT " + json.dumps(STEPS[sys.argv[2]](sys.argv[3:])))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--count":
        # The connections to route: the rats nest of the board without tracks.
        with tempfile.TemporaryDirectory() as folder:
            stripped = os.path.join(folder, "board.kicad_pcb")
            step("strip", sys.argv[2], stripped)
            print(step("count", stripped))
        return 0
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("boards", nargs="+", help="KiCad boards (.kicad_pcb)")
    parser.add_argument("--boardtool", required=True)
    parser.add_argument("--work", help="folder for the files of each board (kept); default: a temporary one")
    parser.add_argument("--json", help="also write the rows as JSON to this file")
    # Passed on to boardtool route.
    parser.add_argument("--angle", choices=["45", "90", "any"])
    parser.add_argument("--time-limit")
    parser.add_argument("--passes")
    parser.add_argument("--optimize-passes")
    parser.add_argument("--threads")
    parser.add_argument("--no-fanout", action="store_true")
    parser.add_argument("--no-optimize", action="store_true")
    parser.add_argument("--planes-as-poured", action="store_true",
                        help="planes join pins as KiCad pours them (the default of boardtool route)")
    parser.add_argument("--planes-whole", action="store_true",
                        help="each plane joins every pin inside its outline (boardtool route --planes-whole)")
    args = parser.parse_args()
    route_options = []
    for name in ("angle", "time_limit", "passes", "optimize_passes", "threads"):
        if getattr(args, name) is not None:
            route_options += ["--" + name.replace("_", "-"), getattr(args, name)]
    for name in ("no_fanout", "no_optimize", "planes_as_poured", "planes_whole"):
        if getattr(args, name):
            route_options.append("--" + name.replace("_", "-"))
    work = args.work or tempfile.mkdtemp(prefix="kicad-drc-")
    rows = []
    for board in args.boards:
        try:
            rows.append(check_board(board, args.boardtool, work, route_options, args.work is not None))
        except Exception as error:  # one board's failure must not hide the others
            rows.append({"board": os.path.basename(board), "error": str(error)})
        sys.stdout.flush()
    print_table(rows)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(rows, f, indent=1)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    failed = any("error" in r or r.get("unconnected") or r.get("clearance") for r in rows)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
