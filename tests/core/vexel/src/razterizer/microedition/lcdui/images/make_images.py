#!/usr/bin/env python3
"""Writes the decoder fixtures and their expected pixels.

The pictures are written byte by byte here, so that each one holds exactly the chunks and
records a test needs. The expected pixels come from ImageMagick (convert to raw RGBA), mapped
the way the decoders map colours: RGB565 keeps the top bits of each channel and a pixel of
alpha 0 becomes the colour key 0xF81F. Tests read the results and never run this script.

Run from this folder: python3 make_images.py   (needs ImageMagick's /usr/bin/convert)

fuzz-*.gif are inputs the fuzz target found (fuzz/graphics), kept as they were; this script
does not make them.
"""
import struct
import subprocess
import zlib

CONVERT = "/usr/bin/convert"
KEY = 0xF81F


# ---------------------------------------------------------------- pictures as rows of values

def pattern(width, height, fn):
    return [[fn(x, y) for x in range(width)] for y in range(height)]


def rgb_pattern(width, height):
    return pattern(width, height, lambda x, y: ((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256,
                                                (x * 71 ^ y * 29) % 256))


# ---------------------------------------------------------------- PNG

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(path, width, height, color_type, depth, rows, palette=None, trns=None, interlace=False):
    """rows: per pixel a tuple of samples (grey, rgb, index, grey+alpha or rgba)."""
    def raw(pixels):
        return b"".join(b"\0" + pack_row([s for p in row for s in p], depth) for row in pixels)
    if interlace:
        data = b""
        for x0, y0, dx, dy in ADAM7:
            sub = [[rows[y][x] for x in range(x0, width, dx)] for y in range(y0, height, dy)]
            if sub and sub[0]:
                data += raw(sub)
    else:
        data = raw(rows)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0,
                                      1 if interlace else 0))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(out)


# ---------------------------------------------------------------- GIF

