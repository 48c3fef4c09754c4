#!/usr/bin/env python3
"""Browser tests of the web build: build/web/ served on loopback, driven in headless chromium.

    web_browser_test.py WEB_DIR CASE [--artifacts DIR]
Each CASE is one CTest test (label web). The game's page is served with the headers a host must
send (web/serve.py); screenshots land in the artifacts folder.
"""
import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
import png_image  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(HERE))


class Host:
    """web/serve.py on a free loopback port, for the life of one case."""

    def __init__(self, root):
        self.proc = subprocess.Popen([sys.executable, os.path.join(SOURCE, "web", "serve.py"), "--port", "0",
                                      "--root", root], stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("serving "):
            raise RuntimeError("the page server did not start")
        self.url = line.split()[1]

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def wait_for_drawn_frame(browser, shot, timeout=60.0):
    """Screenshots until the page shows more than a flat colour; answers the seconds it took."""
    start = time.time()
    while time.time() - start < timeout:
        browser.screenshot(shot)
        if png_image.spread(shot) > 12:
            return time.time() - start
        time.sleep(0.1)
    raise TimeoutError("the start screen never drew; console:\n" + "\n".join(browser.console()[-30:]))


def case_start_screen(browser, host, artifacts):
    loaded = time.time()
    browser.open(host.url)
    browser.wait_for("typeof Module === 'object' && Module.calledRun === true", timeout=60)
    shot = os.path.join(artifacts, "web_start_screen.png")
    seconds = wait_for_drawn_frame(browser, shot)
    print(f"first drawn start-screen frame {time.time() - loaded:.2f} s after the page load "
          f"({seconds:.2f} s of polling)")
    errors = [line for line in browser.console() if "Aborted" in line or "exception" in line.lower()]
    assert not errors, errors


CASES = {"start_screen": case_start_screen}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("web_dir")
    ap.add_argument("case", choices=sorted(CASES))
    ap.add_argument("--artifacts", default=os.environ.get("TORLUNE_TEST_ARTIFACTS", "."))
    a = ap.parse_args()
    if not os.path.exists(os.path.join(a.web_dir, "torlune.wasm")):
        print(f"no web build in {a.web_dir} (run ./dev web)")
        return 1
    if not cdp.chromium_path():
        print("chromium is not installed")
        return 1
    os.makedirs(a.artifacts, exist_ok=True)
    host = Host(a.web_dir)
    browser = cdp.Browser()
    try:
        CASES[a.case](browser, host, a.artifacts)
    finally:
        browser.close()
        host.close()
    print(f"web {a.case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
