# The colour library's files by part, shared by its build here and by the fuzz build (tests/fuzz), which
# compiles the same files on its own with other flags.
#   api/      the public calls' headers: the only ones the program includes
#   colour/   colours, conversions, spectral tables, measurement files, image transforms
#   text/     library strings, name/value maps and their Qt helpers
#   icc/      ICC profile reading and writing, profile parameters, transforms between profiles
#   cxf/      CxF3 documents and the CxF2 reader
#   display/  display profiles (model, calibration, builder, writer), video LUTs, display list
#   printer/  printer profiling (charts, characterisation, separation, profile building)
set(OCULANE_PRIVATE_PARTS colour text icc cxf display printer)

# oculane_files(<folder of the library> <sources> <public include dirs> <private include dirs>)
function(oculane_files root sources public private)
  set(_sources)
  set(_private)
  foreach(_part api ${OCULANE_PRIVATE_PARTS})
    file(GLOB _files CONFIGURE_DEPENDS ${root}/${_part}/*.cpp ${root}/${_part}/*.h)
    list(APPEND _sources ${_files})
  endforeach()
  foreach(_part ${OCULANE_PRIVATE_PARTS})
    list(APPEND _private ${root}/${_part})
  endforeach()
  set(${sources} ${_sources} PARENT_SCOPE)
  set(${public} ${root}/api PARENT_SCOPE)
  set(${private} ${_private} PARENT_SCOPE)
endfunction()
