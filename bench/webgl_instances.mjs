// What SwiftShader does with instanced draws, on a page of its own in headless Chromium: 40 draws
// of 10 instances of a quad each, against the same 400 quads as 40 plain draws of 10 quads, and a
// page that only clears. Per frame shown (bench/web_trace.mjs), at a size with little to fill:
//   node bench/webgl_instances.mjs [WIDTH HEIGHT]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, sleep } from "../web/tests/browser.mjs";
import { traceFrames } from "./web_trace.mjs";

const [width = 160, height = 90] = process.argv.slice(2).map(Number);
const page = (mode) => `<!doctype html><body style="margin:0"><canvas width="${width}" height="${height}"></canvas><script>
const draws = 40, perDraw = 10, quads = draws * perDraw;
const gl = document.querySelector("canvas").getContext("webgl2", {alpha: false, antialias: false});
function program(vs, fs) {
  const p = gl.createProgram();
  for (const [type, text] of [[gl.VERTEX_SHADER, vs], [gl.FRAGMENT_SHADER, fs]]) {
    const s = gl.createShader(type); gl.shaderSource(s, "#version 300 es\\n" + text); gl.compileShader(s); gl.attachShader(p, s);
  }
  gl.linkProgram(p); return p;
}
gl.useProgram(program(
  "layout(location=0) in vec2 aCorner; layout(location=1) in vec4 aPlace; out vec4 vColor;" +
  "void main() { vColor = vec4(aPlace.zw, 0.5, 1.0); gl_Position = vec4(aCorner * 0.03 + aPlace.xy, 0.5, 1.0); }",
  "precision highp float; in vec4 vColor; out vec4 color; void main() { color = vColor; }"));
const places = new Float32Array(quads * 4).map((_, i) => (i % 4 < 2 ? Math.random() * 2 - 1 : Math.random()));
const corners = [-1, -1, 1, -1, 1, 1, -1, 1], corner = [0, 1, 2, 0, 2, 3];
const buffer = (target, data) => { const b = gl.createBuffer(); gl.bindBuffer(target, b); gl.bufferData(target, data, gl.STATIC_DRAW); };
gl.bindVertexArray(gl.createVertexArray());
if ("${mode}" === "instanced") {
  buffer(gl.ARRAY_BUFFER, new Float32Array(corners)); gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  buffer(gl.ARRAY_BUFFER, places); gl.enableVertexAttribArray(1); gl.vertexAttribDivisor(1, 1);
  buffer(gl.ELEMENT_ARRAY_BUFFER, new Uint32Array(corner));
} else {  // each quad's four corners with its place
  const v = new Float32Array(quads * 4 * 6), index = new Uint32Array(quads * 6);
  for (let q = 0; q < quads; q++) {
    for (let k = 0; k < 4; k++) v.set([corners[2 * k], corners[2 * k + 1], ...places.subarray(4 * q, 4 * q + 4)], (4 * q + k) * 6);
    index.set(corner.map((c) => c + 4 * q), 6 * q);
  }
  buffer(gl.ARRAY_BUFFER, v);
  gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 24, 0);
  gl.enableVertexAttribArray(1); gl.vertexAttribPointer(1, 4, gl.FLOAT, false, 24, 8);
  buffer(gl.ELEMENT_ARRAY_BUFFER, index);
}
(function frame() {
  gl.clearColor(0.5, 0.6, 0.7, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  for (let d = 0; d < draws && "${mode}" !== "clear"; d++) {
    if ("${mode}" === "instanced") {
      gl.vertexAttribPointer(1, 4, gl.FLOAT, false, 16, d * perDraw * 16);
      gl.drawElementsInstanced(gl.TRIANGLES, 6, gl.UNSIGNED_INT, 0, perDraw);
    } else {
      gl.drawElements(gl.TRIANGLES, 6 * perDraw, gl.UNSIGNED_INT, d * perDraw * 6 * 4);
    }
  }
  requestAnimationFrame(frame);
})();
</script></body>`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "farecity-bench-"));
const browser = await launch(profile);
try {
  for (const mode of ["clear", "instanced", "plain", "instanced", "plain"]) {
    const tab = await browser.newPage();
    await tab.setViewport({ width, height });
    await tab.setContent(page(mode));
    await sleep(1500);
    console.log(JSON.stringify({ mode, size: `${width}x${height}`, ...(await traceFrames(tab)) }));
    await tab.close();
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
