#!/usr/bin/env bash
# Builds farecity against OpenGL ES 3.0 (FARECITY_GLES) into build-gles/ and runs the whole suite
# there under a strict ES 3.0 context (Mesa through EGL, under Xvfb); its picture test compares a
# scene with the GL 3.3 build's in build/. Run after scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build-gles -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFARECITY_GLES=ON -DFARECITY_BENCH=OFF \
  -DFARECITY_GL_REFERENCE="$PWD/build/farecity"
cmake --build build-gles -j"$jobs"
cd build-gles
# Without the override Mesa hands out ES 3.2; with it, exactly "OpenGL ES 3.0" and "GLSL ES 3.00".
SDL_VIDEO_X11_FORCE_EGL=1 MESA_GLES_VERSION_OVERRIDE=3.0 \
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$jobs" --timeout 600
