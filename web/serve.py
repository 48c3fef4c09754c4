#!/usr/bin/env python3
"""Serves a web build folder on 127.0.0.1 with the headers the game needs.

The game runs worker threads over shared memory, which browsers allow only to a cross-origin
isolated page: every answer carries Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy.
A file with a compressed twin beside it (<file>.br, <file>.gz, written by ./dev web) is answered
with the twin and its Content-Encoding when the browser accepts that encoding.
    web/serve.py [--port N] [--root build/web]
Prints "serving http://127.0.0.1:PORT/" once it listens (port 0 picks a free one).
"""
import argparse
import functools
import http.server
import os
import sys

# Brotli first: it is the smaller of the two.
TWINS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".pck": "application/octet-stream"}

    def send_head(self):
        self._encoding = None
        path = self.translate_path(self.path)
        if os.path.isfile(path) and "Range" not in self.headers:
            allowed = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in TWINS:
                twin = path + suffix
                if name in allowed and os.path.isfile(twin) and os.path.getmtime(twin) >= os.path.getmtime(path):
                    return self._send_twin(path, twin, name)
        return super().send_head()

    def _send_twin(self, path, twin, encoding):
        try:
            f = open(twin, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
        self.end_headers()
        return f

    def end_headers(self):
        # Every page of the origin is isolated alike: a same-origin pop-up with another opener
        # policy would be cut off from the game's page.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        # Answers differ with the browser's Accept-Encoding: a cache between must keep them apart.
        self.send_header("Vary", "Accept-Encoding")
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
