// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles the site: the page's own files from web/ beside the built modules, the fonts from
// the system's DejaVu package, and the service worker told the site's version and every file
// it must keep for offline play.
//   node web/make_site.mjs WEB_DIR SITE_DIR
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, extname, join, relative } from "node:path";
import { pathToFileURL } from "node:url";

const [webDir, site] = process.argv.slice(2);
mkdirSync(join(site, "fonts"), { recursive: true });

const pageFiles = ["index.html", "page.js", "audio.js", "storage.js", "solver_client.js", "solver_worker.js",
                   "sqlite_client.js", "manifest.webmanifest"];
for (const name of pageFiles) copyFileSync(join(webDir, name), join(site, name));

// The four faces the looks use, cut to the characters the game can show (printable ASCII and
// every other character in the window templates and the sources) as WOFF2, with subset-font
// from tests/web's locked packages (installed by scripts/web beside the site, in ../npm). Where the system has the fonts the page takes its own
// (local()); without subset-font (no npm packages yet) the whole faces are copied.
const root = dirname(webDir);
function sourceFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return [".cpp", ".h", ".xml"].includes(extname(name)) ? [path] : [];
  });
}
const shown = new Set();
for (let c = 0x20; c < 0x7f; ++c) shown.add(String.fromCharCode(c));
for (const file of [...sourceFiles(join(root, "src")), ...sourceFiles(join(root, "assets"))])
  for (const ch of readFileSync(file, "utf8")) if (ch.codePointAt(0) >= 0xa0) shown.add(ch);
const characters = [...shown].join("");
let subsetFont = null;
const subsetModule = join(dirname(site), "npm/node_modules/subset-font/index.js");
if (existsSync(subsetModule)) subsetFont = (await import(pathToFileURL(subsetModule))).default;
else console.warn("make_site: no subset-font (run scripts/web): the fonts are copied whole");
const fontDir = "/usr/share/fonts/truetype/dejavu";
for (const face of ["DejaVuSans", "DejaVuSans-Bold", "DejaVuSansCondensed", "DejaVuSansCondensed-Bold"]) {
  const from = join(fontDir, face + ".ttf");
  if (!existsSync(from)) {
    console.warn(`make_site: ${from} is missing (install fonts-dejavu-core and fonts-dejavu-extra)`);
    continue;
  }
  if (subsetFont) writeFileSync(join(site, "fonts", face + ".woff2"), await subsetFont(readFileSync(from), characters, { targetFormat: "woff2" }));
  else copyFileSync(from, join(site, "fonts", face + ".woff2"));
}

// The scripts are made smaller with terser from the same locked packages (names inside
// functions shortened, dead code dropped; names at the top, which the scripts share, kept):
// the first load is a fifth lighter. Without terser they are kept as they are. A built module
// minified by an earlier run (its bytes as recorded then) is not minified again.
let terser = null;
const terserModule = join(dirname(site), "npm/node_modules/terser/main.js");
if (existsSync(terserModule)) terser = await import(pathToFileURL(terserModule));
else console.warn("make_site: no terser (run scripts/web): the scripts are not minified");
async function minified(code, name) {
  if (!terser) return code;
  const out = await terser.minify(code, { ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: /SPDX/ } });
  if (!out.code) throw new Error(`make_site: terser gave nothing for ${name}`);
  return out.code;
}
{
  const record = join(dirname(site), "minified.json");
  const done = existsSync(record) ? JSON.parse(readFileSync(record, "utf8")) : {};
  const sha = (bytes) => createHash("sha256").update(bytes).digest("hex");
  for (const name of ["spider-patience.js", "spider-solver.js", "spider-sqlite.js"]) {
    const path = join(site, name);
    if (!existsSync(path) || !terser) continue;
    const code = readFileSync(path, "utf8");
    if (done[name] === sha(code)) continue;
    const small = await minified(code, name);
    writeFileSync(path, small);
    done[name] = sha(small);
  }
  writeFileSync(record, JSON.stringify(done, null, 1) + "\n");
}

// The page's own scripts go into index.html itself, and the game's module is asked for at
// once (a preload beside them): the first frame then waits for three requests, not eight, and
// on a slow network the module's download starts with the page's. The scripts stay files of
// their own in web/.
{
  let html = readFileSync(join(webDir, "index.html"), "utf8");
  const inlined = [];
  const scripts = {};
  for (const [, name] of html.matchAll(/<script src="([a-z_]+\.js)"><\/script>/g)) {
    const path = join(webDir, name);
    if (!existsSync(path)) continue;  // a built module, not one of the page's scripts
    // Without its comment lines and indentation (no script of the page has a string that spans
    // lines), keeping its licence line; then minified.
    const code = readFileSync(path, "utf8").split("\n").filter((l) => !/^\s*\/\//.test(l) || /SPDX/.test(l))
      .map((l) => l.replace(/^\s+/, "")).join("\n");
    scripts[name] = await minified(code, name);
    if (scripts[name].includes("</script")) throw new Error(`make_site: ${name} cannot be put into the page`);
  }
  html = html.replace(/<script src="([a-z_]+\.js)"><\/script>/g, (tag, name) => {
    if (!(name in scripts)) return tag;
    inlined.push(name);
    return `<script>\n${scripts[name]}</script>`;
  });
  html = html.replace("</title>", '</title>\n<link rel="preload" href="spider-patience.wasm" as="fetch" type="application/wasm" crossorigin>');
  writeFileSync(join(site, "index.html"), html);
  for (const name of inlined) rmSync(join(site, name), { force: true });
}

// Every file of the site but the service worker itself with the hash of its bytes, which the
// worker checks what it keeps against, and a version made of them: a new build gets a new
// cache, and the old one is dropped once the new worker takes over.
function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}
const files = walk(site).map((p) => relative(site, p).split("\\").join("/")).filter((p) => p !== "sw.js").sort();
const hash = createHash("sha256");
const hashes = {};
for (const f of files) {
  const bytes = readFileSync(join(site, f));
  hash.update(f).update(bytes);
  hashes[f === "index.html" ? "./" : f] = createHash("sha256").update(bytes).digest("hex");
}
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(webDir, "sw.js"), "utf8")
  .replace("__SITE_VERSION__", version)
  .replace("__SITE_FILES__", JSON.stringify(hashes, null, 1));
writeFileSync(join(site, "sw.js"), worker);
console.log(`site ${version}: ${files.length + 1} files in ${site}`);
