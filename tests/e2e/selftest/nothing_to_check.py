#!/usr/bin/python3
"""A scenario with nothing to check: it only needs its desktop to start."""

import harness


def scenario(s):
    pass


if __name__ == "__main__":
    harness.main(scenario)
