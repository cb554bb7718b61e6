// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the system's chromium for the page's tests and benchmarks, headless, through
// playwright-core (no browser of its own is downloaded), with the flags this closed network
// needs and a fresh profile each time; and serving the built site on a free port.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "../../web/serve.mjs";

// playwright-core as scripts/web installed it, in the build folder (build-web/npm).
const { chromium } = await import(new URL("../../build-web/npm/node_modules/playwright-core/index.mjs", import.meta.url));

export function chromiumPath() {
  for (const p of [process.env.SPIDER_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"]) if (p) return p;
  return "chromium";
}

// A browser with a profile of its own; close() ends it and removes the profile.
export async function launch(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), "spider-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio", ...extraArgs];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args, viewport: { width: 1280, height: 720 },
  });
  return {
    context,
    async close() {
      await context.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Serves the site on a free port of 127.0.0.1; resolves to { url, close }.
export async function site(root) {
  const server = await serve(root, 0);
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((done) => server.close(done)) };
}

// A browser for many fresh contexts (each its own storage, caches and service workers).
export async function launchBrowser(extraArgs = []) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio", ...extraArgs];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}