def lzw(indices, min_code_size=8):
    """Literal codes only, with a clear code before the table would need wider codes."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    room = (1 << width) - (end + 1) - 1
    codes, run = [clear], 0
    for i in indices:
        if run == room:
            codes.append(clear)
            run = 0
        codes.append(i)
        run += 1
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255])
                      for i in range(0, len(out), 255))
    return bytes([min_code_size]) + blocks + b"\0"


def color_table(colors):
    size = 2
    while size < len(colors):
        size *= 2
    colors = list(colors) + [(0, 0, 0)] * (size - len(colors))
    return size.bit_length() - 2, b"".join(bytes(c) for c in colors)


def gce(delay, disposal=0, transparent=None):
    flags = (disposal << 2) | (1 if transparent is not None else 0)
    return b"\x21\xf9\x04" + struct.pack("<BHB", flags, delay, transparent or 0) + b"\0"


def frame(left, top, rows, local=None, interlace=False):
    height, width = len(rows), len(rows[0])
    flags = 0x40 if interlace else 0
    table = b""
    if local:
        bits, table = color_table(local)
        flags |= 0x80 | bits
    order = list(range(height))
    if interlace:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
    indices = [i for y in order for i in rows[y]]
    return b"\x2c" + struct.pack("<HHHHB", left, top, width, height, flags) + table + lzw(indices)


def gif(path, width, height, colors, parts, background=0, version=b"GIF89a"):
    flags, table = 0, b""
    if colors:
        bits, table = color_table(colors)
        flags = 0x80 | 0x70 | bits
    out = version + struct.pack("<HHBBB", width, height, flags, background, 0) + table
    open(path, "wb").write(out + b"".join(parts) + b"\x3b")


# ---------------------------------------------------------------- JPEG

def jpeg(path, width, height, rows, grey=False):
    ppm = "P6 %d %d 255\n" % (width, height)
    data = ppm.encode() + b"".join(bytes(p) for row in rows for p in row)
    kind = ["-colorspace", "Gray", "-type", "Grayscale"] if grey else []
    subprocess.run([CONVERT, "ppm:-", *kind, "-quality", "90", "-sampling-factor", "2x2",
                    "jpg:" + path], input=data, check=True)


def exif_copy(source, path):
    """The same picture opening with an Exif segment instead of the JFIF one."""
    data = open(source, "rb").read()
    assert data[2:4] == b"\xff\xe0"
    length = struct.unpack(">H", data[4:6])[0]
    tiff = b"MM\0\x2a\0\0\0\x08\0\0"
    app1 = b"\xff\xe1" + struct.pack(">H", 2 + 6 + len(tiff)) + b"Exif\0\0" + tiff
    open(path, "wb").write(data[:2] + app1 + data[4 + length:])


# ---------------------------------------------------------------- expected pixels

def frames_rgba(path):
    """Every frame ImageMagick makes of the file, coalesced, as (width, height, rgba bytes)."""
    sizes = subprocess.run([CONVERT, path, "-coalesce", "-format", "%w %h\n", "info:"],
                           capture_output=True, check=True, text=True).stdout.split("\n")
    data = subprocess.run([CONVERT, path, "-coalesce", "-depth", "8", "rgba:-"],
                          capture_output=True, check=True).stdout
    out, at = [], 0
    for line in filter(None, sizes):
        w, h = map(int, line.split())
        out.append((w, h, data[at:at + w * h * 4]))
        at += w * h * 4
    assert at == len(data), path
    return out


def to_rgb565(rgba, keep_alpha_zero=True):
    words = []
    for i in range(0, len(rgba), 4):
        r, g, b, a = rgba[i:i + 4]
        words.append(KEY if keep_alpha_zero and a == 0 else (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
    return struct.pack("<%dH" % len(words), *words)


def to_argb(rgba):
    return b"".join(struct.pack("<I", a << 24 | r << 16 | g << 8 | b)
                    for r, g, b, a in zip(*[iter(rgba)] * 4))


def expect(path, frame_index=0, argb=False, key=True, suffix="", crop=None):
    w, h, rgba = frames_rgba(path)[frame_index]
    if crop:
        cw, ch = crop
        rgba = b"".join(rgba[y * w * 4:(y * w + cw) * 4] for y in range(ch))
    name = path.rsplit(".", 1)[0] + suffix
    if argb:
        open(name + ".argb", "wb").write(to_argb(rgba))
    else:
        open(name + ".rgb565", "wb").write(to_rgb565(rgba, key))


# ---------------------------------------------------------------- the fixtures

def main():
    W, H = 13, 7
    for depth in (1, 2, 4, 8, 16):
        top = (1 << depth) - 1
        rows = pattern(W, H, lambda x, y: ((x + 3 * y) % (top + 1) if depth < 8
                                           else ((x * 19 + y * 41) % 256) * (257 if depth == 16 else 1),))
        png("grey%d.png" % depth, W, H, 0, depth, rows)
        expect("grey%d.png" % depth)
    png("rgb.png", W, H, 2, 8, rgb_pattern(W, H))
    expect("rgb.png")
    rgb16 = [[tuple(c * 257 for c in p) for p in row] for row in rgb_pattern(W, H)]
    png("rgb16.png", W, H, 2, 16, rgb16)
    expect("rgb16.png")
    palette = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (250, 250, 250), (12, 34, 56), (200, 100, 0)]
    indices = pattern(W, H, lambda x, y: ((x + y) % len(palette),))
    png("palette4.png", W, H, 3, 4, indices, palette=palette)
    expect("palette4.png")
    png("palette-key.png", W, H, 3, 8, indices, palette=palette, trns=bytes([255, 255, 0]))
    expect("palette-key.png")
    # Only alpha 0 is transparent: entries of alpha 1, 127, 128 and 254 are drawn opaque.
    png("palette-partial.png", W, H, 3, 8, indices, palette=palette,
        trns=bytes([1, 0, 127, 128, 254]))
    w, h, rgba = frames_rgba("palette-partial.png")[0]
    opaque = bytearray(rgba)
    for i in range(3, len(opaque), 4):
        opaque[i] = 0 if opaque[i] == 0 else 255
    open("palette-partial.rgb565", "wb").write(to_rgb565(bytes(opaque)))
    grey_alpha = pattern(W, H, lambda x, y: ((x * 20 + y) % 256, (x * 40 + y * 7) % 256))
    png("grey-alpha.png", W, H, 4, 8, grey_alpha)
    expect("grey-alpha.png", key=False)
    rgba = pattern(W, H, lambda x, y: rgb_pattern(W, H)[y][x] + ((x * 23 + y * 31) % 256,))
    png("rgba.png", W, H, 6, 8, rgba)
    expect("rgba.png", argb=True)
    # A single transparent colour of a grey or RGB picture is not a key: those pixels stay.
    png("grey-trns.png", W, H, 0, 8, pattern(W, H, lambda x, y: ((x * 19) % 256,)),
        trns=struct.pack(">H", 38))
    expect("grey-trns.png", key=False)
    png("rgb-trns.png", W, H, 2, 8, rgb_pattern(W, H), trns=struct.pack(">HHH", 37, 5, 71))
    expect("rgb-trns.png", key=False)
    IW, IH = 13, 11
    png("interlaced.png", IW, IH, 2, 8, rgb_pattern(IW, IH), interlace=True)
    expect("interlaced.png")
    irgba = pattern(IW, IH, lambda x, y: rgb_pattern(IW, IH)[y][x] + ((x * 13 + y * 3) % 256,))
    png("interlaced-rgba.png", IW, IH, 6, 8, irgba, interlace=True)
    expect("interlaced-rgba.png", argb=True)

    JW, JH = 32, 24
    jpeg("photo.jpg", JW, JH, rgb_pattern(JW, JH))
    expect("photo.jpg")
    exif_copy("photo.jpg", "exif.jpg")
    jpeg("grey.jpg", JW, JH, rgb_pattern(JW, JH), grey=True)

    colors = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 128, 255), (20, 200, 60)]
    GW, GH = 9, 6
    plain = pattern(GW, GH, lambda x, y: (x + 2 * y) % 5)
    gif("single.gif", GW, GH, colors, [frame(0, 0, plain)], version=b"GIF87a")
    expect("single.gif")
    frames = [pattern(GW, GH, lambda x, y, k=k: (x + y + k) % 5) for k in range(3)]
    gif("animated.gif", GW, GH, colors,
        [gce(0) + frame(0, 0, frames[0]), gce(5) + frame(0, 0, frames[1]), frame(0, 0, frames[2])])
    for i in range(3):
        expect("animated.gif", i, suffix=".%d" % i)
    gif("transparent.gif", GW, GH, colors, [gce(0, 0, 2) + frame(0, 0, plain)])
    expect("transparent.gif")
    interlaced = pattern(GW, 11, lambda x, y: (x * y + y) % 5)
    gif("interlaced-rows.gif", GW, 11, colors, [frame(0, 0, interlaced, interlace=True)])
    expect("interlaced-rows.gif")
    # Disposal 2 of a frame with a transparent index clears its area to transparency.
    small = pattern(4, 3, lambda x, y: (x + y) % 3 + 2)
    gif("dispose2.gif", 8, 8, colors,
        [gce(10, 2, 0) + frame(0, 0, pattern(8, 8, lambda x, y: (x ^ y) % 5)),
         gce(10, 1, 2) + frame(2, 3, small)])
    for i in range(2):
        expect("dispose2.gif", i, suffix=".%d" % i)
    # Disposal 3 puts back what the frame covered; frames land at their offsets.
    gif("dispose3.gif", 8, 8, colors,
        [gce(10, 1) + frame(0, 0, pattern(8, 8, lambda x, y: (x + y) % 2)),
         gce(10, 3) + frame(1, 1, pattern(5, 4, lambda x, y: 2 + x % 2)),
         gce(10, 1) + frame(4, 4, pattern(3, 3, lambda x, y: 4))])
    for i in range(3):
        expect("dispose3.gif", i, suffix=".%d" % i)
    # A frame larger than the logical screen is cut to it.
    big = pattern(10, 9, lambda x, y: (x + 3 * y) % 5)
    gif("big-frame.gif", 6, 5, colors, [frame(0, 0, big)])
    expect("big-frame.gif", crop=(6, 5))

    # Files whose damage the decoder must survive; tests check them without a reference.
    gif("no-colors.gif", 4, 3, None, [frame(0, 0, pattern(4, 3, lambda x, y: x))])
    gif("background-past-table.gif", 4, 3, colors[:2],
        [gce(10, 2) + frame(0, 0, pattern(4, 3, lambda x, y: 1)), gce(10) + frame(1, 1, [[0]])],
        background=2)
    # Twenty frames of a 2048 x 2048 screen: each frame is a picture of that size.
    gif("many-frames.gif", 2048, 2048, colors[:2], [gce(10) + frame(0, 0, [[1]])] * 20)
    # Empty graphic-control and comment extensions are passed over; an empty application
    # extension ends the frames.
    gif("empty-extensions.gif", 4, 3, colors,
        [b"\x21\xf9\0", b"\x21\xfe\0", frame(0, 0, pattern(4, 3, lambda x, y: 2))])
    gif("empty-application.gif", 4, 3, colors,
        [b"\x21\xff\0", frame(0, 0, pattern(4, 3, lambda x, y: 2))])


if __name__ == "__main__":
    main()
