# Compiles a module's binary resources into C++ at build time (no Qt resource system, so that
# the program and each stock library keep their own resources behind their own module handle).
#
# vl_embed_resources(<output.cpp> <function> <dir>): every file in <dir>/bitmaps (.bmp),
# <dir>/icons (.ico, .png) and <dir>/cursors (.cur) becomes one ResourceBlob (resources/binary.h),
# served by `const ResourceBlob* <function>(std::size_t* count)`. A file named by a decimal number
# ("3.bmp") is the resource with that id; any other name ("stockdn.bmp") is the named resource in
# upper case ("STOCKDN"). Add a file and rebuild: the folders are globbed.
set(VL_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_files.cmake)

function(vl_embed_resources output function dir)
  file(GLOB files CONFIGURE_DEPENDS
    ${dir}/bitmaps/*.bmp ${dir}/icons/*.ico ${dir}/icons/*.png ${dir}/cursors/*.cur)
  list(SORT files)
  string(REPLACE ";" "|" file_arg "${files}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function} "-DFILES=${file_arg}"
            -P ${VL_EMBED_SCRIPT}
    DEPENDS ${files} ${VL_EMBED_SCRIPT}
    COMMENT "Embedding resources of ${dir}"
    VERBATIM)
endfunction()
