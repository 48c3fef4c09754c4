#!/usr/bin/env python3
"""web/serve.py's answers: a compressed twin goes to a browser that accepts its encoding, the file
itself to one that does not (or asks for a range, or when the twin is older than the file); a twin
stamped with its file's time cut to whole seconds (as brotli stamps it) counts as current; a
reload of an unchanged file, twin or not, is answered 304 without a body; and every answer carries
the isolation headers.
    serve_test.py <path of web/serve.py>"""
import email.utils
import gzip
import http.client
import os
import subprocess
import sys
import tempfile

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def main():
    serve = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        body = os.urandom(2000) + b"torlune " * 4000

        def write(name, data, mtime_ns):
            p = os.path.join(root, name)
            with open(p, "wb") as f:
                f.write(data)
            os.utime(p, ns=(mtime_ns, mtime_ns))

        # A build's files carry times with a fraction of a second; brotli stamps its twin with the
        # whole seconds of its file's time, gzip's twin is written later.
        built = 1_700_000_000_700_000_000
        whole = built // 1_000_000_000 * 1_000_000_000
        write("torlune.wasm", body, built)
        write("torlune.wasm.gz", gzip.compress(body), built + 2_000_000_000)
        write("torlune.wasm.br", b"brotli twin", whole)
        write("index.pck", body, built)
        write("index.pck.gz", b"stale twin", built - 100_000_000_000)
        write("index.pck.br", b"stale twin", whole - 1_000_000_000)  # a second older: a twin of an older file
        write("index.html", b"<!doctype html>", built)
        proc = subprocess.Popen([sys.executable, serve, "--port", "0", "--root", root], stdout=subprocess.PIPE, text=True)
        try:
            port = int(proc.stdout.readline().strip().rstrip("/").rsplit(":", 1)[1])

            def get(path, headers, method="GET"):
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                c.request(method, path, headers=headers)
                r = c.getresponse()
                data = r.read()
                c.close()
                return r, data

            def isolated(r, what):
                check(r.getheader("Cross-Origin-Opener-Policy") == "same-origin", f"{what}: opener policy")
                check(r.getheader("Cross-Origin-Embedder-Policy") == "require-corp", f"{what}: embedder policy")
                check("Accept-Encoding" in (r.getheader("Vary") or ""), f"{what}: Vary")

            # (path, Accept-Encoding and other headers, the encoding expected, the body expected)
            cases = [
                ("/torlune.wasm", {"Accept-Encoding": "gzip, deflate, br"}, "br", b"brotli twin"),
                ("/torlune.wasm", {"Accept-Encoding": "gzip"}, "gzip", None),
                ("/torlune.wasm", {"Accept-Encoding": "br;q=0, gzip;q=0.5"}, "gzip", None),
                ("/torlune.wasm", {}, None, body),
                ("/torlune.wasm", {"Accept-Encoding": "identity"}, None, body),
                ("/torlune.wasm", {"Accept-Encoding": "gzip, br", "Range": "bytes=0-9"}, None, body),
                ("/index.pck", {"Accept-Encoding": "gzip, br"}, None, body),  # both twins are stale
            ]
            tags = {}  # the ETag of each answer, by its encoding
            for path, headers, encoding, want in cases:
                what = f"{path} {headers}"
                r, data = get(path, headers)
                check(r.status in (200, 206), f"{what}: status {r.status}")
                check(r.getheader("Content-Encoding") == encoding, f"{what}: Content-Encoding {r.getheader('Content-Encoding')}")
                isolated(r, what)
                check(int(r.getheader("Content-Length")) == len(data), f"{what}: Content-Length")
                check(r.getheader("Last-Modified") == email.utils.formatdate(built // 10**9, usegmt=True),
                      f"{what}: Last-Modified {r.getheader('Last-Modified')}")
                etag = r.getheader("ETag") or ""
                check(etag.startswith('"') and etag.endswith('"') and len(etag) > 2, f"{what}: ETag {etag!r}")
                if path == "/torlune.wasm":
                    tags.setdefault(encoding, etag)
                    check(tags[encoding] == etag, f"{what}: ETag {etag} differs from {tags[encoding]}")
                if encoding == "gzip":
                    data = gzip.decompress(data)
                    want = body
                check(data == want, f"{what}: body")
                check(r.getheader("Content-Type") == "application/wasm" or not path.endswith(".wasm"), f"{what}: type")
            check(len(set(tags.values())) == len(tags), f"one ETag for each encoding: {tags}")

            # A reload: the browser names what it holds. (path, Accept-Encoding, the conditions,
            # 304 expected, the encoding of a full answer)
            stamp = email.utils.formatdate(built // 10**9, usegmt=True)
            earlier = email.utils.formatdate(built // 10**9 - 60, usegmt=True)
            br, gz, plain = tags.get("br"), tags.get("gzip"), tags.get(None)
            reloads = [
                ("/torlune.wasm", "gzip, deflate, br", {"If-None-Match": br}, True, "br"),
                ("/torlune.wasm", "gzip, deflate, br", {"If-None-Match": f'"other", W/{br}'}, True, "br"),
                ("/torlune.wasm", "gzip, deflate, br", {"If-Modified-Since": stamp}, True, "br"),
                ("/torlune.wasm", "gzip", {"If-None-Match": gz}, True, "gzip"),
                ("/torlune.wasm", "gzip", {"If-Modified-Since": stamp}, True, "gzip"),
                ("/torlune.wasm", "", {"If-None-Match": plain}, True, None),
                ("/torlune.wasm", "", {"If-Modified-Since": stamp}, True, None),
                # The gzip twin's tag names another body than the brotli twin's.
                ("/torlune.wasm", "gzip, deflate, br", {"If-None-Match": gz}, False, "br"),
                ("/torlune.wasm", "gzip, deflate, br", {"If-None-Match": '"other"'}, False, "br"),
                # If-None-Match decides alone when both are sent.
                ("/torlune.wasm", "br", {"If-None-Match": '"other"', "If-Modified-Since": stamp}, False, "br"),
                ("/torlune.wasm", "br", {"If-Modified-Since": earlier}, False, "br"),
                ("/torlune.wasm", "br", {"If-Modified-Since": "not a date"}, False, "br"),
                ("/index.html", "br", {"If-Modified-Since": stamp}, True, None),
            ]
            for path, accept, conditions, unchanged, encoding in reloads:
                what = f"reload {path} {accept!r} {conditions}"
                r, data = get(path, {"Accept-Encoding": accept, **conditions})
                if unchanged:
                    check(r.status == 304, f"{what}: status {r.status}")
                    check(data == b"", f"{what}: {len(data)} bytes of body")
                    check(r.getheader("ETag") in (br, gz, plain) or path != "/torlune.wasm", f"{what}: ETag {r.getheader('ETag')}")
                else:
                    check(r.status == 200, f"{what}: status {r.status}")
                    check(r.getheader("Content-Encoding") == encoding, f"{what}: Content-Encoding {r.getheader('Content-Encoding')}")
                    check(len(data) == int(r.getheader("Content-Length") or -1) and data, f"{what}: body")
                isolated(r, what)
            # The index of a folder is a file like the others.
            r, _ = get("/", {})
            etag = r.getheader("ETag")
            check(r.status == 200 and etag, f"/: status {r.status}, ETag {etag}")
            r, data = get("/", {"If-None-Match": etag or '"none"'})
            check(r.status == 304 and data == b"", f"reload /: status {r.status}")

            # The update watcher's HEAD sees the same headers without a body.
            r, data = get("/index.pck", {"Accept-Encoding": "gzip"}, "HEAD")
            check(r.status == 200 and data == b"", "HEAD index.pck")
            r, data = get("/torlune.wasm", {"Accept-Encoding": "br"}, "HEAD")
            r2, data = get("/torlune.wasm", {"Accept-Encoding": "br", "If-None-Match": r.getheader("ETag") or ""}, "HEAD")
            check(r2.status == 304 and data == b"", f"HEAD with the twin's ETag: status {r2.status}")
            # A new build of the file: the tags it gave before no longer hold.
            write("torlune.wasm", body + b"!", built + 5_000_000_000)
            r, data = get("/torlune.wasm", {"Accept-Encoding": "", "If-None-Match": plain or '"none"'})
            check(r.status == 200 and data == body + b"!", f"changed file: status {r.status}")
            check(r.getheader("ETag") != plain, "changed file: a new ETag")

        finally:
            proc.terminate()
            proc.wait()
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
