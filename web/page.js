// SPDX-License-Identifier: GPL-3.0-or-later
// The page: starts the game's module once this tab holds the game's lock, runs its frames from
// the browser's animation frames (none while nothing changes), feeds it Pointer Events, keys
// and the back button, draws the display list it hands over on the canvas, and keeps its files
// in IndexedDB. window.spiderPatience offers read-only hooks for tests and bug reports.
(() => {
  const canvas = document.getElementById("table");
  const banner = document.getElementById("banner");
  const spoken = document.getElementById("spoken");
  const columnList = document.getElementById("columns");
  const said = [];  // the live region's last texts, for the tests
  const draw2d = canvas.getContext("2d", { alpha: false });
  const pictures = new Map();  // picture id -> canvas, painted by the looks
  let game = null;             // the module, once main has started the front end
  let scheduled = false;
  let timer = 0;
  let last = performance.now();
  let leaving = false;
  let pushed = false;          // our history entry is on top (the back button pops it)
  let lastItems = null;        // the display list drawn last, and the output's size then
  let lastSize = "";
  // For the benchmarks: when the first frame was drawn, how many frames ran and were drawn, and
  // what the last frames cost (the game's frame with its drawing, in milliseconds).
  const timing = { firstFrame: 0, frames: 0, drawn: 0, drawMs: [], frameMs: [] };
  function timed(dt, draw) {
    const t0 = performance.now();
    const next = game._spider_frame(dt, draw);
    placeDealField();
    timing.frameMs.push(performance.now() - t0);
    if (timing.frameMs.length > 4000) timing.frameMs.shift();
    timing.frames += 1;
    return next;
  }

  function show(id, text) {
    const element = document.getElementById(id);
    if (text) document.getElementById(id + "-text").textContent = text;
    element.style.display = "flex";
  }

  const storage = window.SpiderStorage((text) => show("storage-notice", text), () => {
    document.getElementById("storage-notice").style.display = "none";
  });
  document.getElementById("storage-ok").addEventListener("click", () => {
    document.getElementById("storage-notice").style.display = "none";
  });
  const audio = window.SpiderAudio();
  const solver = window.SpiderSolverClient(() => game, () => request());

  // --- the output ----------------------------------------------------------------------
  function ratio() {
    return window.devicePixelRatio || 1;
  }
  // The table lies in the screen's safe area: nothing to press or read under a notch or a
  // rounded corner (the insets are 0 on other screens).
  const safeArea = document.getElementById("safe-area");
  function insets() {
    const style = getComputedStyle(safeArea);
    return ["Top", "Right", "Bottom", "Left"].map((side) => parseFloat(style["padding" + side]) || 0);
  }
  function fit() {
    const [top, right, bottom, left] = insets();
    const cssWidth = Math.max(1, window.innerWidth - left - right);
    const cssHeight = Math.max(1, window.innerHeight - top - bottom);
    Object.assign(canvas.style, { left: left + "px", top: top + "px", width: cssWidth + "px", height: cssHeight + "px" });
    const w = Math.max(1, Math.round(cssWidth * ratio()));
    const h = Math.max(1, Math.round(cssHeight * ratio()));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      lastItems = null;  // a resized canvas is blank
    }
    if (game) {
      game._spider_resize(w, h, 96 * ratio());
      frameNow(true);
    }
  }
  window.addEventListener("resize", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  const page = {
    outputWidth: () => canvas.width,
    outputHeight: () => canvas.height,
    keep(id, picture) {
      pictures.set(id, picture);
    },
    forget(id) {
      pictures.delete(id);
    },
    // The picture multiplied by the colour, its own transparency kept.
    tint(id, r, g, b) {
      const picture = pictures.get(id) || game.canvasCairo.canvasOf(id);
      const copy = new OffscreenCanvas(picture.width, picture.height);
      copy.getContext("2d").drawImage(picture, 0, 0);
      const c = picture.getContext("2d");
      c.save();
      c.globalCompositeOperation = "multiply";
      c.fillStyle = `rgb(${r},${g},${b})`;
      c.fillRect(0, 0, picture.width, picture.height);
      c.globalCompositeOperation = "destination-in";
      c.drawImage(copy, 0, 0);
      c.restore();
    },
    // The display list as ints, 14 an item: kind, rect x y w h, clip x y w h, r g b, alpha, picture.
    draw(items, width, height, bannerRect) {
      const t0 = performance.now();
      const c = draw2d;
      // Only what changed since the last list is drawn again: the items that differ, old and new
      // places, bounded by one rectangle; a list of another length, or a new size, is drawn whole.
      let area = null;
      const same = lastItems && lastItems.length === items.length && lastSize === width + "x" + height;
      if (same) {
        for (let i = 0; i < items.length; i += 14) {
          let differs = false;
          for (let k = 0; k < 14 && !differs; ++k) differs = items[i + k] !== lastItems[i + k];
          if (!differs) continue;
          for (const list of [items, lastItems]) {
            const x0 = list[i + 1], y0 = list[i + 2], x1 = x0 + list[i + 3], y1 = y0 + list[i + 4];
            area = area ? [Math.min(area[0], x0), Math.min(area[1], y0), Math.max(area[2], x1), Math.max(area[3], y1)]
                        : [x0, y0, x1, y1];
          }
        }
        if (!area) {
          lastItems = items.slice();
          return;
        }
        area = [Math.max(0, Math.floor(area[0])), Math.max(0, Math.floor(area[1])), Math.min(width, Math.ceil(area[2])),
                Math.min(height, Math.ceil(area[3]))];
        c.save();
        c.beginPath();
        c.rect(area[0], area[1], area[2] - area[0], area[3] - area[1]);
        c.clip();
      }
      lastItems = items.slice();
      lastSize = width + "x" + height;
      const meets = (x, y, w, h) => !area || (x < area[2] && y < area[3] && x + w > area[0] && y + h > area[1]);
      c.globalAlpha = 1;
      for (let i = 0; i < items.length; i += 14) {
        const kind = items[i];
        const x = items[i + 1], y = items[i + 2], w = items[i + 3], h = items[i + 4];
        const cx = items[i + 5], cy = items[i + 6], cw = items[i + 7], ch = items[i + 8];
        if (!meets(x, y, w, h)) continue;
        if (kind === 0) {
          const x0 = Math.max(x, cx), y0 = Math.max(y, cy);
          const x1 = Math.min(x + w, cx + cw), y1 = Math.min(y + h, cy + ch);
          if (x1 <= x0 || y1 <= y0) continue;
          c.fillStyle = `rgb(${items[i + 9]},${items[i + 10]},${items[i + 11]})`;
          c.fillRect(x0, y0, x1 - x0, y1 - y0);
          continue;
        }
        const picture = pictures.get(items[i + 13]);
        if (!picture) continue;
        const inside = x >= cx && y >= cy && x + w <= cx + cw && y + h <= cy + ch;
        c.globalAlpha = items[i + 12] / 255;
        if (inside) {
          c.drawImage(picture, x, y);
        } else {
          c.save();
          c.beginPath();
          c.rect(cx, cy, cw, ch);
          c.clip();
          c.drawImage(picture, x, y);
          c.restore();
        }
        c.globalAlpha = 1;
      }
      if (area) c.restore();
      const r = ratio();
      if (bannerRect) {
        banner.style.left = canvas.offsetLeft + bannerRect.x / r + "px";
        banner.style.top = canvas.offsetTop + bannerRect.y / r + "px";
        banner.style.width = bannerRect.w / r + "px";
        banner.style.height = bannerRect.h / r + "px";
        banner.style.display = "block";
      } else {
        banner.style.display = "none";
      }
      timing.drawn += 1;
      const ms = performance.now() - t0;
      timing.drawMs.push(ms);
      if (timing.drawMs.length > 2000) timing.drawMs.shift();
      if (!timing.firstFrame) {
        timing.firstFrame = performance.now();
        performance.mark("spider-first-frame");
      }
    },
    started() {
      game = this.module;
    },
    // Words for the screen reader: the live region reads out each new text. The same words
    // twice in a row (two equal moves) are made to differ, or the second would not be read.
    say(words) {
      spoken.textContent = words === spoken.textContent ? words + "\u00a0" : words;
      said.push(words);
      if (said.length > 20) said.shift();
    },
    // The columns as a list a screen reader can walk, one item a line.
    columns(lines) {
      const items = columnList.children;
      for (let i = 0; i < lines.length; ++i) {
        if (!items[i]) columnList.appendChild(document.createElement("li"));
        if (items[i].textContent !== lines[i]) items[i].textContent = lines[i];
      }
      while (items.length > lines.length) columnList.lastChild.remove();
    },
    // A file the game wrote for the player (the history's export), offered as a download and
    // removed from the page's files, where nobody could reach it; false when it cannot be read.
    offerDownload(path) {
      const m = game || this.module;
      let bytes;
      try {
        bytes = m.FS.readFile(path);
      } catch (e) {
        console.warn("export: " + path + " cannot be read");
        return false;
      }
      const name = path.split("/").pop();
      const url = URL.createObjectURL(new Blob([bytes], { type: name.endsWith(".csv") ? "text/csv" : "application/octet-stream" }));
      const link = document.createElement("a");
      link.href = url;
      link.download = name;
      link.style.display = "none";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      try {
        m.FS.unlink(path);
      } catch (e) {
        // left for the next export to replace
      }
      return true;
    },
  };

  // --- frames ----------------------------------------------------------------------------
  function after(next) {
    clearTimeout(timer);
    timer = 0;
    if (next === -2) leave();
    else if (next === 0) request();
    // Timers may fire a little early: a few milliseconds more, so that the clock's next second
    // has come and one frame draws it.
    // The wake goes straight to a frame: nothing moves, so no display refresh need be waited for.
    else if (next > 0) timer = setTimeout(() => {
      timer = 0;
      if (!scheduled) frameNow(false);
    }, next + 4);
  }
  function tick(now) {
    scheduled = false;
    if (!game || leaving) return;
    const dt = held() ? 0 : Math.min(2, (now - last) / 1000);
    last = now;
    after(timed(dt, 0));
  }
  function request() {
    if (!scheduled && game && !leaving) {
      scheduled = true;
      requestAnimationFrame(tick);
    }
  }
  // A frame at once: input after a quiet spell first lets the waited time pass, so that what it
  // starts moves from the next frame on; a resize is drawn at once.
  function frameNow(draw) {
    if (!game || leaving) return;
    const now = performance.now();
    const dt = held() ? 0 : Math.min(2, (now - last) / 1000);
    last = now;
    after(timed(dt, draw ? 1 : 0));
  }
  function input() {
    if (!scheduled) frameNow(false);
    request();
  }

  // --- the deal-number field ------------------------------------------------------------
  // A text field over the variant window's deal-number box while that window is in front: a
  // tap on it brings up the phone's number keyboard (inputmode numeric), what is typed goes to
  // the game's entry, and the keyboard's Go (Return) deals it, as Return does on the desktop.
  const dealField = document.getElementById("deal-number");
  let dealBox = "";
  function placeDealField() {
    const out = game._malloc(32);
    const shown = game._spider_deal_box(out);
    const r = ratio();
    const box = shown ? Array.from(game.HEAPF64.subarray(out >> 3, (out >> 3) + 4), (v) => v / r) : null;
    game._free(out);
    const key = box ? box.map((v) => v.toFixed(1)).join(" ") : "";
    if (key === dealBox) return;
    const opened = !dealBox;
    dealBox = key;
    if (!box) {
      if (document.activeElement === dealField) dealField.blur();
      dealField.style.display = "none";
      return;
    }
    // At least a fingertip's 44 CSS px high, centred on the box (the field is transparent, and
    // nothing pressable lies that near the box).
    const height = Math.max(box[3], 44);
    Object.assign(dealField.style, { left: canvas.offsetLeft + box[0] + "px", top: canvas.offsetTop + box[1] - (height - box[3]) / 2 + "px",
                                     width: box[2] + "px", height: height + "px", display: "block" });
    if (opened) {
      const typed = game.ccall("spider_text_of", "string", ["string"], ["DealNumberText"]);
      dealField.value = dealField.dataset.kept = /^[0-9]+$/.test(typed) ? typed : "";
    }
  }
  dealField.addEventListener("input", () => {
    if (!game) return;
    const digits = dealField.value.replace(/[^0-9]/g, "");
    // A number the game refuses (too large, a leading zero) leaves the field as it was.
    if (game.ccall("spider_type_deal", "number", ["string"], [digits])) dealField.dataset.kept = digits;
    dealField.value = dealField.dataset.kept || "";
    input();
  });
  dealField.addEventListener("keydown", (e) => {
    e.stopPropagation();  // the digits are the field's; the game's keys see only Return and Escape
    if (!game || (e.key !== "Enter" && e.key !== "Escape")) return;
    e.preventDefault();
    dealField.blur();  // Escape's release then reaches the page's keys, as every Escape does
    if (e.key !== "Enter") return;
    input();
    game.ccall("spider_key", "number", ["string", "number", "number", "number"], ["return", 0, 0, 1]);
    request();
  });
  dealField.addEventListener("keyup", (e) => {
    if (document.activeElement === dealField) e.stopPropagation();
  });
  dealField.addEventListener("pointerdown", (e) => e.stopPropagation());

  // --- pointer -------------------------------------------------------------------------
  let lastDown = { t: -1e9, x: 0, y: 0 };
  let pressedAt = null;  // where the held pointer went down, in output pixels
  function at(e) {
    const rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * ratio(), (e.clientY - rect.top) * ratio()];
  }
  canvas.addEventListener("pointerdown", (e) => {
    if (!game || !e.isPrimary) return;
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    const [x, y] = at(e);
    if (e.button === 2) {
      input();
      game._spider_pointer(3, x, y, 1);
      request();
      return;
    }
    if (e.button !== 0) return;
    canvas.setPointerCapture(e.pointerId);
    // A second press soon and near the first is a double click (a double tap by touch).
    const near = Math.hypot(e.clientX - lastDown.x, e.clientY - lastDown.y) < (e.pointerType === "mouse" ? 6 : 24);
    const clicks = e.timeStamp - lastDown.t < 500 && near ? 2 : 1;
    lastDown = clicks === 2 ? { t: -1e9, x: 0, y: 0 } : { t: e.timeStamp, x: e.clientX, y: e.clientY };
    input();
    pressedAt = [x, y];
    game._spider_pointer(0, x, y, clicks);
    // The press gets a frame of its own, so that a quick release (a tap, a fast drag) never
    // falls into the same frame and the game sees the card taken before it is let go.
    frameNow(false);
    request();
  });
  canvas.addEventListener("pointermove", (e) => {
    if (!game || !e.isPrimary) return;
    const [x, y] = at(e);
    game._spider_pointer(1, x, y, 1);
    request();
  });
  function release(x, y) {
    pressedAt = null;
    game._spider_pointer(1, x, y, 1);
    frameNow(false);  // the moves so far, before the release
    game._spider_pointer(2, x, y, 1);
    frameNow(false);
    request();
  }
  canvas.addEventListener("pointerup", (e) => {
    if (!game || !e.isPrimary || e.button > 0) return;
    const [x, y] = at(e);
    release(x, y);
  });
  // The system took the pointer (a gesture of its own, a call, the palm): the run dragged so
  // far goes back where it was taken, let go where it was pressed, so that nothing moves.
  canvas.addEventListener("pointercancel", (e) => {
    if (!game || !e.isPrimary || !pressedAt) return;
    release(pressedAt[0], pressedAt[1]);
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("selectstart", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());

  // --- keys ------------------------------------------------------------------------------
  const named = { Escape: "escape", F1: "f1", F2: "f2", F5: "f5", Backspace: "backspace", Enter: "return",
                  " ": "space", Tab: "tab", ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down",
                  Pause: "pause", "?": "?" };
  function keyName(e) {
    if (named[e.key]) return named[e.key];
    if (/^Digit[0-9]$/.test(e.code)) return e.code.slice(5);
    if (/^Numpad[0-9]$/.test(e.code)) return e.code.slice(6);
    if (e.key.length === 1) return e.key.toLowerCase();
    return null;
  }
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }
  window.addEventListener("keydown", (e) => {
    if (!game) return;
    if (e.key === "F11") {
      e.preventDefault();
      return;
    }
    if (e.key === "Escape") {
      e.preventDefault();
      return;
    }
    const name = keyName(e);
    const arrow = e.key.startsWith("Arrow");
    if (!name || (e.repeat && !arrow)) return;
    if (e.altKey) return;
    // "?" carries its Shift in the character itself.
    const shift = name === "?" ? 0 : e.shiftKey ? 1 : 0;
    input();
    if (game.ccall("spider_key", "number", ["string", "number", "number", "number"], [name, e.ctrlKey || e.metaKey ? 1 : 0, shift, 1])) {
      e.preventDefault();
      request();
    }
  });
  window.addEventListener("keyup", (e) => {
    if (!game) return;
    if (e.key === "F11") {
      toggleFullScreen();
      return;
    }
    if (e.key === "Escape") {
      input();
      game.ccall("spider_key", "number", ["string", "number", "number", "number"], ["escape", 0, 0, 0]);
      request();
    }
  });

  // --- the back button: the game's back key; from the start window it leaves the page -----
  function pushEntry() {
    // A reload lands on the entry pushed before: it is taken as ours again, not doubled.
    if (!(history.state && history.state.spiderPatience)) history.pushState({ spiderPatience: true }, "");
    pushed = true;
  }
  window.addEventListener("popstate", () => {
    if (!game || leaving) return;
    pushed = false;
    game.ccall("spider_key", "number", ["string", "number", "number", "number"], ["escape", 0, 0, 0]);
    frameNow(false);
    if (!leaving) pushEntry();
  });
  function leave() {
    if (leaving) return;
    leaving = true;
    game._spider_quit();  // the game is saved as on closing the window
    storage.sync();
    history.go(pushed ? -2 : -1);
    // Opened with nothing before it, the page has nowhere to go back to: it says so instead.
    setTimeout(() => show("closed"), 700);
  }

  // --- hidden, shown, turned, closed -----------------------------------------------------
  // The game waits (paused, its clock stopped) while the page is hidden and while a phone held
  // upright shows the notice to turn it (the same query as the notice's in index.html).
  const upright = window.matchMedia ? window.matchMedia("(orientation: portrait) and (max-aspect-ratio: 3/4)") : null;
  function held() {
    return document.hidden || !!(upright && upright.matches);
  }
  let wasHeld = false;
  function holdChanged() {
    if (!game || leaving) return;
    const now = held();
    if (now === wasHeld) return;
    wasHeld = now;
    if (now) {
      game._spider_pause(1);
      storage.sync();
    } else {
      last = performance.now();
      game._spider_pause(0);
      frameNow(true);
    }
  }
  document.addEventListener("visibilitychange", holdChanged);
  if (upright) {
    if (upright.addEventListener) upright.addEventListener("change", holdChanged);
    else if (upright.addListener) upright.addListener(holdChanged);
  }
  window.addEventListener("pagehide", () => {
    if (game && !leaving) {
      wasHeld = true;
      game._spider_pause(1);
      storage.sync();
    }
  });
  window.addEventListener("pageshow", (e) => {
    if (e.persisted && leaving) location.reload();  // back to a page that had quit
  });

  // --- the hooks for tests and bug reports ------------------------------------------------
  function pagePoint(sx, sy) {
    const rect = canvas.getBoundingClientRect();
    const r = ratio();
    return { x: rect.left + sx / r, y: rect.top + (canvas.height - sy) / r };
  }
  window.spiderPatience = Object.freeze({
    // The state of the game: the same JSON as the script mode's "dump".
    dump: () => (game ? JSON.parse(game.ccall("spider_dump", "string", [], [])) : null),
    // The page point (CSS pixels) where a table point is seen.
    pointOf(x, y) {
      if (!game) return null;
      const out = game._malloc(16);
      game._spider_point_of(x, y, out);
      const p = pagePoint(game.HEAPF64[out >> 3], game.HEAPF64[(out >> 3) + 1]);
      game._free(out);
      return p;
    },
    // The page point of the centre of a shown, interactive object of that name, or null.
    pointOfObject(name) {
      if (!game) return null;
      const out = game._malloc(16);
      const found = game.ccall("spider_point_of_object", "number", ["string", "number"], [name, out]);
      const p = found ? pagePoint(game.HEAPF64[out >> 3], game.HEAPF64[(out >> 3) + 1]) : null;
      game._free(out);
      return p;
    },
    // The text an object of that name shows ("" when none is shown).
    textOf: (name) => (game ? game.ccall("spider_text_of", "string", ["string"], [name]) : ""),
    // What a press at that page point (CSS pixels) reaches: "button:Name", "object:Name", ... or "".
    objectAt(x, y) {
      if (!game) return "";
      const rect = canvas.getBoundingClientRect();
      const r = ratio();
      return game.ccall("spider_object_at", "string", ["number", "number"],
                        [(x - rect.left) * r, canvas.height - (y - rect.top) * r]);
    },
    // What the screen reader was last given to say, and the columns' list.
    spoken: () => spoken.textContent.replace(/\u00a0$/, ""),
    said: () => said.slice(),
    columns: () => Array.from(columnList.children, (item) => item.textContent),
    // Counters and frame costs for the benchmarks (a copy).
    timing: () => ({ ...timing, drawMs: timing.drawMs.slice(), frameMs: timing.frameMs.slice() }),
    idle: () => !scheduled && !timer,
    // A write of the files to IndexedDB is under way or waits to be tried again.
    saving: () => storage.busy,
  });

  // --- start -----------------------------------------------------------------------------
  async function fonts() {
    if (!document.fonts || !document.fonts.load) return;
    const faces = ['16px "SP DejaVu Sans"', 'bold 16px "SP DejaVu Sans"', '16px "SP DejaVu Sans Condensed"',
                   'bold 16px "SP DejaVu Sans Condensed"'];
    await Promise.race([Promise.all(faces.map((f) => document.fonts.load(f, "A♠♥♦♣"))),
                        new Promise((done) => setTimeout(done, 3000))]);
  }

  async function start() {
    fit();
    // The fonts load while the module downloads and compiles; its main waits for both.
    const fontsLoaded = fonts().catch(() => {});  // without them the page draws in the fallback face
    const config = {
      canvas,
      spiderPage: page,
      spiderAudio: audio,
      spiderSolver: solver,
      spiderFilesChanged: () => storage.sync(),
      // Before the module's code has come and compiled (preRun waits for it): IndexedDB is
      // opened meanwhile (IDBFS keeps the connection for the read), and main waits for the
      // fonts. The files themselves are read in preRun: they go into the module's memory.
      preInit: [() => {
        storage.open(config);
        config.addRunDependency("spider-fonts");
        fontsLoaded.then(() => config.removeRunDependency("spider-fonts"));
      }],
      preRun: [(m) => storage.mount(m)],
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
    };
    page.module = config;
    const m = await createSpiderPatience(config);
    page.module = m;
    if (!game) game = m;
    const deal = new URLSearchParams(location.search).get("deal");
    if (deal !== null) m.ccall("spider_request_deal", "number", ["string"], [deal]);
    solver.warm();
    // The system's "reduce motion": the cards fly not at all while it is asked for, unless the
    // player chose an animation speed in the settings.
    const still = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
    if (still) {
      m._spider_reduced_motion(still.matches ? 1 : 0);
      const followed = () => m._spider_reduced_motion(still.matches ? 1 : 0);
      if (still.addEventListener) still.addEventListener("change", followed);
      else if (still.addListener) still.addListener(followed);
    }
    // A touch screen (a finger is the main pointer): the windows speak of taps and drags.
    const coarse = window.matchMedia ? window.matchMedia("(pointer: coarse)") : null;
    if (coarse) {
      const followed = () => m._spider_touch_screen(coarse.matches ? 1 : 0);
      followed();
      if (coarse.addEventListener) coarse.addEventListener("change", followed);
      else if (coarse.addListener) coarse.addListener(followed);
    }
    document.body.classList.add("playing");
    pushEntry();
    fit();
    frameNow(true);
    holdChanged();  // opened upright: the game waits from the start
    // The game history's SQLite is loaded after the first frame (web/sqlite_client.js).
    const sqliteLoaded = new Promise((done) => {
      const sqliteClient = document.createElement("script");
      sqliteClient.src = "sqlite_client.js";
      sqliteClient.onload = () => window.SpiderSqlite.load(m, () => request()).then(done);
      sqliteClient.onerror = done;
      document.head.appendChild(sqliteClient);
    });
    // The service worker keeps the whole site for offline play. It is registered once the page
    // has fetched what it uses (the history's and the solver's modules too): it then takes
    // those files from the browser's cache instead of fetching them again, and never competes
    // with what the first frame needs.
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
      const fetched = Promise.all([sqliteLoaded, solver.ready]);
      Promise.race([fetched, new Promise((done) => setTimeout(done, 15000))])
        .then(() => navigator.serviceWorker.register("sw.js"))
        .catch(() => {});
    }
  }

  function failed(error) {
    document.getElementById("failed-text").textContent =
      "Spider Patience could not start in this browser: " + (error && error.message ? error.message : error);
    document.getElementById("failed").style.display = "flex";
  }

  // One game per browser: a second tab would write over the first one's files.
  function run() {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request("spider-patience-game", { ifAvailable: true }, (lock) => {
        if (!lock) {
          show("refused");
          return undefined;
        }
        start().catch(failed);
        return new Promise(() => {});  // held for the life of the page
      }).catch(failed);
    } else {
      start().catch(failed);
    }
  }

  run();
})();
