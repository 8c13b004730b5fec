// The web build in headless Chromium (SwiftShader): the first frame after the page starts
// loading, and the frame rate of a scene at a size with the frames' phases, as JSON on standard
// output.
//   node bench/web_bench.mjs BUILD_WEB first-frame
//   node bench/web_bench.mjs BUILD_WEB fps SCENE WIDTH HEIGHT SECONDS
// The frame rate is the browser's own, at most the display's 60 Hz: with that limit lifted
// (--disable-frame-rate-limit) the page runs more frames than the GPU process draws, and counts
// frames nobody drew.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, state, sleep } from "../web/tests/browser.mjs";

const [build, what, scene, width, height, seconds] = process.argv.slice(2);
const { server, url } = await serve(path.resolve(build));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "farecity-bench-"));
const browser = await launch(profile);
try {
  const page = await browser.newPage();
  if (what === "first-frame") {
    await page.setViewport({ width: 960, height: 540 });
    await page.goto(url);
    await page.waitForFunction(() => window.farecityFirstFrame !== undefined, { timeout: 60000 });
    // performance.now() counts from the navigation's start.
    const ms = await page.evaluate(() => window.farecityFirstFrame);
    console.log(JSON.stringify({ firstFrameMs: ms }));
  } else {
    await page.setViewport({ width: Number(width), height: Number(height) });
    await page.goto(`${url}?scene=${scene}&width=${width}&height=${height}&seconds=${seconds}`);
    await page.waitForFunction(() => window.farecityFirstFrame !== undefined, { timeout: 60000 });
    // As the native run counts: frames over unscaled time since the scene started, near the end.
    await sleep(Number(seconds) * 900);
    const st = await state(page);
    console.log(JSON.stringify({ scene, fps: st.frames / st.unscaledTime, frames: st.frames, profile: st.profile }));
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
