#!/usr/bin/env python3
"""The platform layer (src/platform) lies below every other subsystem: none of its files may
include a header of another one, or the layers would depend on each other both ways. Prints each
include that does and fails; --self-test checks the check itself."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.MULTILINE)


def includes_from_above(text):
    return [subsystem for subsystem in INCLUDE.findall(text) if subsystem != "platform"]


def self_test():
    assert includes_from_above('#include "platform/FilePath.h"\n#include <QFile>\n') == []
    assert includes_from_above('#include "fileops/PartialFiles.h"\n') == ["fileops"]
    assert includes_from_above('  #  include "model/Settings.h"\n') == ["model"]
    assert includes_from_above('#include "Local.h"\n') == []
    return 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    platform = pathlib.Path(arguments[0])
    failures = 0
    for path in sorted(platform.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for subsystem in includes_from_above(path.read_text(encoding="utf-8", errors="replace")):
            print(f"{path}: includes a header of {subsystem}/")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
