#!/usr/bin/env python3
"""Serves a web build folder on 127.0.0.1 with the headers the game needs.

The game runs worker threads over shared memory, which browsers allow only to a cross-origin
isolated page: every answer carries Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy.
A file with a compressed twin beside it (<file>.br, <file>.gz, written by ./dev web) is answered
with the twin and its Content-Encoding when the browser accepts that encoding and the twin is not
older than the file. Every file carries an ETag and Last-Modified, and a reload of an unchanged
file (If-None-Match, or If-Modified-Since) is answered 304 without a body, twin or not.
    web/serve.py [--port N] [--root build/web]
Prints "serving http://127.0.0.1:PORT/" once it listens (port 0 picks a free one).
"""
import argparse
import datetime
import email.utils
import functools
import http.server
import os
import stat
import sys
import urllib.parse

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


def whole_seconds(st):
    return st.st_mtime_ns // 1_000_000_000


def twin_current(twin, source):
    """Whether `twin` (a stat result, or None) was made from the file as it stands: brotli stamps a
    twin with its source's time cut to whole seconds, so the two are compared in whole seconds."""
    return twin is not None and whole_seconds(twin) >= whole_seconds(source)


def stat_or_none(path):
    try:
        st = os.stat(path)
    except OSError:
        return None
    return st if stat.S_ISREG(st.st_mode) else None


def entity_tag(source, encoding=None, twin=None):
    """A strong tag of one answer's body: the file's time and size, and the twin's encoding and size."""
    tag = f"{source.st_mtime_ns:x}-{source.st_size:x}"
    if encoding:
        tag += f"-{encoding}-{twin.st_size:x}"
    return f'"{tag}"'


def not_modified(headers, etag, source):
    """Whether a conditional GET or HEAD may be answered 304: If-None-Match, when given, decides
    alone; otherwise If-Modified-Since against the file's time (in whole seconds, as sent)."""
    match = headers.get("If-None-Match")
    if match is not None:
        tags = [t.strip() for t in match.split(",")]
        return "*" in tags or any(t.removeprefix("W/") == etag for t in tags)
    since = headers.get("If-Modified-Since")
    if not since:
        return False
    try:
        when = email.utils.parsedate_to_datetime(since)
    except (TypeError, ValueError, IndexError, OverflowError):
        return False
    if when.tzinfo is None:
        when = when.replace(tzinfo=datetime.timezone.utc)
    return whole_seconds(source) <= when.timestamp()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".pck": "application/octet-stream"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith("/"):
            for index in ("index.html", "index.htm"):
                if os.path.isfile(os.path.join(path, index)):
                    path = os.path.join(path, index)
                    break
        source = stat_or_none(path)
        if source is None or path.endswith("/"):
            # Folders without an index, redirects to a folder's slash, and files that are not there.
            return super().send_head()
        encoding, body, twin = None, path, None
        if "Range" not in self.headers:
            allowed = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in TWINS:
                st = stat_or_none(path + suffix) if name in allowed else None
                if twin_current(st, source):
                    encoding, body, twin = name, path + suffix, st
                    break
        etag = entity_tag(source, encoding, twin)
        modified = self.date_time_string(whole_seconds(source))
        if not_modified(self.headers, etag, source):
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", modified)
            self.end_headers()
            return None
        try:
            f = open(body, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", etag)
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
