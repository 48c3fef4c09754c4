#!/usr/bin/env python3
"""web/serve.py's answers: a compressed twin goes to a browser that accepts its encoding, the file
itself to one that does not (or asks for a range, or when the twin is older than the file), and
every answer carries the isolation headers.
    serve_test.py <path of web/serve.py>"""
import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import time

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def main():
    serve = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        body = os.urandom(2000) + b"torlune " * 4000
        with open(os.path.join(root, "torlune.wasm"), "wb") as f:
            f.write(body)
        with open(os.path.join(root, "torlune.wasm.gz"), "wb") as f:
            f.write(gzip.compress(body))
        with open(os.path.join(root, "torlune.wasm.br"), "wb") as f:
            f.write(b"brotli twin")
        with open(os.path.join(root, "index.pck"), "wb") as f:
            f.write(body)
        with open(os.path.join(root, "index.pck.gz"), "wb") as f:
            f.write(b"stale twin")
        old = time.time() - 100
        os.utime(os.path.join(root, "index.pck.gz"), (old, old))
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

            # (path, Accept-Encoding and other headers, the encoding expected, the body expected)
            cases = [
                ("/torlune.wasm", {"Accept-Encoding": "gzip, deflate, br"}, "br", b"brotli twin"),
                ("/torlune.wasm", {"Accept-Encoding": "gzip"}, "gzip", None),
                ("/torlune.wasm", {"Accept-Encoding": "br;q=0, gzip;q=0.5"}, "gzip", None),
                ("/torlune.wasm", {}, None, body),
                ("/torlune.wasm", {"Accept-Encoding": "identity"}, None, body),
                ("/torlune.wasm", {"Accept-Encoding": "gzip, br", "Range": "bytes=0-9"}, None, body),
                ("/index.pck", {"Accept-Encoding": "gzip"}, None, body),  # the twin is stale
            ]
            for path, headers, encoding, want in cases:
                what = f"{path} {headers}"
                r, data = get(path, headers)
                check(r.status in (200, 206), f"{what}: status {r.status}")
                check(r.getheader("Content-Encoding") == encoding, f"{what}: Content-Encoding {r.getheader('Content-Encoding')}")
                check(r.getheader("Cross-Origin-Opener-Policy") == "same-origin", f"{what}: opener policy")
                check(r.getheader("Cross-Origin-Embedder-Policy") == "require-corp", f"{what}: embedder policy")
                check("Accept-Encoding" in (r.getheader("Vary") or ""), f"{what}: Vary")
                check(int(r.getheader("Content-Length")) == len(data), f"{what}: Content-Length")
                if encoding == "gzip":
                    data = gzip.decompress(data)
                    want = body
                check(data == want, f"{what}: body")
                check(r.getheader("Content-Type") == "application/wasm" or not path.endswith(".wasm"), f"{what}: type")
            # The update watcher's HEAD sees the same headers without a body.
            r, data = get("/index.pck", {"Accept-Encoding": "gzip"}, "HEAD")
            check(r.status == 200 and data == b"", "HEAD index.pck")
        finally:
            proc.terminate()
            proc.wait()
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
