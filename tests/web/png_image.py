"""Reads 8-bit RGB/RGBA PNG files (what chromium and the game write) into rows of pixels."""
import struct
import zlib


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack("!I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack("!IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB(A) non-interlaced PNGs are read")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def grid_colors(path, cols=8, rows=6):
    """Mean RGB of each cell of a cols x rows grid: a coarse picture to compare loosely."""
    w, h, ch, px = read_png(open(path, "rb").read())
    out = []
    for gy in range(rows):
        for gx in range(cols):
            acc, n = [0, 0, 0], 0
            for y in range(gy * h // rows, (gy + 1) * h // rows, 4):
                line = px[y]
                for x in range(gx * w // cols, (gx + 1) * w // cols, 4):
                    for k in range(3):
                        acc[k] += line[x * ch + k]
                    n += 1
            out.append(tuple(v / max(n, 1) for v in acc))
    return out


def spread(path):
    """How far the grid's cells differ from their mean: near 0 for a blank page."""
    cells = grid_colors(path)
    mean = [sum(c[k] for c in cells) / len(cells) for k in range(3)]
    return max(sum(abs(c[k] - mean[k]) for k in range(3)) for c in cells)
