#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""--help and the manual page list the same options, in the same order, with the same
argument names.
  manual_options_test.py PROGRAM MANUAL_PAGE"""
import re
import subprocess
import sys

program, manual = sys.argv[1], sys.argv[2]

help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
# "  --data-dir DIR   keep ..." -> ("--data-dir", "DIR"); the argument is one upper-case word.
from_help = [(m[1], m[2] or "") for m in re.finditer(r"^  (--[a-z-]+)(?: ([A-Z][A-Za-z]*))?(?:\s|$)", help_text, re.M)]

page = open(manual, encoding="utf-8").read()
section = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", page, re.M | re.S)
assert section, "the manual page has no OPTIONS section"
from_page = []
lines = section.group(1).splitlines()
for i, line in enumerate(lines):
    if line == ".TP" and i + 1 < len(lines):
        # ".BI \-\-data\-dir " DIR"" -> ("--data-dir", "DIR")
        m = re.match(r'^\.BI? (\S+)(?: "\s*([^"]*)")?$', lines[i + 1].replace("\\-", "-"))
        assert m, f"option line not understood: {lines[i + 1]}"
        from_page.append((m[1], m[2] or ""))

if not from_help:
    sys.exit("no options found in --help")
if from_help != from_page:
    sys.exit(f"--help and the manual page differ:\n  --help: {from_help}\n  manual: {from_page}")
print(f"manual options: ok ({len(from_help)})")
