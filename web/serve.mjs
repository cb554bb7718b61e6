// SPDX-License-Identifier: GPL-3.0-or-later
// A static server for the built site (scripts/web, and the browser tests): files under the
// root only, with the types a browser needs for wasm, the manifest and the service worker.
//   node web/serve.mjs ROOT PORT
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".css": "text/css; charset=utf-8", ".png": "image/png", ".svg": "image/svg+xml", ".woff2": "font/woff2",
  ".ttf": "font/ttf",
};

// Starts serving root on port (0: any free one); resolves to the server once it listens.
export function serve(root, port, host = "127.0.0.1") {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, "http://localhost");
      let path = normalize(join(base, decodeURIComponent(url.pathname)));
      if (path !== base && !path.startsWith(base + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      if (url.pathname.endsWith("/")) path = join(path, "index.html");
      const body = await readFile(path);
      // A tag of the bytes: the service worker's fetch of the whole site after the first load
      // is then answered "not modified" for what the page has just fetched.
      const tag = '"' + createHash("sha1").update(body).digest("hex").slice(0, 16) + '"';
      const headers = {
        "Content-Type": types[extname(path)] || "application/octet-stream",
        // The service worker keeps the site; the server says nothing is fresh for long.
        "Cache-Control": "no-cache",
        ETag: tag,
      };
      if (request.headers["if-none-match"] === tag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch (error) {
      response.writeHead(error.code === "ENOENT" || error.code === "EISDIR" ? 404 : 500, { "Content-Type": "text/plain" });
      response.end("not found\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port = "8080"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: serve.mjs ROOT [PORT]");
    process.exit(2);
  }
  await serve(root, Number(port));
}
