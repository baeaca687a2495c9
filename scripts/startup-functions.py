#!/usr/bin/env python3
# Writes cmake/StartupOrder.ld: the code sections of the functions of Norvik.so and
# orvanta-host that run while the host starts on each file (by default the shipped C
# sample), draws its window and quits, gathered into one output section that the linker
# puts before the rest of the code (cmake/StartupOrder.cmake). Run it under a display
# after a build of the default preset (with valgrind installed), when the start has
# changed much:
#   xvfb-run -a scripts/startup-functions.py [FILE...]
import glob
import os
import re
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.join(root, "build")
files = [os.path.abspath(name) for name in sys.argv[1:]] or [os.path.join(root, "data", "Samples", "WordCount.c")]
# Our binaries; valgrind names code outside their ".text" (the start's own section) "???".
ours = ("/Norvik.so", "/orvanta-host", "???")


def executed_functions(profile):
    """The symbols of our binaries' functions that the call profile saw run."""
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
            elif kind == "fn" and current.endswith(ours):
                found.add(functions[number].split("'")[0])  # callgrind marks recursion with '
    return found


def start_functions(file):
    """The functions of our binaries that run when the host starts on the file and quits."""
    with tempfile.TemporaryDirectory() as folder:
        environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                           XDG_DATA_HOME=os.path.join(folder, "data"), QT_QPA_PLATFORM="xcb")
        profile = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + profile,
                        os.path.join(build, "bin", "orvanta-host"), "--screenshot",
                        os.path.join(folder, "window.png"), file],
                       env=environment, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return executed_functions(profile)


def function_sections():
    """Each function symbol of the objects linked into the two binaries, and its section."""
    objects = glob.glob(os.path.join(build, "CMakeFiles", "norvik_*.dir", "**", "*.o"), recursive=True)
    objects += glob.glob(os.path.join(build, "host", "*", "CMakeFiles", "*.dir", "**", "*.o"), recursive=True)
    sections = {}
    for listing in subprocess.run(["objdump", "-t"] + objects, capture_output=True, text=True, check=True).stdout.splitlines():
        # value, flags (a function's hold "F"), section, size, [.hidden] name
        fields = listing.split()
        section = next((field for field in fields if field.startswith(".text.")), None)
        if section and "F" in listing[17:25]:
            sections[fields[-1]] = section
    return sections


functions = set().union(*(start_functions(file) for file in files))
sections = function_sections()
chosen = sorted({sections[name] for name in functions if name in sections})
with open(os.path.join(root, "cmake", "StartupOrder.ld"), "w") as script:
    script.write("/* Written by scripts/startup-functions.py: the code a start of the host runs, first. */\n")
    script.write("SECTIONS\n{\n  .text.start : {\n")
    script.writelines("    *(%s)\n" % section for section in chosen)
    script.write("  }\n}\nINSERT BEFORE .text;\n")
print(len(chosen), "sections of", len(functions), "functions")
