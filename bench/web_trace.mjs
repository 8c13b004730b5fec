// A trace of a page's steady frames in headless Chromium, per frame shown: the page's
// animation-frame callbacks (its JavaScript and wasm, with their WebGL calls), the GPU process
// decoding the WebGL calls, its swap (which, headless, reads the picture back and so waits for
// SwiftShader to finish drawing it), the GPU main thread's whole time, and the render passes
// SwiftShader was given (each a wait for the one before it).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { sleep } from "../web/tests/browser.mjs";

export async function traceFrames(page, seconds = 3) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "farecity-trace-"));
  const file = path.join(folder, "trace.json");
  await page.tracing.start({ path: file, categories: ["toplevel", "blink", "gpu", "gpu.angle", "viz"] });
  await sleep(seconds * 1000);
  await page.tracing.stop();
  const events = JSON.parse(fs.readFileSync(file, "utf8")).traceEvents;
  fs.rmSync(folder, { recursive: true, force: true });
  const threads = new Map();
  for (const e of events)
    if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const complete = events.filter((e) => e.ph === "X" && e.dur !== undefined);
  const count = (name) => complete.filter((e) => e.name === name).length;
  const ms = (thread, name) => complete.filter((e) => e.name === name && threads.get(`${e.pid}:${e.tid}`) === thread)
                                      .reduce((sum, e) => sum + e.dur, 0) / 1e3;
  const frames = Math.max(count("SkiaOutputSurfaceImplOnGpu::SwapBuffers"), 1);
  const perFrame = (v) => Number((v / frames).toFixed(2));
  return {
    framesShown: frames,
    animationFrameMs: perFrame(ms("CrRendererMain", "FrameRequestCallbackCollection::ExecuteFrameCallbacks")),
    webglCommandsMs: perFrame(ms("CrGpuMain", "WebGL")),
    swapWaitingForSwiftShaderMs: perFrame(ms("CrGpuMain", "SkiaOutputSurfaceImplOnGpu::SwapBuffers")),
    gpuMainThreadMs: perFrame(ms("CrGpuMain", "ThreadControllerImpl::RunTask")),
    renderPasses: perFrame(count("CommandsState::flushRenderPassCommands")),
  };
}
