#!/usr/bin/env python3
# Writes cmake/StartupFunctions.txt: the functions of Norvik.so and orvanta-host that run
# while the host starts on each file (by default the shipped C sample), draws its window and
# quits, as the linker names them. The build lays them out side by side
# (cmake/StartupOrder.cmake). Run it under a display after a build (with valgrind
# installed), when the start has changed much:
#   xvfb-run -a scripts/startup-functions.py [FILE...]
import os
import re
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
binaries = os.path.join(root, "build", "bin")
files = [os.path.abspath(name) for name in sys.argv[1:]] or [os.path.join(root, "data", "Samples", "WordCount.c")]
ours = ("/Norvik.so", "/orvanta-host")


def executed_functions(profile):
    """The functions of our binaries that the call profile saw run."""
    objects, functions, current, found = {}, {}, None, set()
    entry = re.compile(r"^(ob|cob|fn|cfn)=\((\d+)\)(?: (.*))?$")
    with open(profile, errors="replace") as lines:
        for line in lines:
            match = entry.match(line.rstrip("\n"))
            if not match:
                continue
            kind, number, name = match.groups()
            names = objects if kind.endswith("ob") else functions
            if name:
                names[number] = name
            if kind == "ob":
                current = objects[number]
            elif kind == "fn" and current.endswith(ours) and re.fullmatch(r"[A-Za-z_][\w.$]*", functions[number]):
                found.add(functions[number])
    return found


def start_functions(file):
    """The functions of our binaries that run when the host starts on the file and quits."""
    with tempfile.TemporaryDirectory() as folder:
        environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                           XDG_DATA_HOME=os.path.join(folder, "data"), QT_QPA_PLATFORM="xcb")
        profile = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
                        os.path.join(binaries, "orvanta-host"), "--screenshot", os.path.join(folder, "window.png"),
                        file], env=environment, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return executed_functions(profile)


functions = sorted(set().union(*(start_functions(file) for file in files)))

with open(os.path.join(root, "cmake", "StartupFunctions.txt"), "w") as listing:
    listing.writelines(name + "\n" for name in functions)
print(len(functions), "functions")
