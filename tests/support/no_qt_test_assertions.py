#!/usr/bin/python3
"""Keeps Qt Test's assertion macros and ignored waits out of the GoogleTest cases.

Qt Test's macros (QVERIFY, QCOMPARE, QCOMPARE_EQ, QTRY_..., QVERIFY_THROWS_EXCEPTION, ...) only
return from the function when they fail: under GoogleTest the case then passes. A wait whose
result is thrown away (QTest::qWaitFor(...); spy.wait(...);) lets a case go on as if the
condition held. Waits go through waitUntil and GoogleTest's asserts.

Usage: no_qt_test_assertions.py FOLDER   scans every C++ file below FOLDER
       no_qt_test_assertions.py --self-test
"""

import pathlib
import re
import sys

# Any Qt Test assertion macro, named as a whole word; the call's parenthesis may be on a later line.
MACRO = re.compile(r"\bQ(?:TRY_[A-Z_0-9]+|VERIFY(?:2|_THROWS_EXCEPTION)?|COMPARE(?:_(?:EQ|NE|LT|LE|GT|GE))?"
                   r"|FAIL|SKIP|EXPECT_FAIL|THROW_ON_FAIL|THROW_ON_SKIP)\s*\(")
WAIT_FUNCTION = re.compile(r"(?:\bQTest\s*::\s*)?\bqWait(?:For|ForWindowExposed|ForWindowActive)\s*\(")
SPY_DECLARATION = re.compile(r"\bQSignalSpy\s+(\w+)\s*[({]")
STATEMENT_START = re.compile(r"(?:^|[;{}]|\belse|\(\s*void\s*\))\s*$")


def strip_comments_and_strings(text):
    """Blanks comments and string and character literals, keeping every line break in place."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def findings(text):
    """(line, description) for each offending use in one file's text."""
    code = strip_comments_and_strings(text)
    found = []

    def line_of(offset):
        return code.count("\n", 0, offset) + 1

    for match in MACRO.finditer(code):
        found.append((line_of(match.start()), f"Qt Test macro {match.group(0).rstrip('( ')}"))
    spies = set(SPY_DECLARATION.findall(code))
    waits = list(WAIT_FUNCTION.finditer(code))
    if spies:
        names = "|".join(sorted(map(re.escape, spies)))
        waits += re.finditer(rf"\b(?:{names})\s*(?:\.|->)\s*wait\s*\(", code)
    for match in waits:
        if STATEMENT_START.search(code[:match.start()]):
            found.append((line_of(match.start()), f"the result of {match.group(0).rstrip('( ')} is ignored"))
    return sorted(found)


SELF_TEST_CASES = [
    # (source, number of findings)
    ("QVERIFY(ok);", 1),
    ("QVERIFY2(ok, \"why\");", 1),
    ("QCOMPARE(a, b);", 1),
    ("QCOMPARE_EQ(a, b);\nQCOMPARE_NE(a, b);\nQCOMPARE_LT(a, b);", 3),
    ("QCOMPARE_LE(a, b); QCOMPARE_GT(a, b); QCOMPARE_GE(a, b);", 3),
    ("QVERIFY_THROWS_EXCEPTION(std::exception, f());", 1),
    ("QTRY_VERIFY(ok);", 1),
    ("QTRY_COMPARE_WITH_TIMEOUT\n    (a, b, 100);", 1),
    ("QTRY_VERIFY\n(\nok);", 1),
    ("QFAIL(\"no\"); QSKIP(\"no\"); QEXPECT_FAIL(\"\", \"no\", Abort);", 3),
    ("QTest::qWaitFor([] { return ok; });", 1),
    ("    QTest::qWaitFor(\n        [] { return ok; }, 1000);", 1),
    ("if (x) { qWaitFor([] { return ok; }); }", 1),
    ("QTest::qWaitForWindowExposed(&window);", 1),
    ("QSignalSpy spy(&o, &O::changed);\nspy.wait(1000);", 1),
    ("QSignalSpy spy{&o, &O::changed};\nx = 1;\n  spy.wait();", 1),
    # Fine: the results are asserted, the names are only text, or the wait is another type's.
    ("ASSERT_TRUE(QTest::qWaitFor([] { return ok; }));", 0),
    ("ASSERT_TRUE(\n    QTest::qWaitFor([] { return ok; }));", 0),
    ("const bool shown = QTest::qWaitForWindowExposed(&window);", 0),
    ("QSignalSpy spy(&o, &O::changed);\nASSERT_TRUE(spy.wait(1000));", 0),
    ("released.wait(lock, [this] { return open; });", 0),
    ("// QVERIFY(ok) is not used here\nconst char *t = \"QCOMPARE(a, b)\";", 0),
    ("EXPECT_TRUE(QVERIFYING(x));", 0),
]


def self_test():
    failures = 0
    for source, expected in SELF_TEST_CASES:
        got = findings(source)
        if len(got) != expected:
            failures += 1
            print(f"self-test: {source!r}: expected {expected} finding(s), got {got}")
    print("self-test passed" if not failures else f"self-test: {failures} case(s) failed")
    return 1 if failures else 0


def scan(folder):
    status = 0
    for path in sorted(pathlib.Path(folder).rglob("*")):
        if path.suffix not in (".cpp", ".h", ".hpp", ".cc") or not path.is_file():
            continue
        for line, description in findings(path.read_text(errors="replace")):
            print(f"{path}:{line}: {description}")
            status = 1
    return status


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(scan(sys.argv[1]))
