#!/usr/bin/env python3
"""Checks that every file under src/ reaches only the layers it may.

Reads the #include lines of the C++ files and the import lines of the QML
files, finds the layer of what they name, and fails naming each file that
reaches a layer it must not (docs/architecture.md draws the layers):

    engine -> records -> services (registers) -> screen support, kit
           -> screens -> shell

Usage: scripts/check_layers.py [SOURCE_ROOT]   (default: the project's root)
Exit code 0 when the tree keeps its layers, 1 otherwise.
"""

import os
import re
import sys

# Folder (relative to src/) -> layer. The first prefix that matches wins.
FOLDERS = [
    ("vessa/", "engine"),
    ("support/", "waits"),
    ("records/", "records"),
    ("core/", "core"),
    ("services/", "services"),
    ("calendar/", "calendar"),
    ("data_sources/", "data_sources"),
    ("components/", "kit"),
    ("screens/support/", "screen_support"),
    ("screens/", "screens"),
    ("app/", "shell"),
]

# The layers each layer may reach (itself always). Qt, QCoro and the
# standard library are outside the check.
ALLOWED = {
    "engine": set(),
    "waits": {"engine"},
    "records": {"engine"},
    "core": set(),
    "services": {"records", "core"},
    "calendar": {"records", "services", "kit"},
    "data_sources": {"records", "services"},
    "kit": {"core"},
    "screen_support": {"records", "services", "kit", "core"},
    "screens": {"records", "services", "calendar", "data_sources", "kit", "screen_support",
                "core"},
    "shell": {"records", "services", "calendar", "data_sources", "kit", "screen_support",
              "screens", "core"},
}

# The storage implementation: the files of the data layer that may use the
# engine (the data service and its registers on the embedded store, its
# demo seeding, the backup of the box files, the French text of the
# engine's errors).
STORAGE_IMPLEMENTATION = re.compile(
    r"^services/(vessa_service|vessa_register|stored_box|demo_data|backup_[a-z_]+|user_message)\.(h|cpp)$")

# What the kit may take from the services: the French text of an error and
# of the operation that failed, the error of a file the user named, the
# progress and cancel contract of long work and the thread that runs it
# (headers only, no data), and the rule that no save dialog writes over one
# of the register's own files.
KIT_FROM_SERVICES = {"user_message.h", "write_operation.h", "file_write_error.h",
                     "work_progress.h", "worker_thread.h", "register_files.h"}

# QML modules -> layer. The shell's module `Ornavel` hands the root's
# singletons to QML: the kit may use its theme only, never the data service.
QML_MODULES = {
    "Ornavel.Components": "kit",
    "Ornavel.ScreenSupport": "screen_support",
    "Ornavel.Calendar": "calendar",
    "Ornavel.Backup": "services",
}
SERVICE_SINGLETONS = re.compile(r"\bVessaService\b")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
IMPORT = re.compile(r"^\s*import\s+(Ornavel(?:\.[A-Za-z]+)*)\b")


def layer_of(relative):
    for prefix, layer in FOLDERS:
        if relative.startswith(prefix):
            return layer
    return None


def header_index(src):
    """Header file name -> its paths relative to src/ (includes are by name)."""
    index = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith((".h", ".inc")):
                relative = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                index.setdefault(name, []).append(relative)
    return index


def included_layer(include, index):
    if include.startswith("vessa/"):
        return "engine", include
    name = include.rsplit("/", 1)[-1]
    paths = index.get(name)
    if not paths:
        return None, include  # Qt, QCoro, the standard library
    if "/" in include:
        for path in paths:
            if path.endswith(include):
                return layer_of(path), path
    return layer_of(paths[0]), paths[0]


def check_cpp(relative, text, index):
    layer = layer_of(relative)
    faults = []
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target, path = included_layer(match.group(1), index)
        if target is None or target == layer:
            continue
        if target == "engine" and STORAGE_IMPLEMENTATION.match(relative):
            continue
        if layer == "kit" and target == "services" and path.rsplit("/", 1)[-1] in KIT_FROM_SERVICES:
            continue
        if target not in ALLOWED[layer]:
            faults.append(f"{relative}:{number}: the {layer} layer includes {path} "
                          f"({target} layer), which it must not reach")
    return faults


def check_qml(relative, text):
    layer = layer_of(relative)
    faults = []
    for number, line in enumerate(text.splitlines(), 1):
        match = IMPORT.match(line)
        if match:
            module = match.group(1)
            if module == "Ornavel":
                target = "shell"
            else:
                target = QML_MODULES.get(module, "screens")
            if target != layer and target not in ALLOWED[layer] and not (
                    module == "Ornavel" and layer in ("kit", "calendar", "screens",
                                                      "screen_support")):
                faults.append(f"{relative}:{number}: the {layer} layer imports {module} "
                              f"({target} layer), which it must not reach")
        if layer in ("kit", "calendar") and SERVICE_SINGLETONS.search(line):
            faults.append(f"{relative}:{number}: the {layer} layer uses a service of the "
                          f"shell ({line.strip()}); screens hand it what it shows")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), os.pardir)
    src = os.path.join(root, "src")
    if not os.path.isdir(src):
        print(f"check_layers: no src/ folder under {root}", file=sys.stderr)
        return 2
    index = header_index(src)
    faults = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            if layer_of(relative) is None:
                continue
            if name.endswith((".h", ".cpp", ".in")):
                with open(path, encoding="utf-8") as f:
                    faults += check_cpp(relative, f.read(), index)
            elif name.endswith(".qml"):
                with open(path, encoding="utf-8") as f:
                    faults += check_qml(relative, f.read())
    for fault in sorted(faults):
        print("src/" + fault)
    if faults:
        print(f"check_layers: {len(faults)} reach(es) across the layers", file=sys.stderr)
        return 1
    print("check_layers: every file keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
