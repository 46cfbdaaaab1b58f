# The browser build of the game: the same app, its web back end (WebPlatform.cpp), the page shell,
# and the city and fonts preloaded into the page's file system (assets/ at /assets).
target_sources(wardhopper_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WebPlatform.cpp ${CMAKE_CURRENT_LIST_DIR}/WebStatus.cpp)
target_link_libraries(wardhopper_app PUBLIC idbfs.js)

# The fonts the page downloads hold only the glyphs the game can draw: printable ASCII and every
# other character in the game's sources and city file, cut from the same Debian fonts the desktop
# reads (fonts-dejavu-core, fonts-wqy-microhei) by fontTools at build time.
# Debian's own Python, which has python3-fonttools (a Python earlier on PATH may not).
set(WH_PYFTSUBSET /usr/bin/python3 -m fontTools.subset)
set(web_assets ${CMAKE_CURRENT_BINARY_DIR}/web-assets)
file(GLOB_RECURSE glyph_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/assets/city.json)
add_custom_command(OUTPUT ${web_assets}/fonts/DejaVuSans.ttf ${web_assets}/fonts/WqyMicroHei.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_assets}/fonts
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/glyphs.py ${web_assets}/glyphs.txt ${glyph_sources}
  COMMAND ${WH_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --text-file=${web_assets}/glyphs.txt
    --output-file=${web_assets}/fonts/DejaVuSans.ttf
  COMMAND ${WH_PYFTSUBSET} /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --font-number=0
    --text-file=${web_assets}/glyphs.txt --output-file=${web_assets}/fonts/WqyMicroHei.ttf
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/glyphs.py ${glyph_sources}
  COMMENT "Cutting the page's fonts down to the game's glyphs")
add_custom_target(web_fonts DEPENDS ${web_assets}/fonts/DejaVuSans.ttf ${web_assets}/fonts/WqyMicroHei.ttf)
add_dependencies(wardhopper web_fonts)

set_target_properties(wardhopper PROPERTIES OUTPUT_NAME index SUFFIX .html
  LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/shell.html;${CMAKE_CURRENT_LIST_DIR}/node-pre.js;${PROJECT_SOURCE_DIR}/assets/city.json")
target_link_options(wardhopper PRIVATE
  "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/shell.html"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/city.json@/assets/city.json"
  "SHELL:--preload-file ${web_assets}/fonts@/assets/fonts"
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain,addRunDependency,removeRunDependency,UTF8ToString]
  # main, and the read-only status the page's tests read (WebStatus.cpp; named here, or the
  # linker would leave its unreferenced object out of the library).
  -sEXPORTED_FUNCTIONS=[_main,_wh_status]
  -sFORCE_FILESYSTEM=1
  # SDL's browser audio asks for these JS helpers, which Emscripten's own SDL port adds by itself
  # (read from a file: their names start with a $, which does not survive the build's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json
  # Debian's emscripten calls htmlmin in a way that fails; the page is small as it is.
  -sMINIFY_HTML=0
  -sINITIAL_MEMORY=64MB)
