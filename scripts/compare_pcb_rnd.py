#!/usr/bin/python3
"""Routes boards with boardtool and with pcb-rnd's autorouter, one table.

Per board: `boardtool route` at its defaults (routing passes, then the
optimiser) and pcb-rnd's `AutoRoute(AllRats)` on the same design file, one
after the other so that they do not share the machine. The table gives the
connections, the time of our routing passes and of our whole run, what each
left open, the vias and the trace length.

pcb-rnd reads the design file but gets no via prototype and no route style
from it, and its batch autorouter refuses to run without them ("via-proto
invalid"). The board is therefore loaded once, saved in pcb-rnd's own board
format, given a round via prototype (the design's via padstack, its drill
from the padstack name or half its diameter) and a route style that uses it
(the design's default trace width and clearance), and loaded again for the
autorouter. A board for which pcb-rnd made route styles and via prototypes
itself is routed with its first style. Its time is the batch run with the autorouter less the same run
without it, as wall time and as processor time (its batch mode waits on
its progress display, so wall time overstates it).

Run through scripts/compare-pcb-rnd.
"""

import argparse
import json
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# The design file reader of the KiCad check; it needs no KiCad itself.
from kicad_drc_check import child, children, parse, unit_of  # noqa: E402


def design_rules(design_path):
    """Via diameter and drill, trace width and clearance in nm, copper layers."""
    with open(design_path, encoding="utf-8", errors="replace") as f:
        pcb = parse(f.read())
    scale = unit_of(pcb)
    structure = child(pcb, "structure") or ["structure"]
    via = child(structure, "via")
    via_name = via[1] if via and len(via) > 1 else None
    width, clearance = 250000.0, 200000.0
    rule = child(structure, "rule")
    if rule is not None:
        if child(rule, "width") is not None:
            width = float(child(rule, "width")[1]) * scale
        for entry in children(rule, "clearance"):
            # The plain clearance, not one of a named type.
            if len(entry) == 2:
                clearance = float(entry[1]) * scale
    diameter, drill = 600000.0, 0.0
    library = child(pcb, "library")
    for padstack in children(library, "padstack") if library else []:
        if padstack[1] != via_name:
            continue
        for shape in children(padstack, "shape"):
            for circle in children(shape, "circle"):
                diameter = float(circle[2]) * scale
        match = re.search(r"_(\d+(?:\.\d+)?):(\d+(?:\.\d+)?)_um$", padstack[1])
        if match:
            drill = float(match.group(2)) * 1000.0
    if drill <= 0.0 or drill >= diameter:
        drill = diameter / 2.0
    layers = len(children(structure, "layer"))
    return {"via_diameter": diameter, "via_drill": drill, "width": width, "clearance": clearance,
            "layers": layers}


def via_style(board_text, rules):
    """The board in pcb-rnd's format with a via prototype and a route style."""
    def mm(nm):
        return f"{nm / 1e6:.4f}mm"

    shapes = ""
    for mask in ("top = 1", "bottom = 1", "intern = 1"):
        shapes += ("          ha:ps_shape_v4 {\n           ha:combining { }\n"
                   f"           ha:layer_mask {{ copper = 1; {mask}; }}\n           clearance=0.0\n"
                   f"           ha:ps_circ {{ x=0.0; y=0.0; dia={mm(rules['via_diameter'])}; }}\n"
                   "          }\n")
    proto = ("  li:padstack_prototypes {\n      ha:ps_proto_v6.0 {\n"
             f"        hdia={mm(rules['via_drill'])}; hplated=1; htop=0; hbottom=0;\n"
             "        li:shape {\n" + shapes + "        }\n        name = via\n      }\n  }\n")
    empty_protos = re.compile(r"( ha:data \{\n)\s*li:padstack_prototypes \{\s*\}\n")
    empty_styles = re.compile(r" li:styles \{\s*\}")
    if not empty_protos.search(board_text) and not empty_styles.search(board_text):
        # pcb-rnd made its own route styles and via prototypes.
        return board_text
    if not empty_protos.search(board_text):
        raise RuntimeError("pcb-rnd's board has no empty board-level padstack list to fill")
    board_text = empty_protos.sub(lambda m: m.group(1) + proto, board_text, count=1)
    style = (" li:styles {\n  ha:Signal {\n"
             f"   thickness = {mm(rules['width'])}\n   text_thick = 0.0\n   text_scale = 0\n"
             f"   clearance = {mm(rules['clearance'])}\n   via_proto = 0\n  }}\n }}")
    if not empty_styles.search(board_text):
        raise RuntimeError("pcb-rnd's board has no empty route style list to fill")
    return empty_styles.sub(lambda m: style, board_text, count=1)


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def pcb_rnd_batch(board, actions, work, timeout):
    """Wall and processor seconds of one batch run, and its output."""
    started, cpu = time.monotonic(), children_cpu_seconds()
    result = subprocess.run(["pcb-rnd", "--gui", "batch", board], input="\n".join(actions) + "\n",
                            capture_output=True, text=True, cwd=work, timeout=timeout)
    return (time.monotonic() - started, children_cpu_seconds() - cpu), result.stdout + result.stderr


