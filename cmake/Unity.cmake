# qm_unity(<target> <files per batch> [ALONE <file>...])
# Compiles a target's C++ files in batches, one translation unit each: the
# engine's headers are parsed once per batch instead of once per file, which
# was most of a cold build. The batch files include their sources by paths
# relative to the build tree, so a compiler cache serves every checkout.
# QM_UNITY=OFF compiles file by file (a change then rebuilds one file).
set(QM_UNITY_BATCH 16 CACHE STRING "Files per batch")
option(QM_UNITY "Compile the engine and game in batches of files" ON)
# ALONE names files (relative to the calling folder) compiled by themselves:
# names of their own (file-local helpers and constants) that another file of
# their folder defines too. A new clash shows as a "redefinition" error of a
# batch file: rename the helper or add its file here.
function(qm_unity target size)
  if(NOT QM_UNITY)
    return()
  endif()
  cmake_parse_arguments(U "" "" "ALONE" ${ARGN})
  list(TRANSFORM U_ALONE PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(kept "")
  set(batch "")
  set(batch_dir "")
  set(count 0)
  set(index 0)
  foreach(src IN LISTS sources)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${source_dir}/${src}")
    endif()
    get_filename_component(dir "${src}" DIRECTORY)
    # Generated files stay sources of their own: the build must know to
    # make them before compiling.
    if(NOT src MATCHES "\\.cpp$" OR "${src}" IN_LIST U_ALONE OR src MATCHES "^${CMAKE_BINARY_DIR}/")
      list(APPEND kept "${src}")
      continue()
    endif()
    # A batch holds files of one folder only: related files, few clashes.
    if(count EQUAL size OR (count GREATER 0 AND NOT dir STREQUAL batch_dir))
      _qm_unity_write()
    endif()
    string(APPEND batch "#include \"${src}\"\n")
    set(batch_dir "${dir}")
    math(EXPR count "${count} + 1")
  endforeach()
  if(count GREATER 0)
    _qm_unity_write()
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

macro(_qm_unity_write)
  set(file "${out_dir}/batch_${index}.cpp")
  file(RELATIVE_PATH rel_root "${out_dir}" "${CMAKE_SOURCE_DIR}")
  string(REGEX REPLACE "/$" "" rel_root "${rel_root}")
  string(REPLACE "\"${CMAKE_SOURCE_DIR}/" "\"${rel_root}/" text "${batch}")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
  list(APPEND kept "${file}")
  set(batch "")
  set(count 0)
  math(EXPR index "${index} + 1")
endmacro()
