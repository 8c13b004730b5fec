// Where the web build's frame goes in headless Chromium, from a trace of its steady frames (the
// browser's 60 Hz limit in place, so the GPU process draws each frame the page makes):
//   node bench/web_frame_trace.mjs BUILD_WEB SCENE WIDTH HEIGHT
// per frame shown: the page's animation-frame callbacks (the wasm frame and its WebGL calls), the
// GPU process decoding those calls, its swap (which, headless, reads the picture back and so
// waits for SwiftShader to finish drawing it), the GPU main thread's whole time, and the render
// passes SwiftShader was given (each a wait for the one before it).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, sleep } from "../web/tests/browser.mjs";

const [build, scene, width, height] = process.argv.slice(2);
const { server, url } = await serve(path.resolve(build));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "farecity-trace-"));
const traceFile = path.join(profile, "trace.json");
const browser = await launch(profile);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: Number(width), height: Number(height) });
  await page.goto(`${url}?scene=${scene}&width=${width}&height=${height}&seconds=60`);
  await page.waitForFunction(() => window.farecityFirstFrame !== undefined, { timeout: 60000 });
  await sleep(4000);  // past the scene's loading and the shaders' first use
  await page.tracing.start({ path: traceFile, categories: ["toplevel", "blink", "gpu", "gpu.angle", "viz"] });
  await sleep(3000);
  await page.tracing.stop();
} finally {
  await browser.close();
  server.close();
}
const events = JSON.parse(fs.readFileSync(traceFile, "utf8")).traceEvents;
fs.rmSync(profile, { recursive: true, force: true });
const threads = new Map();
for (const e of events)
  if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
const complete = events.filter((e) => e.ph === "X" && e.dur !== undefined);
const count = (name) => complete.filter((e) => e.name === name).length;
const ms = (thread, name) =>
  complete.filter((e) => e.name === name && threads.get(`${e.pid}:${e.tid}`) === thread).reduce((s, e) => s + e.dur, 0) / 1e3;
const frames = Math.max(count("SkiaOutputSurfaceImplOnGpu::SwapBuffers"), 1);
const perFrame = (v) => Number((v / frames).toFixed(2));
console.log(JSON.stringify({
  scene, size: `${width}x${height}`, framesShown: frames,
  animationFrameMs: perFrame(ms("CrRendererMain", "FrameRequestCallbackCollection::ExecuteFrameCallbacks")),
  webglCommandsMs: perFrame(ms("CrGpuMain", "WebGL")),
  swapWaitingForSwiftShaderMs: perFrame(ms("CrGpuMain", "SkiaOutputSurfaceImplOnGpu::SwapBuffers")),
  gpuMainThreadMs: perFrame(ms("CrGpuMain", "ThreadControllerImpl::RunTask")),
  renderPasses: perFrame(count("CommandsState::flushRenderPassCommands")),
}));