def run_pcb_rnd(design_path, work, timeout):
    prepared = os.path.join(work, "pcb-rnd-in.lht")
    routed = os.path.join(work, "pcb-rnd-out.lht")
    _, output = pcb_rnd_batch(design_path, [f"SaveTo(LayoutAs, {prepared}, lihata)"], work, timeout)
    if not os.path.exists(prepared):
        return {"error": "pcb-rnd did not read the design: " + " ".join(output.splitlines()[-2:])}
    with open(prepared, encoding="utf-8", errors="replace") as f:
        text = f.read()
    with open(prepared, "w", encoding="utf-8") as f:
        f.write(via_style(text, design_rules(design_path)))
    common = ["RouteStyle(1)", "AddRats(AllRats)"]
    base, output = pcb_rnd_batch(prepared, common, work, timeout)
    if not re.search(r"\d+ rat lines? remaining", output):
        return {"error": "pcb-rnd found nothing to route in the design (its netlist did not load)"}
    whole, output = pcb_rnd_batch(prepared, common + ["AutoRoute(AllRats)", "AddRats(AllRats)",
                                                      f"SaveTo(LayoutAs, {routed}, lihata)"], work, timeout)
    if "via-proto" in output:
        return {"error": "pcb-rnd refused the via prototype"}
    added = re.search(r"Total added wire length = ([0-9.]+) (\w+), (\d+) vias added", output)
    # The netlist check after the autorouter: rats left, or none.
    after = output[added.end():] if added else output
    remaining = re.findall(r"(\d+) rat lines? remaining", after)
    row = {"seconds": max(whole[0] - base[0], 0.0), "cpu_seconds": max(whole[1] - base[1], 0.0)}
    row["open"] = int(remaining[-1]) if remaining else (0 if "Congratulations" in after else None)
    if added:
        length = float(added.group(1)) * {"m": 1e9, "mm": 1e6, "um": 1e3, "mil": 25400.0}.get(added.group(2), 0)
        row["length_mm"] = length / 1e6
        row["vias"] = int(added.group(3))
    return row


def run_ours(boardtool, design_path, work, route_options, timeout):
    out = os.path.join(work, "routed.dsn")
    started = time.monotonic()
    result = subprocess.run([boardtool, "route", design_path, out] + route_options, capture_output=True,
                            text=True, timeout=timeout)
    elapsed = time.monotonic() - started
    lines = [l for l in result.stdout.splitlines() if l.startswith("{")]
    if not lines:
        return {"error": "boardtool route gave no result: " + " ".join(result.stderr.splitlines()[-2:])}
    figures = json.loads(lines[-1])
    figures["whole_seconds"] = elapsed
    return figures


def exported(board_path, work, script_dir):
    """The design file of a KiCad board without its tracks."""
    stripped = os.path.join(work, "stripped.kicad_pcb")
    design = os.path.join(work, "board.dsn")
    check = os.path.join(script_dir, "kicad_drc_check.py")
    for step, args in (("strip", [board_path, stripped]), ("export", [stripped, design])):
        result = subprocess.run(["/usr/bin/python3", check, "--step", step] + args, capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"KiCad {step} failed for {board_path}")
    return design


def cell(value, digits=None):
    if value is None:
        return ""
    return f"{value:.{digits}f}" if digits is not None else str(value)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("boards", nargs="+", help="design files (.dsn) or KiCad boards (.kicad_pcb)")
    parser.add_argument("--boardtool", required=True)
    parser.add_argument("--time-limit", default="300", help="boardtool's time limit in s (default 300)")
    parser.add_argument("--threads", help="boardtool's threads (default: one per processor)")
    parser.add_argument("--pass-batches", action="store_true",
                        help="boardtool routes the passes' connections on board copies on its threads")
    parser.add_argument("--peer-timeout", type=float,
                        help="seconds pcb-rnd is given per board (default: the time limit + 600)")
    args = parser.parse_args()
    route_options = ["--time-limit", args.time_limit]
    if args.threads:
        route_options += ["--threads", args.threads]
    if args.pass_batches:
        route_options.append("--pass-batches")
    timeout = float(args.time_limit) + 600.0
    peer_timeout = args.peer_timeout if args.peer_timeout is not None else timeout
    script_dir = os.path.dirname(os.path.abspath(__file__))
    header = ["board", "connections", "our passes s", "our whole s", "our open", "our vias", "our length mm",
              "pcb-rnd s", "pcb-rnd cpu s", "pcb-rnd rats left", "pcb-rnd vias", "pcb-rnd length mm"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for board in args.boards:
        name = os.path.splitext(os.path.basename(board))[0]
        with tempfile.TemporaryDirectory(prefix="compare-pcb-rnd-") as work:
            try:
                design = exported(board, work, script_dir) if board.endswith(".kicad_pcb") else board
                with open(design, encoding="utf-8", errors="replace") as f:
                    design_unit_nm = unit_of(parse(f.read()))
                ours = run_ours(args.boardtool, os.path.abspath(design), work, route_options, timeout)
            except (RuntimeError, subprocess.TimeoutExpired) as error:
                print(f"| {name} | {error} |")
                continue
            try:
                theirs = run_pcb_rnd(os.path.abspath(design), work, peer_timeout)
            except subprocess.TimeoutExpired:
                theirs = {"error": f"pcb-rnd did not finish within {peer_timeout:.0f} s"}
            except RuntimeError as error:
                theirs = {"error": str(error)}
        row = [name, cell(ours.get("connections"))]
        if "error" in ours:
            row += [ours["error"], "", "", "", ""]
        else:
            length = ours.get("trace_length")
            mm = length * design_unit_nm / 1e6 if length is not None else None
            row += [cell(ours.get("route_seconds"), 1), cell(ours.get("whole_seconds"), 1),
                    cell(ours.get("unrouted")), cell(ours.get("vias")), cell(mm, 0)]
        if "error" in theirs:
            row += [theirs["error"], "", "", "", ""]
        else:
            row += [cell(theirs.get("seconds"), 1), cell(theirs.get("cpu_seconds"), 1), cell(theirs.get("open")), cell(theirs.get("vias")),
                    cell(theirs.get("length_mm"), 0)]
        print("| " + " | ".join(row) + " |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
