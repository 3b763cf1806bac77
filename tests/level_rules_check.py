#!/usr/bin/env python3
"""The rules the levels keep beyond having no loop (include_levels_check.sh):

- a test under tests/F, F a folder of src/, includes headers of F and of the folders F's sources
  include, directly or through others, only: the headers it reaches through the tests' own
  helpers count too;
- the core (src outside ui/ and app/) reaches the system through platform/ only: no system
  header and no std::filesystem outside it;
- no throw outside the 7z header's parser, whose reader unwinds on the first malformed byte.

Usage: level_rules_check.py ROOT
"""
import os
import re
import sys

root = sys.argv[1]
src, tests = os.path.join(root, "src"), os.path.join(root, "tests")
include = re.compile(r'^#include "([^"]+)"', re.M)
system_header = re.compile(r"^#include <(sys/[^>]+|unistd\.h|fcntl\.h|dirent\.h|pwd\.h|grp\.h|signal\.h|"
                           r"filesystem|limits\.h|dlfcn\.h|poll\.h|spawn\.h)>", re.M)
core_exempt = ("platform", "ui", "app")
problems = []


def sources(top):
    for folder, _, files in os.walk(top):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, top), open(path, encoding="utf-8").read()


def folder_of(path):
    return path.split("/")[0]


# The folders each src folder reaches through its includes.
reach = {}
for path, text in sources(src):
    for header in include.findall(text):
        if os.path.exists(os.path.join(src, header)) and "/" in header:
            reach.setdefault(folder_of(path), set()).add(folder_of(header))
changed = True
while changed:
    changed = False
    for folder, below in reach.items():
        more = set().union(*(reach.get(b, set()) for b in below)) - below
        if more:
            below |= more
            changed = True

# What a test file reaches: src headers directly, and through the tests' helpers.
helpers = {path: text for path, text in sources(tests)}


def reached(text, seen):
    folders = set()
    for header in include.findall(text):
        if header in helpers and header not in seen:
            seen.add(header)
            if folder_of(header) != "support":
                folders.add(folder_of(header))
            folders |= reached(helpers[header], seen)
        elif os.path.exists(os.path.join(src, header)):
            folders.add(folder_of(header))
    return folders


for path, text in helpers.items():
    folder = folder_of(path)
    if not path.endswith("_test.cpp"):
        continue
    if not os.path.isdir(os.path.join(src, folder)):
        problems.append(f"tests/{path} is in no folder of src/: a test lives at the level it tests")
        continue
    allowed = {folder} | reach.get(folder, set())
    for above in sorted(reached(text, set()) - allowed):
        problems.append(f"tests/{path} reaches {above}/, which is not below {folder}/")

for path, text in sources(src):
    folder = folder_of(path)
    if folder in core_exempt or "/" not in path:
        continue
    for header in system_header.findall(text):
        problems.append(f"src/{path} includes <{header}>: the system is reached through platform/")
    if "std::filesystem" in text:
        problems.append(f"src/{path} uses std::filesystem: the system is reached through platform/")
    if path != "archive/seven_zip_header.cpp" and re.search(r"\bthrow\b", re.sub(r"//[^\n]*", "", text)):
        problems.append(f"src/{path} throws: failures are returned as a Status")

for problem in problems:
    print(problem, file=sys.stderr)
if not problems:
    print(f"tests of {len(reach)} folders within their levels; the core reaches the system through platform/")
sys.exit(1 if problems else 0)
