# Game fonts made at build time by fdconv from Debian's IPA fonts (package
# fonts-ipafont): faces 0 to 3 are IPA Gothic, IPA P-Gothic, IPA Mincho and
# IPA P-Mincho. The files land in GAME_FONT_DIR (<build>/fnt) as
# font%02d.fd%d and are never committed; the target `fonts` makes them (the
# demo's data can depend on it and copy the folder). Without the IPA fonts
# nothing is made and the tests that need real fonts skip.
set(GAME_FONT_DIR ${CMAKE_BINARY_DIR}/fnt)
set(_ipa_faces
  /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
  /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf)
set(_font_outputs)
if(TARGET fdconv AND FREETYPE_FOUND)
  set(_face 0)
  foreach(_ttf ${_ipa_faces})
    if(EXISTS ${_ttf})
      set(_outs)
      foreach(_size 08 12 16 20 24 32 40)
        list(APPEND _outs ${GAME_FONT_DIR}/font${_size}.fd${_face})
      endforeach()
      add_custom_command(OUTPUT ${_outs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_FONT_DIR}
        COMMAND fdconv -a ${_ttf} ${_face} ${GAME_FONT_DIR}
        DEPENDS fdconv ${_ttf}
        COMMENT "Making the game fonts of face ${_face} from ${_ttf}"
        VERBATIM)
      list(APPEND _font_outputs ${_outs})
    endif()
    math(EXPR _face "${_face} + 1")
  endforeach()
endif()
if(_font_outputs)
  add_custom_target(fonts ALL DEPENDS ${_font_outputs})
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
