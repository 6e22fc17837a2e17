#!/usr/bin/env python3
"""The peak memory of the real Veltrane program while it captures one large text: the highest
resident size it reaches from the moment the text is offered until the text is its newest slot
and its history row is written, over the resident size just before. Run it on two builds to
compare them; it judges nothing.

    python3 bench/program/capture_peak.py [PROGRAM] [--megabytes 100] [--driver DRIVER]

PROGRAM defaults to build/release/veltrane, DRIVER to the clipboard driver of the same build. The
program's size limits are raised in its option file so that the text is captured at all. Needs
root for /proc/PID/clear_refs, which resets the peak before the text is offered.
"""

import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402  (the program benchmark's desktop, sandbox, driver and program)


def status_kb(pid, key):
    for line in (bench.read_bytes(f"/proc/{pid}/status") or b"").decode().splitlines():
        name, _, value = line.partition(":")
        if name == key:
            return int(value.split()[0])
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?",
                        default=os.path.join(bench.REPO, "build/release/veltrane"))
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--driver")
    options = parser.parse_args()
    driver_binary = options.driver or os.path.join(
        os.path.dirname(os.path.abspath(options.program)), "bench/veltrane_clipboard_driver")

    desktop = bench.Desktop()
    sandbox = bench.Sandbox("peak", desktop)
    program = bench.Veltrane(sandbox, options.program)
    limit = 4 * options.megabytes
    with open(os.path.join(program.data, "option"), "ab") as file:
        file.write(f"\r\n[limits]\r\nFormatMB={limit}\r\nCaptureMB={limit}\r\n".encode())
    driver = bench.Driver(driver_binary, sandbox)
    try:
        program.start()
        if bench.wait_for(lambda: program.pids(), 10, 0.05) is None:
            raise RuntimeError("the program did not start")
        driver.offer("warm-up")
        if bench.wait_for(lambda: program.has_captured("warm-up"), 30, 0.01) is None:
            raise RuntimeError("the warm-up text was not captured")
        time.sleep(2)
        pid = program.pids()[0]
        text_path = sandbox.path("tmp/large.txt")
        text = bench.realistic_text("large", options.megabytes * 1024 * 1024, random.Random(1))
        with open(text_path, "w") as file:
            file.write(text)
        first_line = text.split("\n", 1)[0]
        del text

        before = status_kb(pid, "VmRSS")
        with open(f"/proc/{pid}/clear_refs", "w") as file:
            file.write("5")
        started = time.monotonic()
        driver.offer_file(text_path)
        if bench.wait_for(lambda: program.has_newest_line(first_line), 300, 0.05) is None:
            raise RuntimeError("the large text was not captured")
        if bench.wait_for(lambda: program.count_in_history("large") >= 1, 300, 0.05) is None:
            raise RuntimeError("the large text has no history row")
        captured = time.monotonic() - started
        peak = status_kb(pid, "VmHWM")
        print(f"text: {options.megabytes} MB, captured with its history row in {captured:.1f} s")
        print(f"resident before: {before / 1024:.1f} MB, peak: {peak / 1024:.1f} MB, "
              f"peak over before: {(peak - before) / 1024:.1f} MB "
              f"({(peak - before) / (options.megabytes * 1024):.2f} x the text)")
    finally:
        driver.close()
        program.stop()
        sandbox.remove()
        desktop.close()


if __name__ == "__main__":
    main()
