#!/usr/bin/env python3
"""Serves a web build folder on 127.0.0.1 with the headers the game needs.

The game runs worker threads over shared memory, which browsers allow only to a cross-origin
isolated page: every answer carries Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy.
    web/serve.py [--port N] [--root build/web]
Prints "serving http://127.0.0.1:PORT/" once it listens (port 0 picks a free one).
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # Every page of the origin is isolated alike: a same-origin pop-up with another opener
        # policy would be cut off from the game's page.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--root", default="build/web")
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), functools.partial(Handler, directory=a.root))
    server.verbose = a.verbose
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
