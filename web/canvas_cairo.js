// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas stand-in for the drawing calls of the looks code (src/platform/web/canvas_cairo):
// surfaces are canvases, a context is a 2D context with the state the calls need beside it
// (the current point, the clip depth, text waiting to be stroked). Loaded into the game's
// module before it starts.
Module["canvasCairo"] = (() => {
  const surfaces = new Map();
  const contexts = new Map();
  const gradients = new Map();
  let nextId = 1;

  // A canvas element where there is a document (made in half the time of an OffscreenCanvas,
  // and the first frame makes dozens), an OffscreenCanvas elsewhere.
  function makeCanvas(width, height) {
    if (typeof document === "undefined" && typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(width, height);
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    return canvas;
  }

  function colour(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${c(r)},${c(g)},${c(b)},${Math.min(1, Math.max(0, a))})`;
  }

  // The canvas font for a family the looks name, in the page's own font faces.
  function font(family, bold, px) {
    const face = family.indexOf("Condensed") >= 0 ? "SP DejaVu Sans Condensed" : "SP DejaVu Sans";
    return `${bold ? "bold " : ""}${px}px "${face}", "DejaVu Sans", sans-serif`;
  }

  const measurer = makeCanvas(1, 1).getContext("2d");

  // Text is set as the desktop sets it: each glyph at a whole pixel, its advance rounded (the
  // desktop's text layout rounds glyph positions), so that lines are as long there as here and
  // wrap at the same words. Advances are kept per font and character.
  const advances = new Map();
  const fontMetrics = new Map();
  function advance(ctx, ch) {
    const key = ctx.font + "\u0000" + ch;
    let a = advances.get(key);
    if (a === undefined) {
      a = Math.round(ctx.measureText(ch).width);
      advances.set(key, a);
    }
    return a;
  }
  function textWidth(ctx, text) {
    let w = 0;
    for (const ch of text) w += advance(ctx, ch);
    return w;
  }
  function drawText(ctx, text, x, y, stroke) {
    let pen = Math.round(x);
    const baseline = Math.round(y);
    for (const ch of text) {
      if (ch !== " ") {
        if (stroke) ctx.strokeText(ch, pen, baseline);
        else ctx.fillText(ch, pen, baseline);
      }
      pen += advance(ctx, ch);
    }
  }

  // The text in lines: at its own line breaks, and at spaces where a line would pass width.
  function lines(ctx, text, width) {
    const out = [];
    for (const paragraph of text.split("\n")) {
      if (width < 0) {
        out.push(paragraph);
        continue;
      }
      const words = paragraph.split(" ");
      let line = "";
      for (const word of words) {
        const trial = line ? line + " " + word : word;
        if (line && textWidth(ctx, trial) > width) {
          out.push(line);
          line = word;
        } else {
          line = trial;
        }
      }
      out.push(line);
    }
    return out;
  }

  // Lines with their place in the layout: x of the line's start, y of its baseline.
  function layout(ctx, text, family, bold, px, width, align) {
    const f = font(family, bold, px);
    ctx.font = f;
    // Line metrics rounded to whole pixels, as the desktop's hinted metrics are; kept per font.
    // (No destructuring here: emscripten's optimiser of this file loses its names.)
    let m = fontMetrics.get(f);
    if (!m) {
      const probe = ctx.measureText("Hg");
      m = { ascent: Math.round(probe.fontBoundingBoxAscent), descent: Math.round(probe.fontBoundingBoxDescent) };
      fontMetrics.set(f, m);
    }
    const ascent = m.ascent, descent = m.descent;
    const lineHeight = ascent + descent;
    const parts = lines(ctx, text, width).map((t) => ({ text: t, metrics: ctx.measureText(t), width: textWidth(ctx, t) }));
    const widest = Math.max(0, ...parts.map((p) => p.width));
    const box = width >= 0 ? width : widest;
    parts.forEach((p, i) => {
      const w = p.width;
      p.x = align === 1 ? (box - w) / 2 : align === 2 ? box - w : 0;
      p.y = i * lineHeight + ascent;
    });
    return { parts, lineHeight, widest, box };
  }

  function context(id) {
    return contexts.get(id);
  }

  function afterDraw(c, preserve) {
    if (!preserve) {
      c.ctx.beginPath();
      c.hasPoint = false;
      c.pendingText = [];
    }
  }

  return {
    surfaces,
    newSurface(width, height) {
      const canvas = makeCanvas(Math.max(1, width), Math.max(1, height));
      const id = nextId++;
      surfaces.set(id, { canvas, ctx: canvas.getContext("2d", { willReadFrequently: false }), width, height });
      return id;
    },
    freeSurface(id) {
      surfaces.delete(id);
    },
    // The canvas of a surface, kept by the page after the surface is freed.
    canvasOf(id) {
      return surfaces.get(id).canvas;
    },
    // The canvas's pixels into premultiplied ARGB words at ptr (RGB24: opaque). Opaque pixels,
    // nearly all of them, only swap red and blue, a word at a time. The words are handled as
    // signed 32-bit numbers: unsigned ones above 2^31 would not stay small integers, and the
    // loop would run three times slower.
    readPixels(id, ptr, opaque) {
      const s = surfaces.get(id);
      const image = s.ctx.getImageData(0, 0, s.width, s.height);
      const rgba = new Int32Array(image.data.buffer);
      const out = new Int32Array(HEAPU8.buffer, ptr, rgba.length);
      for (let i = 0; i < rgba.length; ++i) {
        const v = rgba[i];
        const a = opaque ? 255 : v >>> 24;
        if (a === 255) {
          out[i] = (v & 0xff00ff00) | ((v & 0xff) << 16) | ((v >>> 16) & 0xff) | 0xff000000;
        } else {
          const r = Math.round(((v & 0xff) * a) / 255), g = Math.round((((v >>> 8) & 0xff) * a) / 255);
          const b = Math.round((((v >>> 16) & 0xff) * a) / 255);
          out[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
      }
    },
    writePixels(id, ptr) {
      const s = surfaces.get(id);
      const image = s.ctx.createImageData(s.width, s.height);
      const rgba = new Int32Array(image.data.buffer);
      const from = new Int32Array(HEAPU8.buffer, ptr, rgba.length);
      for (let i = 0; i < rgba.length; ++i) {
        const v = from[i];
        const a = v >>> 24;
        if (a === 255) {
          rgba[i] = (v & 0xff00ff00) | ((v & 0xff) << 16) | ((v >>> 16) & 0xff);
        } else if (a === 0) {
          rgba[i] = 0;
        } else {
          const k = 255 / a;
          const r = Math.min(255, Math.round(((v >>> 16) & 0xff) * k)), g = Math.min(255, Math.round(((v >>> 8) & 0xff) * k));
          const b = Math.min(255, Math.round((v & 0xff) * k));
          rgba[i] = (a << 24) | (b << 16) | (g << 8) | r;
        }
      }
      s.ctx.putImageData(image, 0, 0);
    },
    newContext(surface) {
      const s = surfaces.get(surface);
      const ctx = s.ctx;
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.fillStyle = ctx.strokeStyle = "#000";
      ctx.lineWidth = 2;
      ctx.lineCap = "butt";
      ctx.lineJoin = "miter";
      ctx.miterLimit = 10;
      ctx.setLineDash([]);
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = "low";
      const id = nextId++;
      contexts.set(id, { ctx, surface: s, hasPoint: false, x: 0, y: 0, startX: 0, startY: 0, clips: [0], source: null, pendingText: [] });
      return id;
    },
    freeContext(id) {
      const c = context(id);
      if (c) c.ctx.restore();
      contexts.delete(id);
    },
    save(id) {
      const c = context(id);
      c.ctx.save();
      c.clips.push(c.clips[c.clips.length - 1]);
      c.savedSources = c.savedSources || [];
      c.savedSources.push(c.source);
    },
    restore(id) {
      const c = context(id);
      c.ctx.restore();
      if (c.clips.length > 1) c.clips.pop();
      if (c.savedSources && c.savedSources.length) c.source = c.savedSources.pop();
    },
    translate(id, x, y) {
      context(id).ctx.translate(x, y);
    },
    scale(id, x, y) {
      context(id).ctx.scale(x, y);
    },
    rotate(id, angle) {
      context(id).ctx.rotate(angle);
    },
    matrix(id, out) {
      if (!out) return;
      const m = context(id).ctx.getTransform();
      const o = out >> 3;
      HEAPF64[o] = m.a;
      HEAPF64[o + 1] = m.b;
      HEAPF64[o + 2] = m.c;
      HEAPF64[o + 3] = m.d;
      HEAPF64[o + 4] = m.e;
      HEAPF64[o + 5] = m.f;
    },
    newSubPath(id) {
      context(id).hasPoint = false;
    },
    moveTo(id, x, y) {
      const c = context(id);
      c.ctx.moveTo(x, y);
      c.hasPoint = true;
      c.x = c.startX = x;
      c.y = c.startY = y;
    },
    lineTo(id, x, y) {
      const c = context(id);
      if (!c.hasPoint) {
        this.moveTo(id, x, y);
        return;
      }
      c.ctx.lineTo(x, y);
      c.x = x;
      c.y = y;
    },
    curveTo(id, x1, y1, x2, y2, x3, y3) {
      const c = context(id);
      if (!c.hasPoint) this.moveTo(id, x1, y1);
      c.ctx.bezierCurveTo(x1, y1, x2, y2, x3, y3);
      c.x = x3;
      c.y = y3;
    },
    // cairo_arc (negative 0: angles growing) and cairo_arc_negative (1).
    arc(id, xc, yc, r, a1, a2, negative) {
      const c = context(id);
      if (negative) while (a2 > a1) a2 -= 2 * Math.PI;
      else while (a2 < a1) a2 += 2 * Math.PI;
      const sx = xc + r * Math.cos(a1), sy = yc + r * Math.sin(a1);
      if (!c.hasPoint) {
        c.ctx.moveTo(sx, sy);
        c.startX = sx;
        c.startY = sy;
      }
      c.ctx.arc(xc, yc, Math.max(0, r), a1, a2, !!negative);
      c.hasPoint = true;
      c.x = xc + r * Math.cos(a2);
      c.y = yc + r * Math.sin(a2);
    },
    rectangle(id, x, y, w, h) {
      const c = context(id);
      c.ctx.rect(x, y, w, h);
      c.hasPoint = true;
      c.x = c.startX = x;
      c.y = c.startY = y;
    },
    closePath(id) {
      const c = context(id);
      c.ctx.closePath();
      c.x = c.startX;
      c.y = c.startY;
    },
    sourceRgba(id, r, g, b, a) {
      const c = context(id);
      c.source = null;
      c.ctx.fillStyle = c.ctx.strokeStyle = colour(r, g, b, a);
    },
    sourcePattern(id, pattern) {
      const c = context(id);
      c.source = null;
      const g = gradients.get(pattern);
      // A gradient is made for the transform in force now, as a cairo pattern is locked to it.
      c.ctx.fillStyle = c.ctx.strokeStyle = g ? g.make(c.ctx) : "#000";
    },
    sourceSurface(id, surface, x, y) {
      const c = context(id);
      c.source = { canvas: surfaces.get(surface).canvas, x, y };
      const pattern = c.ctx.createPattern(c.source.canvas, "no-repeat");
      if (pattern && pattern.setTransform) pattern.setTransform(new DOMMatrix([1, 0, 0, 1, x, y]));
      c.ctx.fillStyle = c.ctx.strokeStyle = pattern;
    },
    newGradient(radial, a, b, cc, d, e, f) {
      const id = nextId++;
      const stops = [];
      gradients.set(id, {
        stops,
        make(ctx) {
          const g = radial ? ctx.createRadialGradient(a, b, cc, d, e, f) : ctx.createLinearGradient(a, b, cc, d);
          for (const s of stops) g.addColorStop(Math.min(1, Math.max(0, s.offset)), s.colour);
          return g;
        },
      });
      return id;
    },
    gradientStop(id, offset, r, g, b, a) {
      gradients.get(id).stops.push({ offset, colour: colour(r, g, b, a) });
    },
    freeGradient(id) {
      gradients.delete(id);
    },
    lineWidth(id, width) {
      context(id).ctx.lineWidth = width;
    },
    lineCap(id, cap) {
      context(id).ctx.lineCap = ["butt", "round", "square"][cap] || "butt";
    },
    lineJoin(id, join) {
      context(id).ctx.lineJoin = ["miter", "round", "bevel"][join] || "miter";
    },
    dash(id, dashes, offset) {
      const c = context(id);
      c.ctx.setLineDash(dashes);
      c.ctx.lineDashOffset = offset;
    },
    fill(id, preserve) {
      const c = context(id);
      c.ctx.fill("nonzero");
      afterDraw(c, preserve);
    },
    stroke(id, preserve) {
      const c = context(id);
      c.ctx.stroke();
      for (const t of c.pendingText) {
        c.ctx.font = t.font;
        drawText(c.ctx, t.text, t.x, t.y, true);
      }
      afterDraw(c, preserve);
    },
    paint(id) {
      const c = context(id);
      if (c.source) {
        c.ctx.drawImage(c.source.canvas, c.source.x, c.source.y);
      } else {
        // Everything the clip lets through: a rectangle far larger than any picture, in user space.
        c.ctx.save();
        c.ctx.beginPath();
        const m = c.ctx.getTransform().inverse();
        const corners = [[0, 0], [c.surface.width, 0], [0, c.surface.height], [c.surface.width, c.surface.height]]
          .map(([x, y]) => [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f]);
        const xs = corners.map((p) => p[0]), ys = corners.map((p) => p[1]);
        c.ctx.fillRect(Math.min(...xs) - 1, Math.min(...ys) - 1, Math.max(...xs) - Math.min(...xs) + 2, Math.max(...ys) - Math.min(...ys) + 2);
        c.ctx.restore();
      }
    },
    clip(id) {
      const c = context(id);
      c.ctx.clip("nonzero");
      c.clips[c.clips.length - 1] = 1;
      afterDraw(c, false);
    },
    clipped(id) {
      const c = context(id);
      return c.clips[c.clips.length - 1] === 1;
    },
    // Ink and logical extents in whole pixels, as eight ints at out: ink x, y, w, h, logical x, y, w, h.
    layoutExtents(text, family, bold, px, width, align, out) {
      const l = layout(measurer, text, family, bold, px, width, align);
      let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (const p of l.parts) {
        const m = p.metrics;
        if (!p.text.trim()) continue;
        // Across the glyphs as they are set: the first one's left, the last one's right.
        const chars = [...p.text.replace(/ +$/, "")];
        const lastPen = textWidth(measurer, chars.slice(0, -1).join(""));
        const first = measurer.measureText(chars[0]), last = measurer.measureText(chars[chars.length - 1]);
        x0 = Math.min(x0, Math.round(p.x) - first.actualBoundingBoxLeft);
        x1 = Math.max(x1, Math.round(p.x) + lastPen + last.actualBoundingBoxRight);
        y0 = Math.min(y0, p.y - m.actualBoundingBoxAscent);
        y1 = Math.max(y1, p.y + m.actualBoundingBoxDescent);
      }
      const o = out >> 2;
      if (x0 === Infinity) {
        HEAP32.fill(0, o, o + 4);
      } else {
        HEAP32[o] = Math.floor(x0);
        HEAP32[o + 1] = Math.floor(y0);
        HEAP32[o + 2] = Math.ceil(x1) - Math.floor(x0);
        HEAP32[o + 3] = Math.ceil(y1) - Math.floor(y0);
      }
      const lx = width >= 0 ? Math.min(...l.parts.map((p) => p.x)) : 0;
      HEAP32[o + 4] = Math.round(lx);
      HEAP32[o + 5] = 0;
      HEAP32[o + 6] = Math.round(l.widest);
      HEAP32[o + 7] = l.parts.length * l.lineHeight;
    },
    // The layout with its top left at the current point: drawn now, or kept for the next stroke.
    showLayout(id, text, family, bold, px, width, align, asPath) {
      const c = context(id);
      const l = layout(c.ctx, text, family, bold, px, width, align);
      const f = font(family, bold, px);
      for (const p of l.parts) {
        if (asPath) {
          c.pendingText.push({ text: p.text, x: c.x + p.x, y: c.y + p.y, font: f });
        } else {
          c.ctx.font = f;
          c.ctx.textBaseline = "alphabetic";
          drawText(c.ctx, p.text, c.x + p.x, c.y + p.y, false);
        }
      }
    },
  };
})();
