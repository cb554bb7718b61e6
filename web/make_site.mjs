// Assembles the site: the page's own files from web/ beside the built modules, the fonts from
// the system's DejaVu package, and the service worker told the site's version and every file
// it must keep for offline play.
//   node web/make_site.mjs WEB_DIR SITE_DIR
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";

const [webDir, site] = process.argv.slice(2);
mkdirSync(join(site, "fonts"), { recursive: true });

const pageFiles = ["index.html", "page.js", "audio.js", "storage.js", "solver_client.js", "solver_worker.js",
                   "manifest.webmanifest"];
for (const name of pageFiles) copyFileSync(join(webDir, name), join(site, name));

// The four faces the looks use. Where the system has them the page takes its own (local()).
const fontDir = "/usr/share/fonts/truetype/dejavu";
for (const face of ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf"]) {
  const from = join(fontDir, face);
  if (existsSync(from)) copyFileSync(from, join(site, "fonts", face));
  else console.warn(`make_site: ${from} is missing (install fonts-dejavu-core and fonts-dejavu-extra)`);
}

// Every file of the site but the service worker itself, and a version made of their bytes:
// a new build gets a new cache, and the old one is dropped once the new worker takes over.
function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}
const files = walk(site).map((p) => relative(site, p).split("\\").join("/")).filter((p) => p !== "sw.js").sort();
const hash = createHash("sha256");
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(webDir, "sw.js"), "utf8")
  .replace("__SITE_VERSION__", version)
  .replace("__SITE_FILES__", JSON.stringify(["./", ...files.filter((f) => f !== "index.html")]));
writeFileSync(join(site, "sw.js"), worker);
console.log(`site ${version}: ${files.length + 1} files in ${site}`);
