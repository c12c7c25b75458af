#!/usr/bin/python3
"""A scenario that lets the program die under it (as a crash would) and then ends without another
wait: the harness must fail it."""

import signal

import harness


def scenario(s):
    app = s.start_program([s.fixture])
    app.process.send_signal(signal.SIGABRT)
    app.process.wait(timeout=30)


if __name__ == "__main__":
    harness.main(scenario)
