# Every source layer is one static library that links only the layers below
# it. A program that holds every layer would still link a call that runs
# upward (the linker finds the symbol in an archive it has read anyway), so
# each layer's whole archive is also linked into an empty program of its
# own, <library>_alone, with nothing but the layers below it: there an
# upward call is an undefined symbol, and the build stops naming it.
# (Executables, not shared libraries: they link in the sanitized build as
# they do in the plain one, sanitizer runtime included.)

add_library(qm740_layer_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/LayerAlone.cpp)
set_target_properties(qm740_layer_main PROPERTIES AUTOMOC OFF)

# qm740_layer(<library> SOURCES <globs...> [BELOW <libraries...>])
# The globs are folders' *.cpp, each folder by itself (not recursive), so a
# folder's ui/ subfolder goes to the layer's windows.
function(qm740_layer library)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;BELOW")
  file(GLOB sources CONFIGURE_DEPENDS ${LAYER_SOURCES})
  add_library(${library} STATIC ${sources})
  target_link_libraries(${library} PUBLIC ${LAYER_BELOW})
  add_executable(${library}_alone $<TARGET_OBJECTS:qm740_layer_main>)
  set_target_properties(${library}_alone PROPERTIES AUTOMOC OFF)
  target_link_libraries(${library}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
