# qm_embed_text(<input> <output.cpp> <symbol>): writes, at configure time, a
# C++ source that holds a text file as LS50::<symbol>[] (NUL-terminated) and
# LS50::<symbol>Length (its byte count). Editing the input re-runs the
# configuration.
function(qm_embed_text input output symbol)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${input}")
  file(READ "${input}" content HEX)
  string(LENGTH "${content}" hexLength)
  math(EXPR byteCount "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
  file(WRITE "${output}.tmp"
    "// Generated from ${input}; do not edit.\n"
    "namespace LS50 {\n"
    "extern const char ${symbol}[];\n"
    "extern const unsigned ${symbol}Length;\n"
    "const char ${symbol}[] = {\n${bytes}0};\n"
    "const unsigned ${symbol}Length = ${byteCount};\n"
    "}  // namespace LS50\n")
  file(COPY_FILE "${output}.tmp" "${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${output}.tmp")
endfunction()
