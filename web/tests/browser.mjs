// Drives the web build in the system's Chromium: a static server for build-web/, a phone-sized
// page with touch, and the game's own state (its report) to find the controls and read the store.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml" };

// Serves the folder on 127.0.0.1 at a free port.
export async function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launch(profile) {
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                "--disable-background-networking", "--autoplay-policy=document-user-activation-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args,
                            userDataDir: profile, protocolTimeout: 120000 });
}

// A page of a phone held sideways (or upright), touch on.
export async function phonePage(browser, width, height, scale) {
  const page = await browser.newPage();
  page.on("console", (m) => { if (process.env.FC_BROWSER_LOG) console.log("page:", m.text()); });
  page.on("pageerror", (e) => console.log("page error:", e.message));
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return { page, cdp };
}

export async function state(page) {
  const text = await page.evaluate(() => (window.Module && Module.calledRun && Module._fc_web_state) ? Module.UTF8ToString(Module._fc_web_state()) : "{}");
  return JSON.parse(text);
}

export function find(st, objectPath) {
  return (st.objects || []).find((o) => o.path === objectPath);
}

// The canvas's place in the page, CSS pixels: [left, top, width, height].
export async function canvasArea(page) {
  return page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
}

// A control's rectangle in the page's CSS pixels, [left, top, width, height] (the report's
// rectangles go up from the canvas's bottom-left corner, in the game's screen pixels).
export async function pageRect(page, st, objectPath) {
  const o = find(st, objectPath);
  if (!o || !o.active) return null;
  const [x, y, w, h] = o.components.RectTransform.screenRect;
  const [left, top, width, height] = await canvasArea(page);
  const s = width / st.screen[0];
  return [left + x * s, top + height - (y + h) * s, w * s, h * s];
}

// The centre of a control in the page's CSS pixels.
export async function centre(page, st, objectPath) {
  const r = await pageRect(page, st, objectPath);
  return r && { x: r[0] + r[2] / 2, y: r[1] + r[3] / 2 };
}

export async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })) });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function tap(page, cdp, objectPath) {
  const st = await state(page);
  const at = await centre(page, st, objectPath);
  if (!at) return false;
  await touch(cdp, "touchStart", [at]);
  await sleep(120);
  await touch(cdp, "touchEnd", []);
  return true;
}

// Waits until `test(state)` holds, polling the game's state; throws with the last scene after `ms`.
export async function until(page, what, test, ms = 60000) {
  const end = Date.now() + ms;
  let st = {};
  while (Date.now() < end) {
    st = await state(page);
    if (test(st)) return st;
    await sleep(200);
  }
  throw new Error(`timed out waiting for ${what} (scene ${st.scene})`);
}
