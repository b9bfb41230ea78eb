// SPDX-License-Identifier: MIT
// What SDL2's emscripten backends call in emscripten's JavaScript library without declaring
// it (emscripten's own SDL2 port adds them; an SDL2 built from source must ask). Linked with
// --js-library; DEFAULT_LIBRARY_FUNCS_TO_INCLUDE names numbers_sdl_needs so its deps come.
mergeInto(LibraryManager.library, {
  numbers_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  numbers_sdl_needs: function () {},
});
