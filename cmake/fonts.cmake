# Game fonts made at build time by fdconv from Debian's IPA fonts (package
# fonts-ipafont): faces 0 to 3 are IPA Gothic, IPA P-Gothic, IPA Mincho and
# IPA P-Mincho. The files land in GAME_FONT_DIR (<build>/fnt) as
# font%02d.fd%d and are never committed. The game loads sizes 8, 20 and 24
# only: the target `game_fonts` makes those (the demo's data depends on it
# and copies them); the target `fonts` adds the renderer's other sizes (12,
# 16, 32 and 40) for the text tests and the benchmarks, and is made only
# with them. Without the IPA fonts nothing is made and the tests that need
# real fonts skip.
set(GAME_FONT_DIR ${CMAKE_BINARY_DIR}/fnt)
set(_ipa_faces
  /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
  /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf)
set(_game_font_outputs)
set(_other_font_outputs)
# One command per face and set of sizes: fdconv FONT SIZE OUT for each.
function(_game_font_command ttf face sizes outputs_var)
  set(_outs)
  set(_cmds)
  foreach(_size ${sizes})
    set(_out ${GAME_FONT_DIR}/font${_size}.fd${face})
    list(APPEND _outs ${_out})
    list(APPEND _cmds COMMAND fdconv ${ttf} ${_size} ${_out})
  endforeach()
  add_custom_command(OUTPUT ${_outs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_FONT_DIR}
    ${_cmds}
    DEPENDS fdconv ${ttf}
    COMMENT "Making the fonts of sizes ${sizes} of face ${face} from ${ttf}"
    VERBATIM)
  set(${outputs_var} ${${outputs_var}} ${_outs} PARENT_SCOPE)
endfunction()
if(TARGET fdconv AND FREETYPE_FOUND)
  set(_face 0)
  foreach(_ttf ${_ipa_faces})
    if(EXISTS ${_ttf})
      _game_font_command(${_ttf} ${_face} "08;20;24" _game_font_outputs)
      if(GAME_TESTS OR GAME_BENCH)
        _game_font_command(${_ttf} ${_face} "12;16;32;40" _other_font_outputs)
      endif()
    endif()
    math(EXPR _face "${_face} + 1")
  endforeach()
endif()
if(_game_font_outputs)
  add_custom_target(game_fonts ALL DEPENDS ${_game_font_outputs})
  add_custom_target(fonts ALL DEPENDS ${_game_font_outputs} ${_other_font_outputs})
  # The text tests read these fonts; their target is made further down.
  function(_game_fonts_for_tests)
    if(TARGET test_script)
      add_dependencies(test_script fonts)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _game_fonts_for_tests)
else()
  message(STATUS "IPA fonts or FreeType missing: no game fonts are made; tests that need them skip")
endif()
