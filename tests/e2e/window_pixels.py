#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# window_pixels.py WINDOW PNG: reads the X window's pixels back from the server (Xlib through
# ctypes) and compares them with the PNG the program saved of the same frame. The counters' and
# the clock's corner is left out (the clock runs on between the two); elsewhere at most 0.5 % of
# the pixels may differ (the solver's status may have changed meanwhile). Exits 1 when more do.
import ctypes
import struct
import sys
import zlib


def decode_png(data):
    """Width, height, bytes a pixel and the rows of an 8-bit, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, chunk = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and interlace == 0, "an 8-bit plain PNG"
            bpp = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += chunk
    raw, stride, rows, prev, i = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def main():
    window, png = int(sys.argv[1]), sys.argv[2]
    w, h, bpp, rows = decode_png(open(png, "rb").read())
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    image = x11.XGetImage(display, window, 0, 0, w, h, 0xFFFFFFFF, 2) if display else None
    if not image:
        print("window_pixels: the window could not be read")
        return 1
    counted = differing = 0
    for y in range(0, h, 2):
        row = rows[y]
        for x in range(0, w, 2):
            if x < w * 0.2 and y < h * 0.28:  # the counters and the clock
                continue
            p = x11.XGetPixel(image, x, y)
            counted += 1
            if ((p >> 16) & 255, (p >> 8) & 255, p & 255) != tuple(row[x * bpp:x * bpp + 3]):
                differing += 1
    share = differing / max(counted, 1)
    print(f"window_pixels: {differing} of {counted} pixels differ ({share:.2%})")
    return 1 if share > 0.005 else 0


if __name__ == "__main__":
    sys.exit(main())
