# The web build's libraries: SDL2, Bullet, Recast/Detour, SQLite and GoogleTest built with
# emscripten into FARECITY_WEB_DEPS by scripts/build-web.sh, under the names the native build's
# packages give them.
set(FARECITY_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (scripts/build-web.sh)")
if(NOT EXISTS "${FARECITY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in FARECITY_WEB_DEPS (\"${FARECITY_WEB_DEPS}\"): run scripts/build-web.sh")
endif()
set(deps "${FARECITY_WEB_DEPS}")

# The throws of the scene loader and the store are caught: exceptions on everywhere.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} INTERFACE ${arg_INCLUDES})
  target_link_libraries(${name} INTERFACE ${arg_LIBS})
endfunction()
web_library(SQLite::SQLite3 INCLUDES "${deps}/include" LIBS "${deps}/lib/libsqlite3.a")
web_library(SDL2::SDL2 INCLUDES "${deps}/include" "${deps}/include/SDL2" LIBS "${deps}/lib/libSDL2.a")
web_library(nlohmann_json::nlohmann_json INCLUDES "${deps}/include/host")
web_library(OpenGL::GL)
web_library(Threads::Threads)
web_library(GTest::gtest INCLUDES "${deps}/include" LIBS "${deps}/lib/libgtest.a")
web_library(GTest::gtest_main LIBS "${deps}/lib/libgtest_main.a" GTest::gtest)
web_library(GTest::gmock LIBS "${deps}/lib/libgmock.a" GTest::gtest)
set(BULLET_INCLUDE_DIRS "${deps}/include/bullet")
set(BULLET_LIBRARIES "${deps}/lib/libBulletDynamics.a" "${deps}/lib/libBulletCollision.a" "${deps}/lib/libLinearMath.a")
set(STB_INCLUDE_DIR "${deps}/include/host/stb")
set(RECAST_INCLUDE_DIR "${deps}/include/recastnavigation")
set(RECAST_LIB "${deps}/lib/libRecast.a")
set(DETOUR_LIB "${deps}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${deps}/lib/libDetourCrowd.a")
unset(deps)

# The page's program: WebGL 2, saves on IndexedDB, the data packed beside it, the frame driven by
# the browser (no ASYNCIFY: it would add half again to the wasm).
# binaryen's size passes at the link (-Os there alone: the code keeps its -O3 inlining).
set(FARECITY_WEB_LINK
    -Os -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB -lidbfs.js -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/data/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/data/assets")
# Test programs run under node on the real disk, and end when main returns.
set(FARECITY_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sTOTAL_STACK=4MB -sENVIRONMENT=node --pre-js "${CMAKE_SOURCE_DIR}/web/node-env.js")
# A program under node links again when its pre-js changes.
function(link_for_node target)
  target_link_options(${target} PRIVATE ${FARECITY_NODE_LINK})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-env.js")
endfunction()
# Tests left out under node: those that run the game's binary (a process of its own), fork and
# kill one, hold the store's lock from a thread as another program would, or read a FIFO.
set(FARECITY_NODE_SKIPS "ScenesOnScreen.*:CommandLine.*:*HeadlessRun.*:SceneFilesRunTest.*:ScriptedPlayTest.*:\
WorkTripReplay.*:*RecordReplayTest.*:*TaxiScriptRunTest.*:RecordedKeys.*:RecordedMouseLook.*:CityMoves.*:Menus.*:\
CameraLookInThePlayground.*:\
SettingsStoreFile.AFrameDoesNotWaitForAnotherProgramsLock:\
Layout.TheReportGivesEachRectangleAsLaidOutForTheRunsScreen:\
StoreKill.*:SettingsStore.ACommittedFrameSurvivesAProcessThatEndsWithoutCleaningUp:\
SettingsStore.APathToWhatIsNotARegularFileIsRefused")
