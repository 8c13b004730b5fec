// Where the web build's frame goes in headless Chromium (bench/web_trace.mjs), from 3 s of its
// steady frames at the browser's own pace, so that the GPU process draws each frame the page makes:
//   node bench/web_frame_trace.mjs BUILD_WEB SCENE WIDTH HEIGHT
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, sleep } from "../web/tests/browser.mjs";
import { traceFrames } from "./web_trace.mjs";

const [build, scene, width, height] = process.argv.slice(2);
const { server, url } = await serve(path.resolve(build));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "farecity-bench-"));
const browser = await launch(profile);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: Number(width), height: Number(height) });
  await page.goto(`${url}?scene=${scene}&width=${width}&height=${height}&seconds=60`);
  await page.waitForFunction(() => window.farecityFirstFrame !== undefined, { timeout: 60000 });
  await sleep(4000);  // past the scene's loading and the shaders' first use
  console.log(JSON.stringify({ scene, size: `${width}x${height}`, ...(await traceFrames(page)) }));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
